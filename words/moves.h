// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "displacements.h"

#include <string>
#include <vector>

namespace frames {

// A displacement as a student reads it: in the textbook's form over the stiffness where the
// sketch gives none ("-40/(3EI)"), else in metres or radians; an exact value with its decimal
// beside it, an approximate one after "≈".
std::string displacementText(const Amount &amount, DisplacementUnit unit, bool rotation);

// How far the structure moves, in Persian (UTF-8), a line each: what kind of numbers they are,
// the joint that moves farthest, each joint's displacements (and in a frame its rotation),
// then each frame member's largest deflection and where it is.
std::vector<std::string> displacementLines(const Sketch &sketch, const Displacements &moves);

} // namespace frames
