// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SketchForms.h"

#include <QPoint>

namespace frames::forms {

// What a right click offers on a support's joint or on a member, in a menu at the pointer: the
// support's settlement; the member's misfit, its lengthening typed or from α and a uniform ΔT
// (α·ΔT·L), and in a frame its curvature typed or from α, the depth h and the faces' ΔT
// (α·ΔT/h, ΔT the right face's temperature less the left's, from a to b). The edit asked for,
// or nothing.
std::optional<Edit> askInContext(QWidget *owner, const Sketch &sketch, QPoint at,
                                 std::optional<std::size_t> joint,
                                 std::optional<std::size_t> member);

} // namespace frames::forms
