// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram.h"

#include "number.h"

#include <cmath>

namespace frames {

MemberDiagram diagramOf(const Sketch &sketch, const MemberForces &forces)
{
    const Member &m = sketch.members[forces.member];
    const double dx = double(sketch.joints[m.b].x - sketch.joints[m.a].x),
                 dy = double(sketch.joints[m.b].y - sketch.joints[m.a].y);
    const double grid = sketch.grid ? valueOf(*sketch.grid).get_d() : 1.0;
    // The loads' resultant on the member in global x and y, kN.
    double wx = 0, wy = 0;
    for (const MemberLoad &load : sketch.memberLoads) {
        if (load.member != forces.member)
            continue;
        const double w = valueOf(load.w).get_d() * grid;
        switch (load.direction) {
        case LoadDirection::Normal: // to the left of a → b, over the length
            wx -= w * dy;
            wy += w * dx;
            break;
        case LoadDirection::Y: // over the x-projection
            wy += w * std::abs(dx);
            break;
        case LoadDirection::X: // over the y-projection
            wx += w * std::abs(dy);
            break;
        }
    }
    MemberDiagram d;
    const double length = std::hypot(dx, dy); // grid steps
    d.na = forces.axial.value();
    d.nb = d.na - (wx * dx + wy * dy) / length; // the load along the member takes its share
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
