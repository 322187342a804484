// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sketch.h"

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace frames::test {

// A sketch of joints, members, supports and hinges, without loads or stiffness.
inline Sketch sketchOf(StructureKind kind, std::vector<Joint> joints, std::vector<Member> members,
                       std::vector<Support> supports, std::vector<std::size_t> hinges = {})
{
    return {kind,
            std::move(joints),
            std::move(members),
            std::move(supports),
            std::move(hinges),
            {},
            {},
            {},
            {}};
}

// Joints at distinct random points of a width × height grid, and members between random
// pairs of them (twice as many tries as joints), none twice: a random shape to check.
inline void randomShape(std::mt19937 &random, Sketch &sketch, int joints, int width, int height)
{
    std::set<std::pair<int, int>> points;
    while (int(sketch.joints.size()) < joints) {
        const std::pair<int, int> p(int(random() % unsigned(width)),
                                    int(random() % unsigned(height)));
        if (points.insert(p).second)
            sketch.joints.push_back({p.first, p.second});
    }
    std::set<std::pair<std::size_t, std::size_t>> joined;
    for (int i = 0; i < joints * 2; ++i) {
        const std::size_t a = random() % std::size_t(joints), b = random() % std::size_t(joints);
        if (a != b && joined.insert(std::minmax(a, b)).second)
            sketch.members.push_back({a, b});
    }
}

// A three-hinged portal 6 wide and 4 high on two pins, its beam under 2 kN/m down: the feet
// take wL/2 = 6 kN up and wL²/8h = 9/4 kN inwards, the knees 9 kN·m.
inline Sketch loadedPortal()
{
    Sketch portal = sketchOf(StructureKind::Frame, {{0, 0}, {0, 4}, {3, 4}, {6, 4}, {6, 0}},
                             {{0, 1}, {1, 2}, {2, 3}, {3, 4}},
                             {{0, SupportType::Pin}, {4, SupportType::Pin}}, {2});
    portal.memberLoads = {{1, Number{"-2", false}, LoadDirection::Y},
                          {2, Number{"-2", false}, LoadDirection::Y}};
    return portal;
}

} // namespace frames::test
