// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram.h"

#include "number.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace frames {

namespace {

// The member loads' resultant on a member in global x and y, kN.
template <class T> std::array<T, 2> resultantOf(const Sketch &sketch, std::size_t member)
{
    const Member &m = sketch.members[member];
    const std::int64_t dx = sketch.joints[m.b].x - sketch.joints[m.a].x,
                       dy = sketch.joints[m.b].y - sketch.joints[m.a].y;
    const mpq_class grid = gridOf(sketch);
    T wx(0), wy(0);
    for (const MemberLoad &load : sketch.memberLoads) {
        if (load.member != member)
            continue;
        // Scaled to load per grid step, since dx and dy count steps: 2 kN/m on a 0.5 m grid is 1
        // kN a step. In doubles the exact product is rounded once.
        const mpq_class exact = valueOf(load.w) * grid;
        T w;
        if constexpr (std::is_same_v<T, double>)
            w = exact.get_d();
        else
            w = exact;
        switch (load.direction) {
        case LoadDirection::Normal: // to the left of a → b, over the length
            // (-dy, dx) is as long as the member, so no root is needed and T can stay rational: w
            // = 2 with dx = 3, dy = 4 gives (-8, 6), which is 2 × 5 long.
            wx -= w * dy;
            wy += w * dx;
            break;
        case LoadDirection::Y: // over the x-projection
            // The absolute value keeps the load's direction the same whichever end is a.
            wy += w * std::abs(dx);
            break;
        case LoadDirection::X: // over the y-projection
            wx += w * std::abs(dy);
            break;
        }
    }
    return {wx, wy};
}

} // namespace

mpq_class bowOf(const Sketch &sketch, std::size_t member)
{
    const Member &m = sketch.members[member];
    const std::int64_t dx = sketch.joints[m.b].x - sketch.joints[m.a].x,
                       dy = sketch.joints[m.b].y - sketch.joints[m.a].y;
    const auto [wx, wy] = resultantOf<mpq_class>(sketch, member);
    // The resultant across the member is this cross product over the length, and the moment
    // multiplies by the length again, so it cancels: w = -3 along y, dx = 4, dy = 0, grid 1 give 4
    // × -12 / 2 = -24.
    return gridOf(sketch) * (dx * wy - dy * wx) / 2;
}

MemberDiagram diagramOf(const Sketch &sketch, const MemberForces &forces)
{
    const Member &m = sketch.members[forces.member];
    const double dx = double(sketch.joints[m.b].x - sketch.joints[m.a].x),
                 dy = double(sketch.joints[m.b].y - sketch.joints[m.a].y);
    const double grid = sketch.grid ? valueOf(*sketch.grid).get_d() : 1.0;
    const auto [wx, wy] = resultantOf<double>(sketch, forces.member);
    MemberDiagram d;
    // Must not be zero, as the next step divides by it: a and b need distinct positions.
    const double length = std::hypot(dx, dy); // grid steps
    d.na = forces.axial.value();
    d.nb = d.na - (wx * dx + wy * dy) / length; // the load along the member takes its share
    // Without end shears or moments, those values stay 0.
    if (forces.shear) {
        d.va = (*forces.shear)[0].value();
        d.vb = (*forces.shear)[1].value();
    }
    if (forces.moment) {
        d.ma = (*forces.moment)[0].value();
        d.mb = (*forces.moment)[1].value();
    }
    d.bow = grid * (dx * wy - dy * wx) / 2;
    return d;
}

} // namespace frames
