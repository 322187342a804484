// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SketchTools.h"
#include "sketch.h"

#include <QString>

#include <optional>
#include <span>

class QWidget;

// The sketch window's forms: each asks what it is about in a box over the window and returns
// the edit it makes, or nothing where the user cancelled or what was typed is refused (said in
// a box). An edit the sketch's rules stop throws SketchError, as the edits do.
namespace frames::forms {

// An edit asked for: its name, for the undo stack, and the sketch it makes.
using Edit = SketchTools::Edit;

// Persian and Arabic-Indic digits as the ASCII digits they are, the Arabic decimal separator
// as a point and the minus sign as a hyphen.
QString withAsciiDigits(QString typed);
// An exact number typed in any digits, or none for an empty cell; false where it is not one,
// said in a box.
bool cellNumber(QWidget *owner, const QString &cell, std::optional<Number> &into);

// The joint's load, or the frame member's uniform load, as it stands, to change or to empty.
std::optional<Edit> askLoad(QWidget *owner, const Sketch &sketch, std::optional<std::size_t> joint,
                            std::optional<std::size_t> member);
// A drag from a loaded joint let go on another joint moves its load there (added to that
// joint's). Any other drag draws a force: its direction snapped to one whose components are
// exact, its size asked, and the force added to the joint's load.
std::optional<Edit> askPulledLoad(QWidget *owner, const Sketch &sketch, std::size_t joint,
                                  double dx, double dy, std::optional<std::size_t> onto);
// The grid point typed in the panel's coordinates, in any digits, in grid steps.
std::optional<Joint> askedPoint(QWidget *owner, const Sketch &sketch, const QString &x,
                                const QString &y);
std::optional<Edit> askGrid(QWidget *owner, const Sketch &sketch);
std::optional<Edit> askStiffness(QWidget *owner, const Sketch &sketch);
std::optional<Edit> askSettlements(QWidget *owner, const Sketch &sketch);
std::optional<Edit> askMisfits(QWidget *owner, const Sketch &sketch);
std::optional<Edit> askInfluence(QWidget *owner, const Sketch &sketch);
// Another kind of structure, after saying what it changes where it changes more than the kind.
std::optional<Edit> askKind(QWidget *owner, const Sketch &sketch, StructureKind kind);

// The structures the templates make, each asking its proportions in grid steps.
enum class TemplateKind { Pratt, Howe, Warren, K, Portal };
struct Template {
    TemplateKind kind;
    const char16_t *name; // as the menu names it
};
std::span<const Template> templates();
// The template in place of the drawing, after asking whether unsaved changes may go.
std::optional<Edit> askTemplate(QWidget *owner, TemplateKind kind, bool unsavedDrawing);

} // namespace frames::forms
