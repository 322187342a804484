// SPDX-License-Identifier: GPL-3.0-or-later
// A frame member's diagrams agree with the member's own equilibrium: the slope of M is V at
// both ends, N at b is what the joint there pulls with, and a textbook beam's values.
#include "TestSketches.h"
#include "diagram.h"
#include "number.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace frames;

namespace {

Statics solved(const Sketch &sketch)
{
    Statics statics = staticsOf(sketch, analyse(sketch));
    EXPECT_EQ(statics.solution, Solution::Exact);
    return statics;
}

// A gable frame on a pin and a roller, its rafters loaded three ways, a column pushed sideways.
Sketch gable()
{
    Sketch s = test::sketchOf(StructureKind::Frame, {{0, 0}, {0, 4}, {3, 6}, {6, 4}, {6, 0}},
                              {{0, 1}, {1, 2}, {2, 3}, {3, 4}},
                              {{0, SupportType::Pin}, {4, SupportType::Roller}});
    s.grid = Number{"0.5", true};
    s.memberLoads = {{1, wholeNumber(-3), LoadDirection::Y},
                     {2, wholeNumber(2), LoadDirection::Normal},
                     {2, Number{"1/2", true}, LoadDirection::X},
                     {0, wholeNumber(1), LoadDirection::X}};
    return s;
}

} // namespace

TEST(DiagramTest, theSlopeOfTheMomentIsTheShearAndTheAxialForceMeetsTheJointAtB)
{
    const Sketch sketch = gable();
    const Statics statics = solved(sketch);
    ASSERT_EQ(statics.forces.size(), 4u);
    for (const MemberForces &f : statics.forces) {
        SCOPED_TRACE(f.member);
        const MemberDiagram d = diagramOf(sketch, f);
        const Member &m = sketch.members[f.member];
        const double dx = sketch.joints[m.b].x - sketch.joints[m.a].x,
                     dy = sketch.joints[m.b].y - sketch.joints[m.a].y;
        const double steps = std::hypot(dx, dy), metres = steps / 2;
        // dM/ds = V, by central differences (exact for a parabola).
        constexpr double h = 1e-3;
        for (double t : {h, 0.5, 1 - h}) {
            const double slope = (d.moment(t + h) - d.moment(t - h)) / (2 * h * metres);
            EXPECT_NEAR(slope, d.shear(t), 1e-6) << t;
        }
        // The joint at b pulls on the member end along a → b with the axial force there.
        EXPECT_NEAR(d.nb, (f.xb.value() * dx + f.yb.value() * dy) / steps, 1e-9);
        EXPECT_NEAR(d.na, -(f.xa.value() * dx + f.ya.value() * dy) / steps, 1e-9);
        EXPECT_NEAR(d.moment(1), d.mb, 1e-9);
    }
}

TEST(DiagramTest, aSimplySupportedBeamUnderAUniformLoad)
{
    // 2 kN/m down over 6 m: wL/2 = 6 kN at the ends, wL²/8 = 9 kN·m sagging at mid-span.
    for (const LoadDirection direction : {LoadDirection::Normal, LoadDirection::Y}) {
        Sketch beam = test::sketchOf(StructureKind::Frame, {{0, 0}, {6, 0}}, {{0, 1}},
                                     {{0, SupportType::Pin}, {1, SupportType::Roller}});
        beam.memberLoads = {{0, wholeNumber(-2), direction}};
        const MemberDiagram d = diagramOf(beam, solved(beam).forces.at(0));
        EXPECT_DOUBLE_EQ(d.moment(0.5), 9);
        EXPECT_DOUBLE_EQ(d.shear(0), 6);
        EXPECT_DOUBLE_EQ(d.shear(1), -6);
        EXPECT_DOUBLE_EQ(d.axial(0.3), 0);
        EXPECT_DOUBLE_EQ(d.moment(1), 0);
    }
}
