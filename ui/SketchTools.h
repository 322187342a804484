// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sketch.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace frames {

// The sketch window's drawing tools: which one is chosen, and what a press or a drag under it
// makes of the sketch. No window is needed to use them.
class SketchTools {
public:
    enum class Tool { Select, Joint, Member, Roller, Pin, Fixed, Hinge, Load, Delete };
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
    // Under the select tool a press chooses the joint or member pressed (with `extend`, Shift
    // held, adds it to the selection or takes it out), and a press on nothing lets the
    // selection go.
    std::optional<Edit> pressed(const Sketch &sketch, Joint point, std::optional<std::size_t> joint,
                                std::optional<std::size_t> member, bool extend = false);
    // Ends the member tool's chain (Esc, a right click).
    void endChain();
    // A joint dragged to a grid point: the select tool moves it there, or the whole selection
    // with it where it is chosen; nothing where a joint would land on another.
    std::optional<Edit> dragged(const Sketch &sketch, std::size_t joint, Joint to) const;

    // The direction of a force drawn by (dx, dy), y up: the nearest of the axes' and the 3-4-5
    // triangles' twelve, whose components over their length (1 or 5) are exact.
    struct Direction {
        int x = 0, y = 0, length = 1;
    };
    static Direction exactDirection(double dx, double dy);

    // What the select tool has chosen: joints, and members whether or not their joints are.
    struct Selection {
        std::vector<std::size_t> joints, members; // ascending
        bool empty() const { return joints.empty() && members.empty(); }
    };
    const Selection &selection() const { return selection_; }
    // The joints within the box between two grid points, and the members with both ends in it,
    // chosen (with `extend`, added to the selection).
    void boxed(const Sketch &sketch, Joint corner, Joint opposite, bool extend);
    // The joints a drag of this joint moves: the selection's (its members' ends too) where the
    // joint is among them, else the joint alone.
    std::vector<std::size_t> movedWith(std::size_t joint) const;
    // The selection taken out of the sketch, as one edit.
    std::optional<Edit> removeSelected(const Sketch &sketch);
    // After the sketch changed: a tool the kind has not (fixed, hinge in a truss) gives way to
    // the pin, and a member's first joint that is gone is forgotten.
    void follow(const Sketch &sketch);

private:
    void select(std::vector<std::size_t> &chosen, std::size_t index, bool extend);
    void remember(const Sketch &sketch); // the sketch the selection is of

    Tool tool_ = Tool::Joint;
    std::optional<std::size_t> memberFrom_;
    Selection selection_;
    std::vector<std::size_t> ends_;            // the selected members' joints, for a drag
    std::size_t ofJoints_ = 0, ofMembers_ = 0; // the sizes of the sketch it was made in
};

} // namespace frames
