// SPDX-License-Identifier: GPL-3.0-or-later
#include "displacements.h"
#include "sketch_file.h"

#include "Lattice.h"
#include "TestNames.h"
#include "TestSketches.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace frames {
namespace {

using Q = mpq_class;

std::string sketchText(const std::string &kind, const std::string &joints,
                       const std::string &members, const std::string &rest)
{
    return R"({"format": "frames-sketch", "version": 2, "kind": ")" + kind + R"(", "joints": [)" +
           joints + R"(], "members": [)" + members + "]" + rest + "}";
}

struct Solved {
    Statics statics;
    std::optional<Displacements> displacements;
};

Solved solved(const Sketch &sketch)
{
    const EquilibriumMatrix eq = equilibriumMatrixOf(sketch);
    const Analysis analysis = analyse(sketch, eq);
    Solved out{staticsOf(sketch, eq, analysis), std::nullopt};
    out.displacements = displacementsOf(sketch, eq, analysis, out.statics);
    return out;
}

// A textbook problem and its answers: a joint's displacements (x, y and, in a frame, the
// rotation) and a member's largest deflection (value, at), as exact texts.
struct Textbook {
    const char *name;
    std::string file;
    DisplacementUnit unit;
    std::size_t joint;
    std::vector<std::string> moves;
    std::vector<std::string> deflection; // of member 0, where given
};

const Textbook textbook[] = {
    // PL³/3EI = 10 × 27 / 3 = 90 down and PL²/2EI = 45 clockwise at the tip.
    {"cantilever, tip load",
     sketchText(
         "frame", R"({"x": 0, "y": 0}, {"x": 3, "y": 0})", R"({"a": 0, "b": 1})",
         R"(, "supports": [{"joint": 0, "type": "fixed"}], "loads": [{"joint": 1, "y": -10}])"),
     DisplacementUnit::PerEI,
     1,
     {"0", "-90", "-45"},
     {"-90", "3"}},
    // wL⁴/8EI = 3 × 256 / 8 = 96 and wL³/6EI = 32.
    {"cantilever, uniform load",
     sketchText("frame", R"({"x": 0, "y": 0}, {"x": 4, "y": 0})", R"({"a": 0, "b": 1})",
                R"(, "supports": [{"joint": 0, "type": "fixed"}],
                   "memberLoads": [{"member": 0, "w": -3, "direction": "y"}])"),
     DisplacementUnit::PerEI,
     1,
     {"0", "-96", "-32"},
     {"-96", "4"}},
    // 5wL⁴/384EI = 5 × 3 × 256 / 384 = 10 at mid-span; the ends turn by wL³/24EI = 8.
    {"simply supported beam, uniform load",
     sketchText("frame", R"({"x": 0, "y": 0}, {"x": 8, "y": 0})", R"({"a": 0, "b": 1})",
                R"(, "grid": "0.5", "supports": [{"joint": 0, "type": "pin"},
                   {"joint": 1, "type": "roller"}],
                   "memberLoads": [{"member": 0, "w": -3, "direction": "y"}])"),
     DisplacementUnit::PerEI,
     0,
     {"0", "0", "-8"},
     {"-10", "2"}},
    // The same beam given EI = 2000 kN·m²: in metres.
    {"simply supported beam of given stiffness",
     sketchText("frame", R"({"x": 0, "y": 0}, {"x": 8, "y": 0})", R"({"a": 0, "b": 1})",
                R"(, "grid": "0.5", "supports": [{"joint": 0, "type": "pin"},
                   {"joint": 1, "type": "roller"}],
                   "memberLoads": [{"member": 0, "w": -3, "direction": "y"}],
                   "stiffness": [{"member": 0, "EI": 2000}])"),
     DisplacementUnit::Metre,
     1,
     {"0", "0", "1/250"},
     {"-1/200", "2"}},
    // A point load P at mid-span of a beam on two members: PL³/48EI = 10 × 64 / 48.
    {"simply supported beam, point load",
     sketchText("frame", R"({"x": 0, "y": 0}, {"x": 2, "y": 0}, {"x": 4, "y": 0})",
                R"({"a": 0, "b": 1}, {"a": 1, "b": 2})",
                R"(, "supports": [{"joint": 0, "type": "pin"}, {"joint": 2, "type": "roller"}],
                   "loads": [{"joint": 1, "y": -10}])"),
     DisplacementUnit::PerEI,
     1,
     {"0", "-40/3", "0"},
     {"-40/3", "2"}},
    // Two bars at 45° to a load P at their apex, each of EA: the apex sinks by
    // P L / (2 cos² 45° EA) = P √2 ... with L = √2, N = -P / √2 each: δ = 2 N² L / P EA.
    {"two-bar truss",
     sketchText("truss", R"({"x": 0, "y": 0}, {"x": 1, "y": 1}, {"x": 2, "y": 0})",
                R"({"a": 0, "b": 1}, {"a": 1, "b": 2})",
                R"(, "supports": [{"joint": 0, "type": "pin"}, {"joint": 2, "type": "pin"}],
                   "loads": [{"joint": 1, "y": -2}])"),
     DisplacementUnit::PerEA,
     1,
     {"0", "-2√2"},
     {}},
};

class DisplacementTextbookTest : public testing::TestWithParam<Textbook> {};

TEST_P(DisplacementTextbookTest, GivesTheTextbookAnswers)
{
    const Textbook &problem = GetParam();
    const Solved s = solved(readSketch(problem.file));
    ASSERT_TRUE(s.displacements);
    const Displacements &d = *s.displacements;
    EXPECT_TRUE(d.exact);
    EXPECT_EQ(d.unit, problem.unit);
    const JointDisplacement &j = d.joints.at(problem.joint);
    EXPECT_EQ(exactText(j.x), problem.moves[0]);
    EXPECT_EQ(exactText(j.y), problem.moves[1]);
    if (problem.moves.size() > 2) {
        ASSERT_TRUE(j.rotation);
        EXPECT_EQ(exactText(*j.rotation), problem.moves[2]);
    } else {
        EXPECT_FALSE(j.rotation);
    }
    if (!problem.deflection.empty()) {
        ASSERT_FALSE(d.deflections.empty());
        EXPECT_EQ(exactText(d.deflections[0].value), problem.deflection[0]);
        EXPECT_EQ(exactText(d.deflections[0].at), problem.deflection[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Displacements, DisplacementTextbookTest, testing::ValuesIn(textbook),
                         test::byRowName);

std::string version3(const std::string &kind, const std::string &joints, const std::string &members,
                     const std::string &rest)
{
    std::string text = sketchText(kind, joints, members, rest);
    text.replace(text.find("\"version\": 2"), 12, "\"version\": 3");
    return text;
}

// What a settlement or misfit does, by hand: each case's reactions (y of each support, and a
// fixed support's moment), axial forces or end moments, and a joint's displacements.
struct Imposed {
    const char *name;
    std::string file;
    std::vector<std::string> reactions; // y, and m where the support is fixed
    std::vector<std::string> forces;    // axial (truss) or moment at a and b (frame)
    std::size_t joint;
    std::vector<std::string> moves;
};

const Imposed imposed[] = {
    // The prop of a cantilever (L = 2, EI = 1000) sinks by Δ = 1/100: it pulls the tip down
    // with 3EIΔ/L³ = 15/4 kN, hogging the wall's end by 3EIΔ/L² = 15/2 kN·m.
    {"propped cantilever, the prop settles",
     version3("frame", R"({"x": 0, "y": 0}, {"x": 2, "y": 0})", R"({"a": 0, "b": 1})",
              R"(, "supports": [{"joint": 0, "type": "fixed"},
                                {"joint": 1, "type": "roller", "settlement": "-1/100"}],
                 "stiffness": [{"member": 0, "EI": 1000}])"),
     {"15/4", "15/2", "-15/4"},
     {"-15/2", "0"},
     1,
     {"0", "-1/100", "-3/400"}},
    // A fan of three bars from a free joint up to three pins, EA = 1, the middle one (L = 1)
    // made δ = 1/100 too long: the joint sinks by δ (2 - √2), the middle bar pushes
    // δ (1 - √2), the slanted ones pull δ (1 - √2/2); the pins' reactions balance them.
    {"a bar of an indeterminate fan made too long",
     version3("truss", R"({"x": 0, "y": 0}, {"x": -1, "y": 1}, {"x": 0, "y": 1}, {"x": 1, "y": 1})",
              R"({"a": 0, "b": 1}, {"a": 0, "b": 2}, {"a": 0, "b": 3})",
              R"(, "supports": [{"joint": 1, "type": "pin"}, {"joint": 2, "type": "pin"},
                                {"joint": 3, "type": "pin"}],
                 "misfits": [{"member": 1, "lengthening": "1/100"}])"),
     {"-1/200+√2/200", "1/100-√2/100", "-1/200+√2/200"},
     {"1/100-√2/200", "1/100-√2/100", "1/100-√2/200"},
     0,
     {"0", "-1/50+√2/100"}},
    // A beam fixed at both ends bent to a uniform curvature κ = 1/100 does not move: the
    // walls hold it with a uniform moment -EI κ.
    {"fixed-ended beam, uniform curvature",
     version3("frame", R"({"x": 0, "y": 0}, {"x": 3, "y": 0})", R"({"a": 0, "b": 1})",
              R"(, "supports": [{"joint": 0, "type": "fixed"}, {"joint": 1, "type": "fixed"}],
                 "misfits": [{"member": 0, "curvature": "1/100"}])"),
     {"0", "1/100", "0", "-1/100"},
     {"-1/100", "-1/100"},
     1,
     {"0", "0", "0"}},
    // A simply supported beam whose roller sinks 1/50: it turns, unstrained.
    {"simply supported beam, the roller settles",
     version3("frame", R"({"x": 0, "y": 0}, {"x": 2, "y": 0}, {"x": 4, "y": 0})",
              R"({"a": 0, "b": 1}, {"a": 1, "b": 2})",
              R"(, "supports": [{"joint": 0, "type": "pin"},
                                {"joint": 2, "type": "roller", "settlement": "-1/50"}])"),
     {"0", "0"},
     {"0", "0", "0", "0"},
     1,
     {"0", "-1/100", "-1/200"}},
};

class ImposedTest : public testing::TestWithParam<Imposed> {};

TEST_P(ImposedTest, GivesTheForcesAndTheDisplacements)
{
    const Imposed &c = GetParam();
    const Sketch sketch = readSketch(c.file);
    const Solved s = solved(sketch);
    ASSERT_EQ(s.statics.solution, Solution::Exact);
    std::vector<std::string> reactions, forces;
    for (const Reaction &r : s.statics.reactions) {
        reactions.push_back(exactText(r.y));
        if (r.m)
            reactions.push_back(exactText(*r.m));
    }
    for (const MemberForces &f : s.statics.forces) {
        if (f.moment) {
            forces.push_back(exactText((*f.moment)[0]));
            forces.push_back(exactText((*f.moment)[1]));
        } else {
            forces.push_back(exactText(f.axial));
        }
    }
    EXPECT_EQ(reactions, c.reactions);
    EXPECT_EQ(forces, c.forces);
    ASSERT_TRUE(s.displacements);
    EXPECT_EQ(s.displacements->unit, DisplacementUnit::Metre);
    EXPECT_EQ(s.displacements->assumedStiffness, sketch.stiffness.empty());
    const JointDisplacement &j = s.displacements->joints.at(c.joint);
    std::vector<std::string> moves{exactText(j.x), exactText(j.y)};
    if (j.rotation)
        moves.push_back(exactText(*j.rotation));
    EXPECT_EQ(moves, c.moves);
}

INSTANTIATE_TEST_SUITE_P(Displacements, ImposedTest, testing::ValuesIn(imposed), test::byRowName);

// A propped cantilever under a uniform load bends most at an irrational place,
// τ = (15 - √33) / 16 from the wall: its value is bounded, not exact.
TEST(DisplacementsTest, ALargestDeflectionAtAnIrrationalPlaceIsBounded)
{
    const Solved s = solved(readSketch(
        sketchText("frame", R"({"x": 0, "y": 0}, {"x": 1, "y": 0})", R"({"a": 0, "b": 1})",
                   R"(, "supports": [{"joint": 0, "type": "fixed"}, {"joint": 1, "type": "roller"}],
                      "memberLoads": [{"member": 0, "w": -1, "direction": "y"}])")));
    ASSERT_TRUE(s.displacements);
    const Deflection &peak = s.displacements->deflections.at(0);
    ASSERT_FALSE(peak.value.exact());
    // w = -(τ² (1 - τ) (3 - 2τ)) / 48 at τ = (15 - √33) / 16: -0.00541606...
    const double tau = (15 - std::sqrt(33.0)) / 16;
    const double value = -(tau * tau * (1 - tau) * (3 - 2 * tau)) / 48;
    EXPECT_NEAR(peak.value.value(), value, 1e-15);
    EXPECT_LE(std::fabs(peak.value.value() - value), peak.value.bound() + 1e-18);
    EXPECT_LT(peak.value.bound(), 1e-15);
    EXPECT_NEAR(peak.at.value(), tau, 1e-12);
    EXPECT_FALSE(decimalText(peak.value).empty());
}

// A lattice past the exact routes' size: its forces and displacements are approximate, each
// within its proven bound, and every bar's elongation that the displacements make is N L / EA
// within those bounds.
TEST(DisplacementsTest, ApproximateDisplacementsAreProvenAndCompatible)
{
    Sketch sketch = test::lattice(20, 20);
    for (std::size_t x = 0; x < 20; ++x)
        sketch.loads.push_back({19 * 20 + x, wholeNumber(1), wholeNumber(-3), std::nullopt});
    const Solved s = solved(sketch);
    ASSERT_EQ(s.statics.solution, Solution::Approximate);
    ASSERT_TRUE(s.statics.proven);
    ASSERT_TRUE(s.displacements);
    EXPECT_FALSE(s.displacements->exact);
    EXPECT_TRUE(s.displacements->proven);
    double largest = 0;
    for (const JointDisplacement &d : s.displacements->joints) {
        EXPECT_TRUE(std::isfinite(d.x.bound()) && std::isfinite(d.y.bound()));
        largest = std::max(largest, std::abs(d.y.value()));
    }
    EXPECT_GT(largest, 1);
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const Member &m = sketch.members[i];
        const JointDisplacement &a = s.displacements->joints[m.a],
                                &b = s.displacements->joints[m.b];
        const double dx = double(sketch.joints[m.b].x - sketch.joints[m.a].x),
                     dy = double(sketch.joints[m.b].y - sketch.joints[m.a].y),
                     L = std::hypot(dx, dy);
        const double elongation =
            (dx * (b.x.value() - a.x.value()) + dy * (b.y.value() - a.y.value())) / L;
        const Amount &N = s.statics.forces[i].axial;
        const double slack = (std::abs(dx) + std::abs(dy)) / L *
                                 (a.x.bound() + b.x.bound() + a.y.bound() + b.y.bound()) +
                             N.bound() * L + 1e-12 * largest;
        EXPECT_NEAR(elongation, N.value() * L, slack) << "member " << i;
    }
}

TEST(DisplacementsTest, AMechanismHasNone)
{
    Sketch sketch = readSketch(sketchText(
        "truss", R"({"x": 0, "y": 0}, {"x": 1, "y": 0})", R"({"a": 0, "b": 1})",
        R"(, "supports": [{"joint": 0, "type": "pin"}], "loads": [{"joint": 1, "x": 1}])"));
    EXPECT_FALSE(solved(sketch).displacements);
}

// Random stable sketches (frames with a hinge now and then): the displacement at each joint is what
// virtual work gives, a unit load there in each direction and Σ N n L / EA (a truss) or Σ ∫ M m /
// EI (a frame, by Simpson's rule, exact for the parabola times a line), exactly.
Sketch randomStable(std::mt19937 &random, bool frame)
{
    for (;;) {
        Sketch sketch;
        sketch.kind = frame ? StructureKind::Frame : StructureKind::Truss;
        const int joints = 3 + int(random() % 4);
        test::randomShape(random, sketch, joints, 5, 4);
        sketch.supports.push_back({0, frame ? SupportType::Fixed : SupportType::Pin});
        sketch.supports.push_back({1, SupportType::Roller, int(random() % 3) - 1, 1});
        sketch.loads.push_back({std::size_t(joints - 1), wholeNumber(int(random() % 11) - 5),
                                wholeNumber(int(random() % 11) - 5), std::nullopt});
        if (frame && random() % 3 == 0)
            sketch.hinges.push_back(2);
        if (random() % 2)
            sketch.stiffness.push_back(
                {0, Rigidity{false, wholeNumber(3)},
                 frame ? std::optional(Rigidity{false, wholeNumber(5)}) : std::nullopt});
        validate(sketch);
        if (analyse(sketch).mechanisms == 0)
            return sketch;
    }
}

// ∫ M m ds / EI over each member, M and m from their diagrams.
Surd virtualWork(const Sketch &sketch, const Statics &load, const Statics &unit)
{
    Surd sum;
    const Q grid = gridOf(sketch);
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const Joint &a = sketch.joints[sketch.members[i].a],
                    &b = sketch.joints[sketch.members[i].b];
        const std::int64_t squared = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
        Q EA(1), EI(1);
        bool rigidAxially = sketch.kind == StructureKind::Frame;
        for (const Stiffness &s : sketch.stiffness) {
            if (s.member != i)
                continue;
            if (s.EA) {
                EA = valueOf(s.EA->value);
                rigidAxially = false;
            }
            if (s.EI)
                EI = valueOf(s.EI->value);
        }
        // L = √squared × grid as a surd: k √n.
        std::int64_t k = 1, n = squared;
        for (std::int64_t f = 2; f * f <= n; ++f) {
            while (n % (f * f) == 0) {
                n /= f * f;
                k *= f;
            }
        }
        const Surd L = Surd::root(Q(k) * grid, n);
        const MemberForces &F = load.forces[i], &f = unit.forces[i];
        if (!rigidAxially)
            sum += surdOf(F.axial) * surdOf(f.axial) * L / EA;
        if (sketch.kind == StructureKind::Frame) {
            // Simpson: (L / 6)(M₀ m₀ + 4 M½ m½ + M₁ m₁), M½ from the ends and the member load.
            const Surd M0 = surdOf((*F.moment)[0]), M1 = surdOf((*F.moment)[1]);
            const Surd m0 = surdOf((*f.moment)[0]), m1 = surdOf((*f.moment)[1]);
            Surd Mmid = (M0 + M1) / Q(2);
            for (const MemberLoad &w : sketch.memberLoads) {
                if (w.member == i) // normal loads only: w L² / 8 against the load's side
                    Mmid += -Surd(valueOf(w.w)) * L * L / Q(8);
            }
            const Surd mmid = (m0 + m1) / Q(2);
            sum += L / Q(6) * (M0 * m0 + Q(4) * Mmid * mmid + M1 * m1) / EI;
        }
        // A misfit: n δ, and ∫ m κ ds of its curvature.
        for (const Misfit &misfit : sketch.misfits) {
            if (misfit.member != i)
                continue;
            if (misfit.lengthening)
                sum += surdOf(f.axial) * Surd(valueOf(*misfit.lengthening));
            if (misfit.curvature)
                sum += (surdOf((*f.moment)[0]) + surdOf((*f.moment)[1])) / Q(2) * L *
                       Surd(valueOf(*misfit.curvature));
        }
    }
    // A settlement: the unit load's reactions do work on it, -Σ r Δ.
    for (std::size_t i = 0; i < sketch.supports.size(); ++i) {
        const Support &s = sketch.supports[i];
        if (s.settlement.empty())
            continue;
        const Reaction &r = unit.reactions[i];
        if (s.type == SupportType::Roller) {
            // Along the unit normal: (r · n) / |n|, |n| = √2 or 1 here.
            const Surd along = surdOf(r.x) * Surd(Q(s.normalX)) + surdOf(r.y) * Surd(Q(s.normalY));
            const std::int64_t squared = s.normalX * s.normalX + s.normalY * s.normalY;
            const Surd unitNormal = squared == 1 ? Surd(Q(1)) : Surd::root(Q(1, 2), 2);
            sum -= along * unitNormal * Surd(valueOf(s.settlement[0]));
        } else {
            sum -= surdOf(r.x) * Surd(valueOf(s.settlement[0])) +
                   surdOf(r.y) * Surd(valueOf(s.settlement[1]));
            if (s.type == SupportType::Fixed)
                sum -= surdOf(*r.m) * Surd(valueOf(s.settlement[2]));
        }
    }
    return sum;
}

TEST(DisplacementsTest, EveryDisplacementIsWhatVirtualWorkGives)
{
    std::mt19937 random(42);
    int checked = 0;
    for (int round = 0; round < 60; ++round) {
        const bool frame = round % 2 == 1;
        Sketch sketch = randomStable(random, frame);
        if (frame && round % 4 == 1)
            sketch.memberLoads.push_back({0, wholeNumber(-2), LoadDirection::Normal});
        // Now and then a settlement of the roller and a misfit of a member.
        if (round % 3 == 0) {
            sketch.supports[1].settlement = {Number{"-1/10", true}};
            sketch.misfits.push_back({sketch.members.size() - 1, Number{"1/20", true},
                                      frame ? std::optional(Number{"1/7", true}) : std::nullopt});
        }
        const Solved s = solved(sketch);
        if (!s.statics.exact)
            continue;
        ASSERT_TRUE(s.displacements) << "round " << round;
        for (std::size_t j = 2; j < sketch.joints.size(); ++j) {
            for (int direction = 0; direction < (frame ? 3 : 2); ++direction) {
                Sketch unit = sketch;
                unit.memberLoads.clear();
                unit.misfits.clear();
                unit.supports[1].settlement.clear();
                Load one{j, std::nullopt, std::nullopt, std::nullopt};
                (direction == 0 ? one.x : direction == 1 ? one.y : one.m) = wholeNumber(1);
                unit.loads = {one};
                const Statics virtualForces = solved(unit).statics;
                ASSERT_TRUE(virtualForces.exact);
                const JointDisplacement &d = s.displacements->joints[j];
                const Amount &moved = direction == 0 ? d.x : direction == 1 ? d.y : *d.rotation;
                EXPECT_EQ(surdOf(moved), virtualWork(sketch, s.statics, virtualForces))
                    << "round " << round << " joint " << j << " direction " << direction;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 60);
}

} // namespace
} // namespace frames
