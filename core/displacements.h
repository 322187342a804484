// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "statics.h"

#include <array>
#include <optional>
#include <vector>

// How far a stable structure moves under its loads: each joint's displacement and, in a frame,
// its rotation; along each frame member its largest deflection. Exact where the forces are,
// as sums of rational multiples of the members' lengths' roots.
namespace frames {

// A joint's displacement in global x (right) and y (up), and in a frame its rotation,
// counterclockwise; at a hinge the rotation of the end of the member of lowest index meeting
// there (the end a moment load at the hinge turns).
struct JointDisplacement {
    std::size_t joint = 0;
    Amount x, y;
    std::optional<Amount> rotation;
};

// What the numbers count: where the sketch gives no stiffness and imposes no settlement or
// misfit, multiples of 1/EA (a truss) or 1/EI (a frame), the textbook's form; otherwise metres
// and radians.
enum class DisplacementUnit { PerEA, PerEI, Metre };
// "EA", "EI" or "metre", as the JSON names it.
const char *unitName(DisplacementUnit unit);

// A frame member's largest displacement across it as drawn (its ends' included), positive to
// the left of a → b, and where it is, metres from a.
struct Deflection {
    Amount value, at;
};

struct Displacements {
    DisplacementUnit unit = DisplacementUnit::Metre;
    bool exact = true;
    bool proven = true; // every approximate value within a proven bound
    // In metres for a settlement or misfit of a sketch that gives no stiffness: with the
    // default stiffnesses taken as 1 kN and 1 kN·m².
    bool assumedStiffness = false;
    std::vector<JointDisplacement> joints;
    std::vector<Deflection> deflections; // a frame's, one a member in its order
    // A frame member's displacement across it, w(τ) = Σ c[k] τᵏ with τ from 0 at a to 1 at
    // b, positive to the left of a → b: to draw its deflected shape.
    std::vector<std::array<double, 5>> curves;
};

// Nothing where the forces are not solved or the structure has a mechanism (no displacement
// is then unique). Exact where the forces are, unless the exact solve passes its budgets:
// then in floating point, as past them the forces are. Throws Stopped when stop is set.
std::optional<Displacements> displacementsOf(const Sketch &sketch, const EquilibriumMatrix &eq,
                                             const Analysis &analysis, const Statics &statics,
                                             Stop stop = nullptr);

} // namespace frames
