// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "displacements.h"

#include <string>
#include <vector>

// How a displacement is found by hand: the unit-load method (virtual work), in Persian
// (UTF-8), every number an island.
namespace frames {

// Which displacement of a joint: along x, along y, or a frame joint's rotation.
enum class Along { X, Y, Rotation };

// The sketch with a unit load at the joint along the direction (a unit moment for a rotation)
// and nothing else acting on it: the virtual system.
Sketch unitLoadOn(const Sketch &sketch, std::size_t joint, Along along);

// The unit-load method written out for the joint's displacement: the unit load on the
// structure itself (a system in equilibrium, which is all virtual work asks), then a line a
// member of N, n, L, EA and N n L / EA (a truss) or of the product integral ∫ M m / EI ds by
// Simpson's rule, exact for a parabola times a line (a frame), each misfit's n δ and ∫ m κ ds,
// each settlement's -R Δ, and their sum, which is the displacement. `unit` is the statics of
// unitLoadOn's sketch.
std::vector<std::string> displacementWorking(const Sketch &sketch, const Statics &forces,
                                             const Displacements &moves, const Statics &unit,
                                             std::size_t joint, Along along);
// That the structure is too large for its unit-load working to be written where it is asked.
std::string tooLargeForWorkingText();

} // namespace frames
