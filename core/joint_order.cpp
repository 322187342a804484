// SPDX-License-Identifier: GPL-3.0-or-later
#include "joint_order.h"

#include <algorithm>

namespace frames {

// Works through a truss joint by joint on counts alone, solving no equations. A joint can be taken
// while one or two forces there are unknown; taking it makes its members known, which lowers the
// count at their far ends, so the search restarts from joint 0 each time. jointsInOrder then
// appends the joints never taken, so each joint appears once.
JointOrder methodOfJoints(const Sketch &sketch)
{
    const std::size_t m = sketch.members.size(), j = sketch.joints.size();
    JointOrder order{std::vector<std::size_t>(m, 0), std::vector<std::size_t>(m, 0), {}};
    std::vector<std::vector<std::size_t>> meeting(j);
    for (std::size_t i = 0; i < m; ++i) {
        meeting[sketch.members[i].a].push_back(i);
        meeting[sketch.members[i].b].push_back(i);
    }
    std::vector<int> reactionsAt(j, 0);
    int reactions = 0;
    for (const Support &s : sketch.supports) {
        reactionsAt[s.joint] += reactionsOf(s.type);
        reactions += reactionsOf(s.type);
    }
    // Past three components the reactions stay counted at their own joints as unknowns, and are
    // found there along with the members.
    if (reactions <= 3)
        std::fill(reactionsAt.begin(), reactionsAt.end(), 0);
    std::vector<bool> known(m, false), done(j, false);
    for (std::size_t step = 1;; ++step) {
        bool progressed = false;
        for (std::size_t joint = 0; joint < j && !progressed; ++joint) {
            if (done[joint])
                continue;
            int unknown = reactionsAt[joint];
            for (std::size_t i : meeting[joint])
                unknown += known[i] ? 0 : 1;
            // A joint with nothing left to find is not taken. In a triangle with three reactions,
            // joint 0 gives two members and joint 1 the third, so joint 2 never enters
            // order.joints.
            if (unknown == 0 || unknown > 2)
                continue;
            for (std::size_t i : meeting[joint]) {
                if (!known[i]) {
                    known[i] = true;
                    order.step[i] = step;
                    order.at[i] = joint;
                }
            }
            reactionsAt[joint] = 0;
            done[joint] = true;
            order.joints.push_back(joint);
            progressed = true;
        }
        if (!progressed)
            return order;
    }
}

std::vector<std::size_t> jointsInOrder(const Sketch &sketch)
{
    std::vector<std::size_t> order = methodOfJoints(sketch).joints;
    std::vector<bool> taken(sketch.joints.size(), false);
    for (std::size_t joint : order)
        taken[joint] = true;
    for (std::size_t joint = 0; joint < sketch.joints.size(); ++joint) {
        if (!taken[joint])
            order.push_back(joint);
    }
    return order;
}

} // namespace frames
