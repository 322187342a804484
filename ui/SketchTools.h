// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sketch.h"

#include <QString>

#include <optional>
#include <span>

namespace frames {

// The sketch window's drawing tools: which one is chosen, and what a press or a drag under it
// makes of the sketch. No window is needed to use them.
class SketchTools {
public:
    enum class Tool { Select, Joint, Member, Roller, Pin, Fixed, Hinge, Delete };
    struct Row {
        Tool tool;
        const char16_t *name, *tip;
        const char *key;
        char16_t persianKey; // the letter of the same key on the Persian layout
    };
    static std::span<const Row> table(); // in the tool bar's order

    // An edit a tool makes: its name for undo, and the sketch after it.
    struct Edit {
        QString what;
        Sketch after;
    };

    Tool tool() const { return tool_; }
    void choose(Tool tool); // and forgets a member's first joint
    // The joint a member being drawn starts from, once it is pressed.
    std::optional<std::size_t> memberFrom() const { return memberFrom_; }

    // A press at a grid point, on a joint or a member if any. A second press on a roller turns
    // it, on a pin or fixed support removes it; the member tool draws a chain, each press ending
    // a member on a joint or an empty grid point (where it makes a joint) and starting the next.
    std::optional<Edit> pressed(const Sketch &sketch, Joint point, std::optional<std::size_t> joint,
                                std::optional<std::size_t> member);
    // Ends the member tool's chain (Esc, a right click).
    void endChain();
    // A joint dragged to a grid point: the select tool moves it there if the point is free.
    std::optional<Edit> dragged(const Sketch &sketch, std::size_t joint, Joint to) const;
    // After the sketch changed: a tool the kind has not (fixed, hinge in a truss) gives way to
    // the pin, and a member's first joint that is gone is forgotten.
    void follow(const Sketch &sketch);

private:
    Tool tool_ = Tool::Joint;
    std::optional<std::size_t> memberFrom_;
};

} // namespace frames
