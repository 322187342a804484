// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "displacements.h"
#include "surd.h"

#include <array>

// The largest value of a member's deflection curve, a polynomial of at most the fourth degree
// in τ from 0 at end a to 1 at end b.
namespace frames {

// w(τ) = w[0] + w[1] τ + … + w[4] τ⁴ over [0, 1], the member `length` metres long: its value
// of largest magnitude and where, exact where that is at an end or at a rational τ, else
// within a proven bound.
Deflection largestOf(const std::array<Surd, 5> &w, const Surd &length);
// The same in floating point, its digits unproven.
Deflection largestOf(const std::array<double, 5> &w, double length);

} // namespace frames
