// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sketch.h"

#include <cstddef>
#include <vector>

// The order in which the method of joints takes a truss: the reactions first from the whole
// truss's three equations where there are at most three of them, then, step by step, the first
// joint with at most two forces still unknown.
namespace frames {

struct JointOrder {
    // The step at which each member's force is found (0 where it is not), and the joint.
    std::vector<std::size_t> step, at;
    std::vector<std::size_t> joints; // the joints taken, in their steps' order
};

JointOrder methodOfJoints(const Sketch &sketch);

// Every joint, as the working takes them: those the method of joints reaches in its order, then
// the rest by number.
std::vector<std::size_t> jointsInOrder(const Sketch &sketch);

} // namespace frames
