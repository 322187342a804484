// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "statics.h"

#include <optional>
#include <vector>

// Influence lines: how a reaction or a member's force changes as a unit load straight down
// crosses a path of joints, and where a train of axle loads makes it largest and smallest.
namespace frames {

struct InfluenceOrdinate {
    std::size_t joint = 0;
    Amount value; // the response under a unit load down at the joint
};

// A train's extreme response, with loads[0] at `at` metres along the path; reversed where
// loads[0] comes last (the train turned round).
struct TrainExtreme {
    Amount value, at;
    bool reversed = false;
};

struct InfluenceResult {
    std::vector<InfluenceOrdinate> ordinates; // the path's joints, in its order
    std::optional<TrainExtreme> largest, smallest;
};

// Each of the sketch's influence lines, in its order: the response under a unit load at each
// of the path's joints (the load reaching the structure only there, so that the line is
// straight between them), exact where the forces are; with a train, the extremes among every
// position where an axle stands on a joint of the path (where a straight line's extremes are),
// both ways round, axles off the path carrying nothing. Nothing where the structure has a
// mechanism: there is no line. Throws TooLarge past the budgets, Stopped when stop is set.
std::optional<std::vector<InfluenceResult>> influenceOf(const Sketch &sketch,
                                                        const EquilibriumMatrix &eq,
                                                        const Analysis &analysis,
                                                        Stop stop = nullptr);

// Why a structure with a mechanism has no influence line: the first joint of the paths (the
// lines in their order) whose unit load moves a mechanism, and the first mechanism it moves, as
// the states draw them. Nothing where the exact bases are past reach or no path's load moves
// one. Throws Stopped when stop is set.
struct PathMechanism {
    std::size_t joint = 0, mechanism = 0;
};
std::optional<PathMechanism> pathMechanismOf(const Sketch &sketch, const EquilibriumMatrix &eq,
                                             const Analysis &analysis, Stop stop = nullptr);

} // namespace frames
