// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch_file.h"
#include "statics.h"

#include "TestNames.h"
#include "TestSketches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>

namespace frames {
namespace {

std::string sketchText(const std::string &kind, const std::string &joints,
                       const std::string &members, const std::string &rest)
{
    return R"({"format": "frames-sketch", "version": 2, "kind": ")" + kind + R"(", "joints": [)" +
           joints + R"(], "members": [)" + members + "]" + rest + "}";
}

Statics solved(const Sketch &sketch)
{
    return staticsOf(sketch, analyse(sketch));
}

// A textbook problem and its published answers: reactions (x, y and m of each support) and
// axial forces, or for frames end moments, as exact texts.
struct Textbook {
    const char *name;
    std::string file;
    Solution solution;
    std::vector<std::vector<std::string>> reactions;
    std::vector<std::string> axial;
    std::vector<std::vector<std::string>> moments; // frames: [a, b] of each member
    std::vector<std::vector<std::string>> peaks;   // loaded frame members: value, at
    // Loaded frame members' largest sagging and hogging moments, each value and at ("" for none).
    std::vector<std::vector<std::string>> ways{};
};

const Textbook textbook[] = {
    {"simply supported beam, point load at mid-span",
     sketchText("frame", R"({"x": 0, "y": 0}, {"x": 2, "y": 0}, {"x": 4, "y": 0})",
                R"({"a": 0, "b": 1}, {"a": 1, "b": 2})",
                R"(, "supports": [{"joint": 0, "type": "pin"}, {"joint": 2, "type": "roller"}],
                   "loads": [{"joint": 1, "y": -10}])"),
     Solution::Exact,
     {{"0", "5"}, {"0", "5"}},
     {"0", "0"},
     {{"0", "10"}, {"10", "0"}},
     {}},
    // wL²/8 = 6 at L/2 for w = 3 kN/m over L = 4 m (the grid's step 1/2 m over 8 steps).
    {"simply supported beam, uniform load",
     sketchText("frame", R"({"x": 0, "y": 0}, {"x": 8, "y": 0})", R"({"a": 0, "b": 1})",
                R"(, "grid": "0.5", "supports": [{"joint": 0, "type": "pin"},
                   {"joint": 1, "type": "roller"}],
                   "memberLoads": [{"member": 0, "w": -3, "direction": "y"}])"),
     Solution::Exact,
     {{"0", "6"}, {"0", "6"}},
     {"0"},
     {{"0", "0"}},
     {{"6", "2"}},
     {{"6", "2", "", ""}}},
    // A tip load P = 10 kN at L = 3 m: the wall takes P and PL = 30 kN·m.
    {"cantilever, tip load",
     sketchText(
         "frame", R"({"x": 0, "y": 0}, {"x": 3, "y": 0})", R"({"a": 0, "b": 1})",
         R"(, "supports": [{"joint": 0, "type": "fixed"}], "loads": [{"joint": 1, "y": -10}])"),
     Solution::Exact,
     {{"0", "10", "30"}},
     {"0"},
     {{"-30", "0"}},
     {}},
    // Span 8, rise 4, P = 10 at the crown hinge: V = P/2, H = PL/4h = 5, legs in compression
    // of 5√2.
    {"three-hinged arch",
     sketchText("frame", R"({"x": 0, "y": 0}, {"x": 4, "y": 4}, {"x": 8, "y": 0})",
                R"({"a": 0, "b": 1}, {"a": 1, "b": 2})",
                R"(, "supports": [{"joint": 0, "type": "pin"}, {"joint": 2, "type": "pin"}],
                   "hinges": [1], "loads": [{"joint": 1, "y": -10}])"),
     Solution::Exact,
     {{"5", "5"}, {"-5", "5"}},
     {"-5\u221A2", "-5\u221A2"},
     {{"0", "0"}, {"0", "0"}},
     {}},
    // Four 3 m panels, 4 m deep, 10 kN at each inner bottom joint: by the method of joints.
    {"Pratt truss",
     sketchText("truss",
                R"({"x": 0, "y": 0}, {"x": 3, "y": 0}, {"x": 6, "y": 0}, {"x": 9, "y": 0},
            {"x": 12, "y": 0}, {"x": 3, "y": 4}, {"x": 6, "y": 4}, {"x": 9, "y": 4})",
                R"({"a": 0, "b": 1}, {"a": 1, "b": 2}, {"a": 2, "b": 3}, {"a": 3, "b": 4},
            {"a": 5, "b": 6}, {"a": 6, "b": 7}, {"a": 0, "b": 5}, {"a": 4, "b": 7},
            {"a": 1, "b": 5}, {"a": 2, "b": 6}, {"a": 3, "b": 7}, {"a": 5, "b": 2},
            {"a": 7, "b": 2})",
                R"(, "supports": [{"joint": 0, "type": "pin"}, {"joint": 4, "type": "roller"}],
            "loads": [{"joint": 1, "y": -10}, {"joint": 2, "y": -10}, {"joint": 3, "y": -10}])"),
     Solution::Exact,
     {{"0", "15"}, {"0", "15"}},
     {"45/4", "45/4", "45/4", "45/4", "-15", "-15", "-75/4", "-75/4", "10", "0", "10", "25/4",
      "25/4"},
     {},
     {}},
    // EI constant, w = 3 over L = 4: R_B = 3wL/8, M_A = -wL²/8.
    {"propped cantilever",
     sketchText("frame", R"({"x": 0, "y": 0}, {"x": 4, "y": 0})", R"({"a": 0, "b": 1})",
                R"(, "supports": [{"joint": 0, "type": "fixed"}, {"joint": 1, "type": "roller"}],
                   "memberLoads": [{"member": 0, "w": -3, "direction": "y"}])"),
     Solution::Exact,
     {{"0", "15/2", "6"}, {"0", "9/2"}},
     {"0"},
     {{"-6", "0"}},
     {{"-6", "0"}},
     // Sagging 9wL²/128 at 5L/8 from the fixed end.
     {{"27/8", "5/2", "-6", "0"}}},
    // The first indeterminate beam of every textbook, its EA rigid as by default: w = 2 over
    // L = 6 gives wL/2 at each end, hogging wL²/12 at the ends, sagging wL²/24 at mid-span
    // (less in size than the ends'), and no axial force, the limit of equal stiff ends.
    {"fixed-ended beam",
     sketchText("frame", R"({"x": 0, "y": 0}, {"x": 6, "y": 0})", R"({"a": 0, "b": 1})",
                R"(, "supports": [{"joint": 0, "type": "fixed"}, {"joint": 1, "type": "fixed"}],
                   "memberLoads": [{"member": 0, "w": -2, "direction": "y"}])"),
     Solution::Exact,
     {{"0", "6", "6"}, {"0", "6", "-6"}},
     {"0"},
     {{"-6", "-6"}},
     {{"-6", "0"}},
     {{"3", "3", "-6", "0"}}},
    // Pinned at both ends, EA rigid: a moment M = 2 at one end is carried by vertical
    // reactions M / L, and the tie between the pins takes nothing.
    {"beam pinned at both ends",
     sketchText("frame", R"({"x": 0, "y": 0}, {"x": 4, "y": 0})", R"({"a": 0, "b": 1})",
                R"(, "supports": [{"joint": 0, "type": "pin"}, {"joint": 1, "type": "pin"}],
                   "loads": [{"joint": 1, "m": 2}])"),
     Solution::Exact,
     {{"0", "1/2"}, {"0", "-1/2"}},
     {"0"},
     {},
     {}},
    // Two equal spans L = 4 under w = 3: 3wL/8 at the ends, 10wL/8 in the middle, -wL²/8 over
    // it.
    {"two-span beam",
     sketchText("frame", R"({"x": 0, "y": 0}, {"x": 4, "y": 0}, {"x": 8, "y": 0})",
                R"({"a": 0, "b": 1}, {"a": 1, "b": 2})",
                R"(, "supports": [{"joint": 0, "type": "pin"}, {"joint": 1, "type": "roller"},
                   {"joint": 2, "type": "roller"}],
                   "memberLoads": [{"member": 0, "w": -3, "direction": "y"},
                                   {"member": 1, "w": -3, "direction": "y"}])"),
     Solution::Exact,
     {{"0", "9/2"}, {"0", "15"}, {"0", "9/2"}},
     {"0", "0"},
     {{"0", "-6"}, {"-6", "0"}},
     {{"-6", "4"}, {"-6", "0"}}},
    // P = 10 hung from three bars of one EA, the outer at cos θ = 4/5 from the vertical:
    // F = P / (1 + 2 cos³θ) in the middle one, F cos²θ in the others.
    {"three-bar truss",
     sketchText("truss",
                R"({"x": 0, "y": 0}, {"x": -3, "y": 4}, {"x": 0, "y": 4}, {"x": 3, "y": 4})",
                R"({"a": 0, "b": 1}, {"a": 0, "b": 2}, {"a": 0, "b": 3})",
                R"(, "supports": [{"joint": 1, "type": "pin"}, {"joint": 2, "type": "pin"},
                   {"joint": 3, "type": "pin"}], "loads": [{"joint": 0, "y": -10}])"),
     Solution::Exact,
     {{"-480/253", "640/253"}, {"0", "1250/253"}, {"480/253", "640/253"}},
     {"800/253", "1250/253", "800/253"},
     {},
     {}},
    // Two bars in a line between walls, pulled along it at their joint: each takes its share
    // by its stiffness EA / L (1/2 and 2/3); the joint could still move across the line.
    {"two-bar truss",
     sketchText("truss", R"({"x": 0, "y": 0}, {"x": 2, "y": 0}, {"x": 5, "y": 0})",
                R"({"a": 0, "b": 1}, {"a": 1, "b": 2})",
                R"(, "supports": [{"joint": 0, "type": "pin"}, {"joint": 2, "type": "pin"}],
                   "loads": [{"joint": 1, "x": 10}], "stiffness": [{"member": 1, "EA": 2}])"),
     Solution::Unstable,
     {{"-30/7", "0"}, {"-40/7", "0"}},
     {"30/7", "-40/7"},
     {},
     {}},
};

class LoadedTextbookTest : public testing::TestWithParam<Textbook> {};

TEST_P(LoadedTextbookTest, GivesThePublishedAnswers)
{
    const Textbook &problem = GetParam();
    const Statics statics = solved(readSketch(problem.file));
    ASSERT_EQ(statics.solution, problem.solution);
    EXPECT_TRUE(statics.exact);
    ASSERT_EQ(statics.reactions.size(), problem.reactions.size());
    for (std::size_t i = 0; i < problem.reactions.size(); ++i) {
        const Reaction &r = statics.reactions[i];
        EXPECT_EQ(exactText(r.x), problem.reactions[i][0]) << "support " << i;
        EXPECT_EQ(exactText(r.y), problem.reactions[i][1]) << "support " << i;
        if (problem.reactions[i].size() > 2) {
            ASSERT_TRUE(r.m);
            EXPECT_EQ(exactText(*r.m), problem.reactions[i][2]) << "support " << i;
        }
    }
    ASSERT_EQ(statics.forces.size(), problem.axial.size());
    for (std::size_t i = 0; i < problem.axial.size(); ++i)
        EXPECT_EQ(exactText(statics.forces[i].axial), problem.axial[i]) << "member " << i;
    for (std::size_t i = 0; i < problem.moments.size(); ++i) {
        ASSERT_TRUE(statics.forces[i].moment);
        EXPECT_EQ(exactText((*statics.forces[i].moment)[0]), problem.moments[i][0]) << i;
        EXPECT_EQ(exactText((*statics.forces[i].moment)[1]), problem.moments[i][1]) << i;
    }
    for (std::size_t i = 0; i < problem.peaks.size(); ++i) {
        ASSERT_TRUE(statics.forces[i].maxMoment) << i;
        EXPECT_EQ(exactText(statics.forces[i].maxMoment->value), problem.peaks[i][0]) << i;
        EXPECT_EQ(exactText(statics.forces[i].maxMoment->at), problem.peaks[i][1]) << i;
    }
    for (std::size_t i = 0; i < problem.ways.size(); ++i) {
        const MemberForces &f = statics.forces[i];
        for (const auto &[peak, k] : {std::pair(&f.sagging, 0), std::pair(&f.hogging, 2)}) {
            ASSERT_EQ(bool(*peak), !problem.ways[i][std::size_t(k)].empty()) << i << " " << k;
            if (*peak) {
                EXPECT_EQ(exactText((*peak)->value), problem.ways[i][std::size_t(k)]) << i;
                EXPECT_EQ(exactText((*peak)->at), problem.ways[i][std::size_t(k) + 1]) << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Statics, LoadedTextbookTest, testing::ValuesIn(textbook), test::byRowName);

// A beam on three rollers that all point up can slide sideways: a sideways load moves it, a
// vertical one does not.
TEST(StaticsTest, ALoadOnAMechanismIsNamedNotSolved)
{
    const std::string beam = R"({"x": 0, "y": 0}, {"x": 2, "y": 0}, {"x": 4, "y": 0})";
    const std::string members = R"({"a": 0, "b": 1}, {"a": 1, "b": 2})";
    const std::string rollers = R"(, "supports": [{"joint": 0, "type": "roller"},
        {"joint": 1, "type": "roller"}, {"joint": 2, "type": "roller"}])";
    const Statics sideways = solved(readSketch(
        sketchText("frame", beam, members, rollers + R"(, "loads": [{"joint": 1, "x": 5}])")));
    EXPECT_EQ(sideways.solution, Solution::None);
    EXPECT_EQ(sideways.movedBy, 0u);
    EXPECT_TRUE(sideways.forces.empty());

    const Statics down = solved(readSketch(
        sketchText("frame", beam, members, rollers + R"(, "loads": [{"joint": 0, "y": -6}])")));
    ASSERT_EQ(down.solution, Solution::Unstable);
    EXPECT_EQ(exactText(down.reactions[0].y), "6");
    EXPECT_EQ(exactText(down.reactions[1].y), "0");

    // A moment on the joint that a hinge frees moves the two sides against each other.
    const Statics turned = solved(readSketch(
        sketchText("frame", beam, members,
                   R"(, "supports": [{"joint": 0, "type": "pin"}, {"joint": 2, "type": "roller"}],
            "hinges": [1], "loads": [{"joint": 1, "m": 1}])")));
    EXPECT_EQ(turned.solution, Solution::None);
}

// A tie with EA rigid closes a state of self-stress that does no work: the forces are the limit
// of a stiff tie's, and a stiffness given gives the same reactions; on an inclined beam, √2
// long, they are still exact.
TEST(StaticsTest, ARigidTieIsTheLimitOfAStiffOne)
{
    const std::string text =
        sketchText("frame", R"({"x": 0, "y": 0}, {"x": 4, "y": 0})", R"({"a": 0, "b": 1})",
                   R"(, "supports": [{"joint": 0, "type": "pin"}, {"joint": 1, "type": "pin"}],
            "loads": [{"joint": 1, "m": 2}])");
    std::string given = text;
    given.insert(given.size() - 1, R"(, "stiffness": [{"member": 0, "EA": 1000}])");
    const Statics withEA = solved(readSketch(given));
    ASSERT_EQ(withEA.solution, Solution::Exact);
    EXPECT_EQ(exactText(withEA.reactions[1].y), "-1/2"); // M / L with L = 4
    EXPECT_EQ(exactText(withEA.forces[0].axial), "0");

    // Inclined, √2 long, fixed at (0, 0) and pinned at (1, 1) where 1 kN hangs: the pin takes
    // it all, and the member, its axis rigid, nothing, exactly though the length is irrational.
    const Statics inclined = solved(readSketch(
        sketchText("frame", R"({"x": 0, "y": 0}, {"x": 1, "y": 1})", R"({"a": 0, "b": 1})",
                   R"(, "supports": [{"joint": 0, "type": "fixed"}, {"joint": 1, "type": "pin"}],
            "loads": [{"joint": 1, "y": -1}])")));
    ASSERT_EQ(inclined.solution, Solution::Exact);
    ASSERT_EQ(inclined.reactions.size(), 2u);
    EXPECT_EQ(exactText(inclined.reactions[1].y), "1");
    for (const Amount &zero :
         {inclined.reactions[0].x, inclined.reactions[0].y, *inclined.reactions[0].m,
          inclined.reactions[1].x, inclined.forces[0].axial})
        EXPECT_EQ(exactText(zero), "0");
}

// Indeterminate frames on members of irrational length whose forces are rational, or rational
// multiples of a length, or sums of such, are exact, as the textbook gives them; where the
// lengths take more roots than three, approximate. A propped cantilever from (0, 0) to (1, 1), √2
// long, under a moment M at its roller: the fixed end takes M/2 (the carry-over factor), the roller
// 3M/2 over the span across the roller's normal.
TEST(StaticsTest, RationalAnswersOnIrrationalLengthsAreExact)
{
    const struct {
        const char *name, *joints, *members, *supports, *loads;
        Solution solution;
        double up; // the reactions' vertical sum: the load's, turned
        const char *fixedY, *fixedM, *rollerY;
    } cases[] = {
        {"propped cantilever under a moment", R"({"x": 0, "y": 0}, {"x": 1, "y": 1})",
         R"({"a": 0, "b": 1})", R"({"joint": 0, "type": "fixed"}, {"joint": 1, "type": "roller"})",
         R"({"joint": 1, "m": 2})", Solution::Exact, 0, "3", "1", "-3"},
        // Two spans, √2 and √8 = 2√2 long, a straight inclined beam: one root, exact; the
        // middle support's share of a moment at the far end is that of a horizontal beam of
        // spans 1 and 2 (the lengths along it scale alike).
        {"two inclined spans of one root",
         R"({"x": 0, "y": 0}, {"x": 1, "y": 1}, {"x": 3, "y": 3})",
         R"({"a": 0, "b": 1}, {"a": 1, "b": 2})",
         R"({"joint": 0, "type": "pin"}, {"joint": 1, "type": "roller"},
            {"joint": 2, "type": "roller"})",
         R"({"joint": 2, "m": 1})", Solution::Exact, 0, nullptr, nullptr, nullptr},
        // Spans √2 and √5 long: sums of their roots, exact.
        {"spans of two roots", R"({"x": 0, "y": 0}, {"x": 1, "y": 1}, {"x": 3, "y": 2})",
         R"({"a": 0, "b": 1}, {"a": 1, "b": 2})",
         R"({"joint": 0, "type": "fixed"}, {"joint": 2, "type": "roller"})",
         R"({"joint": 1, "y": -1})", Solution::Exact, 1, nullptr, nullptr, nullptr},
        // Spans √2, √5, √13 and √17 long: more roots than are worth their field, approximate.
        {"spans of four roots",
         R"({"x": 0, "y": 0}, {"x": 1, "y": 1}, {"x": 3, "y": 2}, {"x": 6, "y": 4},
            {"x": 10, "y": 5})",
         R"({"a": 0, "b": 1}, {"a": 1, "b": 2}, {"a": 2, "b": 3}, {"a": 3, "b": 4})",
         R"({"joint": 0, "type": "fixed"}, {"joint": 4, "type": "roller"})",
         R"({"joint": 2, "y": -1})", Solution::Approximate, 1, nullptr, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Statics out = solved(readSketch(sketchText(
            "frame", c.joints, c.members,
            std::string(R"(, "supports": [)") + c.supports + R"(], "loads": [)" + c.loads + "]")));
        ASSERT_EQ(out.solution, c.solution);
        EXPECT_EQ(out.exact, c.solution == Solution::Exact);
        // Whatever the route, the reactions balance the load.
        double y = 0;
        for (const Reaction &r : out.reactions)
            y += r.y.value();
        EXPECT_NEAR(y, c.up, 1e-12);
        // Across a roller's normal the reaction is zero exactly, on either route.
        ASSERT_TRUE(out.reactions.back().x.exact());
        EXPECT_EQ(exactText(out.reactions.back().x), "0");
        if (c.fixedY) {
            EXPECT_EQ(exactText(out.reactions[0].y), c.fixedY);
            EXPECT_EQ(exactText(*out.reactions[0].m), c.fixedM);
            EXPECT_EQ(exactText(out.reactions[1].y), c.rollerY);
        }
    }
}

// A square panel braced both ways, on a pin and a roller, pulled sideways at a top corner: the
// reactions are rational (the whole panel's balance fixes them: 1 kN over a 1 m span, 1 m
// high), the bars' forces sums of a rational and a multiple of √2, exact all the same, and
// written with the rational part first; joint 2 balances the load along x exactly.
TEST(StaticsTest, SumsOfRootsAreExact)
{
    const Statics out = solved(readSketch(sketchText(
        "truss", R"({"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1}, {"x": 0, "y": 1})",
        R"({"a": 0, "b": 1}, {"a": 1, "b": 2}, {"a": 2, "b": 3}, {"a": 3, "b": 0},
           {"a": 0, "b": 2}, {"a": 1, "b": 3})",
        R"(, "supports": [{"joint": 0, "type": "pin"}, {"joint": 1, "type": "roller"}],
            "loads": [{"joint": 2, "x": 1}])")));
    ASSERT_EQ(out.solution, Solution::Exact);
    EXPECT_TRUE(out.exact);
    ASSERT_EQ(out.reactions.size(), 2u);
    const Amount *reactions[] = {&out.reactions[0].x, &out.reactions[0].y, &out.reactions[1].x,
                                 &out.reactions[1].y};
    const char *expected[] = {"-1", "-1", "0", "1"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(exactText(*reactions[i]), expected[i]);
    const Amount &top = out.forces[2].axial, &diagonal = out.forces[4].axial;
    ASSERT_TRUE(top.sum() && diagonal.sum());
    const Surd balance = *top.sum() + *diagonal.sum() * Surd::root(mpq_class(1, 2), 2);
    EXPECT_EQ(balance, Surd(mpq_class(1)));
    EXPECT_EQ(exactText(top).substr(0, 4), "3/4-");
    EXPECT_NEAR(top.value() + diagonal.value() / std::sqrt(2.0), 1.0, 1e-15);
}

// A joint of no member and no support is a mechanism of its own, which a load elsewhere does
// not move, and so is a bar hanging free from the loaded joint: the forces are those of the
// sketch without them, the free bar's none, found as quickly (the route in floating point, a
// joint held by bars of four roots, is the one they once sent astray).
TEST(StaticsTest, MechanismsTheLoadLeavesStillAreSetAside)
{
    const auto fan = [](const char *stray, const char *bar = "") {
        return readSketch(sketchText(
            "truss",
            std::string(R"({"x": 0, "y": 0}, {"x": 1, "y": 1}, {"x": 2, "y": 1}, {"x": 3, "y": 2},
                           {"x": 4, "y": 1}, {"x": 0, "y": 2})") +
                stray,
            std::string(R"({"a": 0, "b": 1}, {"a": 0, "b": 2}, {"a": 0, "b": 3}, {"a": 0, "b": 4},
               {"a": 0, "b": 5})") +
                bar,
            R"(, "supports": [{"joint": 1, "type": "pin"}, {"joint": 2, "type": "pin"},
                {"joint": 3, "type": "pin"}, {"joint": 4, "type": "pin"},
                {"joint": 5, "type": "pin"}], "loads": [{"joint": 0, "x": 1, "y": -2}])"));
    };
    const Statics alone = solved(fan("")), beside = solved(fan(R"(, {"x": 7, "y": 7})"));
    ASSERT_EQ(alone.solution, Solution::Approximate);
    ASSERT_EQ(beside.solution, Solution::Unstable);
    ASSERT_EQ(beside.forces.size(), alone.forces.size());
    for (std::size_t i = 0; i < alone.forces.size(); ++i)
        EXPECT_DOUBLE_EQ(beside.forces[i].axial.value(), alone.forces[i].axial.value()) << i;
    const Statics hanging = solved(fan(R"(, {"x": -2, "y": -3})", R"(, {"a": 0, "b": 6})"));
    ASSERT_EQ(hanging.solution, Solution::Unstable);
    ASSERT_EQ(hanging.forces.size(), alone.forces.size() + 1);
    for (std::size_t i = 0; i < alone.forces.size(); ++i)
        EXPECT_NEAR(hanging.forces[i].axial.value(), alone.forces[i].axial.value(), 1e-12) << i;
    // The free bar's joint balance alone proves it carries nothing: an exact zero.
    ASSERT_TRUE(hanging.forces.back().axial.exact());
    EXPECT_EQ(exactText(hanging.forces.back().axial), "0");
}

// A truss on pins, for a check of its forces by a solver of its own.
struct PinnedTruss {
    const char *name;
    std::vector<std::array<long, 2>> joints;
    std::vector<std::array<std::size_t, 2>> bars;
    std::vector<std::size_t> pins;
    std::vector<long> EA;     // each bar's
    std::array<long, 3> load; // joint, x, y
};

std::string fileOf(const PinnedTruss &t)
{
    std::string joints, bars, rest = R"(, "supports": [)";
    for (const auto &[x, y] : t.joints)
        joints += (joints.empty() ? "" : ", ") + std::string(R"({"x": )") + std::to_string(x) +
                  R"(, "y": )" + std::to_string(y) + "}";
    for (const auto &[a, b] : t.bars)
        bars += (bars.empty() ? "" : ", ") + std::string(R"({"a": )") + std::to_string(a) +
                R"(, "b": )" + std::to_string(b) + "}";
    for (std::size_t i = 0; i < t.pins.size(); ++i)
        rest += (i ? ", " : "") + std::string(R"({"joint": )") + std::to_string(t.pins[i]) +
                R"(, "type": "pin"})";
    rest += R"(], "loads": [{"joint": )" + std::to_string(t.load[0]) + R"(, "x": )" +
            std::to_string(t.load[1]) + R"(, "y": )" + std::to_string(t.load[2]) +
            R"(}], "stiffness": [)";
    for (std::size_t i = 0; i < t.EA.size(); ++i)
        rest += (i ? ", " : "") + std::string(R"({"member": )") + std::to_string(i) +
                R"(, "EA": )" + std::to_string(t.EA[i]) + "}";
    return sketchText("truss", joints, bars, rest + "]");
}

// The bars' forces by the stiffness method in 256-bit floating point: K u = f over the free
// joints' freedoms, then N = EA / L · e · (u_b - u_a).
std::vector<mpf_class> stiffnessForces(const PinnedTruss &t)
{
    constexpr mp_bitcnt_t bits = 256;
    std::vector<long> place(t.joints.size(), -1);
    long free = 0;
    for (std::size_t j = 0; j < t.joints.size(); ++j) {
        if (std::find(t.pins.begin(), t.pins.end(), j) == t.pins.end())
            place[j] = free++;
    }
    const std::size_t n = std::size_t(2 * free);
    std::vector<std::vector<mpf_class>> K(n, std::vector<mpf_class>(n + 1, mpf_class(0, bits)));
    K[std::size_t(2 * place[std::size_t(t.load[0])])][n] = t.load[1];
    K[std::size_t(2 * place[std::size_t(t.load[0])] + 1)][n] = t.load[2];
    struct Bar {
        mpf_class c, s, k;
    };
    std::vector<Bar> bars;
    for (std::size_t i = 0; i < t.bars.size(); ++i) {
        const auto [a, b] = t.bars[i];
        const mpf_class dx(t.joints[b][0] - t.joints[a][0], bits),
            dy(t.joints[b][1] - t.joints[a][1], bits);
        mpf_class L(dx * dx + dy * dy, bits);
        mpf_sqrt(L.get_mpf_t(), L.get_mpf_t());
        Bar bar{mpf_class(dx / L, bits), mpf_class(dy / L, bits), mpf_class(t.EA[i] / L, bits)};
        const std::pair<long, mpf_class> ends[4] = {{place[a] < 0 ? -1 : 2 * place[a], -bar.c},
                                                    {place[a] < 0 ? -1 : 2 * place[a] + 1, -bar.s},
                                                    {place[b] < 0 ? -1 : 2 * place[b], bar.c},
                                                    {place[b] < 0 ? -1 : 2 * place[b] + 1, bar.s}};
        for (const auto &[r, vr] : ends) {
            for (const auto &[c, vc] : ends) {
                if (r >= 0 && c >= 0)
                    K[std::size_t(r)][std::size_t(c)] += bar.k * vr * vc;
            }
        }
        bars.push_back(bar);
    }
    // Gaussian elimination within the band, K being positive definite: no pivots to choose.
    std::size_t band = 0;
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t c = 0; c < n; ++c) {
            if (K[r][c] != 0)
                band = std::max(band, r > c ? r - c : c - r);
        }
    }
    for (std::size_t c = 0; c < n; ++c) {
        for (std::size_t r = c + 1; r <= std::min(n - 1, c + band); ++r) {
            if (K[r][c] == 0)
                continue;
            const mpf_class f(K[r][c] / K[c][c], bits);
            for (std::size_t k = c; k <= std::min(n - 1, c + band); ++k)
                K[r][k] -= f * K[c][k];
            K[r][n] -= f * K[c][n];
        }
    }
    std::vector<mpf_class> x(n, mpf_class(0, bits));
    for (std::size_t c = n; c-- > 0;) {
        mpf_class sum(K[c][n], bits);
        for (std::size_t k = c + 1; k <= std::min(n - 1, c + band); ++k)
            sum -= K[c][k] * x[k];
        x[c] = sum / K[c][c];
    }
    const auto u = [&](std::size_t joint, int axis) {
        return place[joint] < 0 ? mpf_class(0, bits) : x[std::size_t(2 * place[joint] + axis)];
    };
    std::vector<mpf_class> out;
    for (std::size_t i = 0; i < t.bars.size(); ++i) {
        const auto [a, b] = t.bars[i];
        out.emplace_back(
            bars[i].k * (bars[i].c * (u(b, 0) - u(a, 0)) + bars[i].s * (u(b, 1) - u(a, 1))), bits);
    }
    return out;
}

// Stiffnesses far apart and a far joint, on bars of four roots or more (the route in floating
// point): every digit shown is right against a solver of 256 bits, twelve of them (the residuals
// in long double reach them even at EA 1e18 among 1), and a force within its bound of zero is
// written 0.
TEST(StaticsTest, ApproximateValuesShowOnlyTheirCertainDigits)
{
    const std::vector<std::array<long, 2>> fan = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 1}, {0, 2}};
    const std::vector<std::array<std::size_t, 2>> spokes = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}};
    const std::vector<std::size_t> rim = {1, 2, 3, 4, 5};
    const PinnedTruss cases[] = {
        {"four roots", fan, spokes, rim, {1, 1, 1, 1, 1}, {0, 1, -2}},
        {"EA 1e6 among 1", fan, spokes, rim, {1, 1'000'000, 1, 1, 1}, {0, 1, -2}},
        {"EA 1e12 among 1", fan, spokes, rim, {1, 1'000'000'000'000, 1, 1, 1}, {0, 1, -2}},
        {"EA 1e18 among 1", fan, spokes, rim, {1, 1'000'000'000'000'000'000, 1, 1, 1}, {0, 1, -2}},
        {"a far joint",
         {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {1000, 1}, {-1, 3}},
         spokes,
         rim,
         {3, 1, 2, 1, 5},
         {0, -4, 7}},
    };
    // A lattice past the size of a whole inverse, proven through its stiffness's smallest
    // eigenvalue: one bound of the norm for every displacement, so that each force is given to
    // within the same size, nine places here, the small ones in fewer digits.
    PinnedTruss lattice{"a lattice of 289 joints", {}, {}, {0, 16}, {}, {152, 1, -3}};
    for (long j = 0; j < 17; ++j) {
        for (long i = 0; i < 17; ++i) {
            lattice.joints.push_back({2 * i + j % 2, 3 * j});
            const std::size_t at = std::size_t(17 * j + i);
            if (i + 1 < 17)
                lattice.bars.push_back({at, at + 1});
            if (j + 1 < 17) {
                lattice.bars.push_back({at, at + 17});
                if (i + 1 < 17)
                    lattice.bars.push_back({at, at + 18});
                if (i > 0)
                    lattice.bars.push_back({at, at + 16});
            }
        }
    }
    lattice.EA.assign(lattice.bars.size(), 1);
    const auto digitsOf = [](const std::string &text) {
        std::string digits;
        for (const char c : text) {
            if (std::isdigit(c) && (c != '0' || !digits.empty()))
                digits += c;
        }
        return digits.size();
    };
    // The digits shown at least, significant or after the point.
    const auto check = [&](const PinnedTruss &t, std::size_t digits, long decimals) {
        SCOPED_TRACE(t.name);
        const Statics s = solved(readSketch(fileOf(t)));
        ASSERT_EQ(s.solution, Solution::Approximate);
        ASSERT_EQ(s.forces.size(), t.bars.size());
        const std::vector<mpf_class> truth = stiffnessForces(t);
        for (std::size_t i = 0; i < truth.size(); ++i) {
            const std::string text = decimalText(s.forces[i].axial);
            SCOPED_TRACE(text);
            if (text == "0") {
                EXPECT_LT(abs(truth[i]), 1e-9);
                continue;
            }
            const std::size_t point = text.find('.');
            const long places = point == std::string::npos ? 0 : long(text.size() - point - 1);
            mpf_class half(5, 256);
            mpf_div_ui(half.get_mpf_t(), half.get_mpf_t(), 10);
            for (long k = 0; k < places; ++k)
                half /= 10;
            EXPECT_LE(abs(mpf_class(text, 256) - truth[i]), half);
            EXPECT_TRUE(digitsOf(text) >= digits || places >= decimals);
            EXPECT_LE(digitsOf(text), 12u);
        }
    };
    for (const PinnedTruss &t : cases)
        check(t, 12, 99);
    check(lattice, 12, 9);
    // The spoke along the y axis leaves its pin no horizontal reaction.
    const Statics s = solved(readSketch(fileOf(cases[0])));
    EXPECT_EQ(decimalText(s.reactions[4].x), "0");
    EXPECT_TRUE(s.reactions[4].x.zero());
}

// Twelve loads of -1/p, p 30-digit primes, on the joint (0, 3) of a 3-4-5 triangle: exact, as
// the method of joints gives them (P, 3P/4 and -5P/4 for their sum P), though the loads' common
// denominator passes a double's range; held at both feet, the reactions still balance P.
TEST(StaticsTest, LoadsOfLongDenominatorsAreSolvedExactly)
{
    const char *const primes[] = {
        "100000000000000000000000000319", "100000000000000000000000000379",
        "100000000000000000000000000459", "100000000000000000000000000481",
        "100000000000000000000000000577", "100000000000000000000000000631",
        "100000000000000000000000000649", "100000000000000000000000000741",
        "100000000000000000000000000753", "100000000000000000000000000829",
        "100000000000000000000000000847", "100000000000000000000000000853"};
    std::string loads;
    mpq_class P = 0;
    for (const char *p : primes) {
        loads += std::string(loads.empty() ? "" : ", ") + R"({"joint": 2, "x": "-1/)" + p + R"("})";
        P -= mpq_class(mpz_class(1), mpz_class(p));
    }
    const auto triangle = [&](const char *supports) {
        return readSketch(sketchText(
            "truss", R"({"x": 0, "y": 0}, {"x": 4, "y": 0}, {"x": 0, "y": 3})",
            R"({"a": 0, "b": 1}, {"a": 0, "b": 2}, {"a": 1, "b": 2})",
            std::string(", \"supports\": ") + supports + ", \"loads\": [" + loads + "]"));
    };
    const Statics held =
        solved(triangle(R"([{"joint": 0, "type": "pin"}, {"joint": 1, "type": "roller"}])"));
    ASSERT_EQ(held.solution, Solution::Exact);
    ASSERT_EQ(held.forces.size(), 3u);
    EXPECT_EQ(held.forces[0].axial.rational(), P);
    EXPECT_EQ(held.forces[1].axial.rational(), P * 3 / 4);
    EXPECT_EQ(held.forces[2].axial.rational(), -P * 5 / 4);
    const Statics pinned =
        solved(triangle(R"([{"joint": 0, "type": "pin"}, {"joint": 1, "type": "pin"}])"));
    ASSERT_EQ(pinned.solution, Solution::Exact);
    EXPECT_EQ(pinned.reactions[0].x.rational() + pinned.reactions[1].x.rational() + P, 0);
}

// Loads on one joint are drawn as their sum, which is what the forces carry: −10 down and
// (2, −5) on joint 1 are 2 + 1/3 right and 15 down; a joint's one load stays as written. Past a
// few hundred bits the sum goes on in floating point: many loads of distinct denominators
// take no longer than many whole ones.
TEST(StaticsTest, LoadsOnOneJointAddUp)
{
    const Sketch sketch = readSketch(
        sketchText("truss", R"({"x": 0, "y": 0}, {"x": 4, "y": 0}, {"x": 2, "y": 3})", "",
                   R"(, "loads": [{"joint": 1, "y": -10}, {"joint": 2, "x": "1.50"},)"
                   R"( {"joint": 1, "x": 2, "y": "-5"}, {"joint": 1, "x": "1/3"}])"));
    const std::vector<JointLoad> loads = loadsByJoint(sketch);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].joint, 1u);
    EXPECT_EQ(exactText(*loads[0].x), "7/3");
    EXPECT_EQ(exactText(*loads[0].y), "-15");
    EXPECT_FALSE(loads[0].m);
    EXPECT_EQ(loads[0].written, (std::array<const Number *, 3>{}));
    EXPECT_EQ(loads[1].joint, 2u);
    ASSERT_TRUE(loads[1].written[0]);
    EXPECT_EQ(loads[1].written[0]->text, "1.50");

    Sketch many = sketch;
    many.loads.clear();
    double sum = 0;
    for (int d = 2; d < 20'002; ++d) {
        many.loads.push_back(
            {0, std::nullopt, Number{"-1/" + std::to_string(d), true}, std::nullopt});
        sum -= 1.0 / d;
    }
    const std::vector<JointLoad> summed = loadsByJoint(many);
    ASSERT_EQ(summed.size(), 1u);
    EXPECT_FALSE(summed[0].y->exact());
    EXPECT_NEAR(summed[0].y->value(), sum, 1e-9);
}

TEST(StaticsTest, AmountsAreWrittenExactlyOrToTwelveDigits)
{
    const struct {
        Amount amount;
        std::string exact, decimal;
    } cases[] = {
        {Amount::exactly(mpq_class(-5, 3), 2), "-5\u221A2/3", "-2.35702260396"},
        {Amount::exactly(mpq_class(1, 2), 3), "\u221A3/2", "0.866025403784"},
        {Amount::exactly(mpq_class(-1), 5), "-\u221A5", "-2.2360679775"},
        {Amount::exactly(mpq_class(0), 7), "0", "0"},
        {Amount::exactly(mpq_class(24995, 2)), "24995/2", "12497.5"},
        {Amount::exactly(mpq_class("-123456789012345678901/7")), "-123456789012345678901/7",
         "-17636684144600000000"},
        {Amount::approximately(-1234567.891234567), "", "-1234567.89123"},
        {Amount::approximately(1e-13), "", "0.0000000000001"},
        {Amount::approximately(123456789012.4), "", "123456789012"},
        {Amount::approximately(-999999999999.7), "", "-1000000000000"},
        {Amount::approximately(0.5), "", "0.5"},
        // The largest and smallest doubles, written out in full.
        {Amount::approximately(1.7976931348623157e308), "", "179769313486" + std::string(297, '0')},
        {Amount::approximately(-4.9406564584124654e-324), "",
         "-0." + std::string(323, '0') + "494065645841"},
        // Of a proven bound: the digits every value within it shares, trailing zeros kept, and
        // zero where the bound reaches it.
        {Amount::approximately(-3.0000000000001, 1e-12), "", "-3.00000000000"},
        {Amount::approximately(-9.9999999999999, 1e-12), "", "-10.0000000000"},
        {Amount::approximately(0.12345678901234, 5e-4), "", "0.12"},
        {Amount::approximately(1234567.891, 2), "", "1234570"},
        {Amount::approximately(2e-13, 1e-12), "", "0"},
        {Amount::approximately(-1.048e-31, 1e-20), "", "0"},
        {Amount::approximately(1.048e-31, 1e-40), "", "0.000000000000000000000000000000104800000"},
    };
    for (const auto &c : cases) {
        char text[amountTextChars];
        const char *end = writeAmountText(text, c.amount);
        if (c.amount.exact()) {
            EXPECT_EQ(exactText(c.amount), c.exact);
            // Written in place as well, but for a rational past 64 bits.
            if (c.amount.fraction())
                EXPECT_EQ(std::string(static_cast<const char *>(text), end), c.exact);
            else
                EXPECT_EQ(end, nullptr);
        } else {
            EXPECT_EQ(std::string(static_cast<const char *>(text), end), c.decimal);
        }
        EXPECT_EQ(decimalText(c.amount), c.decimal);
    }
}

// The drawing's short decimals: at most four significant digits, of an approximate amount only
// those its bound proves.
TEST(StaticsTest, ShortDecimalsAreCertainToo)
{
    EXPECT_EQ(decimalText(Amount::approximately(-18.7512345, 1e-9), 4), "-18.75");
    EXPECT_EQ(decimalText(Amount::approximately(-18.7512345, 0.02), 4), "-19");
    EXPECT_EQ(decimalText(Amount::approximately(0.000123456, 1e-15), 4), "0.0001235");
    EXPECT_EQ(decimalText(Amount::approximately(3e-7, 1e-6), 4), "0");
    EXPECT_EQ(decimalText(Amount::exactly(mpq_class(1, 3)), 4), "0.3333");
}

// Twelve digits rounded to nearest against the C library's own rounding ("%.11e"), read back
// as numbers: random doubles of every size, the doubles nearest to halfway between two
// twelve-digit numbers and their neighbours, and subnormals.
TEST(StaticsTest, TwelveDigitsAreRoundedAsTheBinaryValueIs)
{
    std::mt19937_64 random(12);
    const auto check = [](double v) {
        char reference[40];
        std::snprintf(reference, sizeof reference, "%.11e", v);
        const std::string text = decimalText(Amount::approximately(v));
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(reference, nullptr))
            << text << " for " << reference;
    };
    for (int i = 0; i < 200'000; ++i) {
        // A random sign and fraction under an exponent of a normal double.
        const double v = std::bit_cast<double>((random() & ~(std::uint64_t(0x7FF) << 52)) |
                                               (std::uint64_t(random() % 2046 + 1) << 52));
        check(v);
    }
    for (int i = 0; i < 50'000; ++i) {
        const std::uint64_t twelve = 100'000'000'000 + random() % 900'000'000'000;
        const int exponent = int(random() % 590) - 300;
        const double halfway = std::strtod(
            (std::to_string(twelve) + "5e" + std::to_string(exponent)).c_str(), nullptr);
        for (const double v :
             {halfway, std::nextafter(halfway, 0.0), std::nextafter(halfway, 1e308)})
            check(v);
    }
    for (const double v : {4.9406564584124654e-324, 1e-310, 2.2250738585072009e-308})
        check(v);
}

// A random truss (even rounds) or frame of a few joints on a small grid, two supports and a
// load on its last joint (a member load too on a frame's first member).
Sketch randomLoaded(std::mt19937 &random, int round)
{
    Sketch sketch;
    const bool frame = round % 2 == 1;
    sketch.kind = frame ? StructureKind::Frame : StructureKind::Truss;
    const int joints = 3 + int(random() % 5);
    test::randomShape(random, sketch, joints, 7, 5);
    const auto type = [&] {
        const int t = int(random() % (frame ? 3 : 2));
        return SupportType(t);
    };
    sketch.supports.push_back({0, type()});
    sketch.supports.push_back({1, type(), int(random() % 3) - 1, 1});
    sketch.loads.push_back({std::size_t(joints - 1), wholeNumber(int(random() % 11) - 5),
                            wholeNumber(int(random() % 11) - 5),
                            frame ? std::optional(Number{"3/2", true}) : std::nullopt});
    if (frame && !sketch.members.empty())
        sketch.memberLoads.push_back({0, wholeNumber(-2), LoadDirection::Normal});
    validate(sketch);
    return sketch;
}

// Random trusses and frames under random loads: whatever the solution says, the forces it
// gives balance every joint and every member exactly (or, approximate, to twelve digits).
TEST(StaticsTest, EverySolutionIsInEquilibrium)
{
    std::mt19937 random(26);
    int solvedCount = 0;
    for (int round = 0; round < 300; ++round) {
        const Sketch sketch = randomLoaded(random, round);
        const bool frame = sketch.kind == StructureKind::Frame;
        const Statics statics = solved(sketch);
        if (statics.solution == Solution::None || statics.solution == Solution::NeedsStiffness)
            continue;
        ++solvedCount;
        // Each joint: its loads, its reaction and what each member end takes from it.
        const std::size_t width = frame ? 3 : 2;
        std::vector<double> balance(sketch.joints.size() * width, 0);
        std::vector<Surd> exact(sketch.joints.size() * width);
        const auto add = [&](std::size_t joint, std::size_t k, const Amount &a, int sign) {
            balance[joint * width + k] += sign * a.value();
            if (a.exact()) {
                const Surd value = a.sum() ? *a.sum() : Surd::root(a.rational(), a.root());
                exact[joint * width + k] += sign > 0 ? value : -value;
            }
        };
        for (const Load &load : sketch.loads) {
            add(load.joint, 0, Amount::exactly(valueOf(*load.x)), 1);
            add(load.joint, 1, Amount::exactly(valueOf(*load.y)), 1);
            if (load.m)
                add(load.joint, 2, Amount::exactly(valueOf(*load.m)), 1);
        }
        for (const Reaction &r : statics.reactions) {
            add(r.joint, 0, r.x, 1);
            add(r.joint, 1, r.y, 1);
            if (r.m)
                add(r.joint, 2, *r.m, 1);
        }
        for (const MemberForces &f : statics.forces) {
            const Member &m = sketch.members[f.member];
            add(m.a, 0, f.xa, -1);
            add(m.a, 1, f.ya, -1);
            add(m.b, 0, f.xb, -1);
            add(m.b, 1, f.yb, -1);
            if (frame) {
                // The end forces' moments about joint a come in at joint b's moment row too.
                add(m.a, 2, *f.ma, -1);
                add(m.b, 2, *f.mb, -1);
            }
        }
        for (std::size_t j = 0; j < sketch.joints.size(); ++j) {
            for (std::size_t k = 0; k < width; ++k) {
                EXPECT_NEAR(balance[j * width + k], 0, 1e-9) << "round " << round;
                if (statics.exact && !frame) {
                    EXPECT_TRUE(exact[j * width + k].terms().empty()) << "round " << round;
                }
            }
        }
    }
    EXPECT_GT(solvedCount, 50);
}

// Random sketches cut down to as many unknowns as equations: one elimination gives the analysis
// and the forces exactly where the matrix is nonsingular, and they are what the two steps
// apart give; a singular one (a mechanism and a state of self-stress) is left to them.
TEST(StaticsTest, ADeterminateSketchIsRankedBySolvingIt)
{
    std::mt19937 random(29);
    int determinate = 0, singular = 0;
    for (int round = 0; round < 400; ++round) {
        Sketch sketch = randomLoaded(random, round);
        EquilibriumMatrix eq = equilibriumMatrixOf(sketch);
        while (eq.matrix.columns.size() > eq.matrix.rows && sketch.members.size() > 1) {
            sketch.members.pop_back();
            eq = equilibriumMatrixOf(sketch);
        }
        if (eq.matrix.columns.size() != eq.matrix.rows)
            continue;
        const Analysis analysis = analyse(sketch, eq);
        const auto both = determinateStatics(sketch, eq);
        ASSERT_EQ(both.has_value(), analysis.selfStress == 0 && analysis.mechanisms == 0)
            << "round " << round;
        if (!both) {
            ++singular;
            continue;
        }
        ++determinate;
        EXPECT_EQ(both->first.rank, analysis.rank);
        EXPECT_EQ(both->first.selfStress, 0);
        EXPECT_EQ(both->first.mechanisms, 0);
        const Statics apart = staticsOf(sketch, eq, analysis);
        ASSERT_EQ(both->second.forces.size(), apart.forces.size());
        for (std::size_t i = 0; i < apart.forces.size(); ++i) {
            EXPECT_EQ(exactText(both->second.forces[i].axial), exactText(apart.forces[i].axial));
            EXPECT_EQ(exactText(both->second.forces[i].xa), exactText(apart.forces[i].xa));
        }
        for (std::size_t i = 0; i < apart.reactions.size(); ++i)
            EXPECT_EQ(exactText(both->second.reactions[i].y), exactText(apart.reactions[i].y));
    }
    EXPECT_GT(determinate, 20);
    EXPECT_GT(singular, 5);

    // A beam on three rollers: three unknowns a span and three rollers for nine equations,
    // yet it slides sideways.
    const Sketch rollers = readSketch(
        sketchText("frame", R"({"x": 0, "y": 0}, {"x": 2, "y": 0}, {"x": 4, "y": 0})",
                   R"({"a": 0, "b": 1}, {"a": 1, "b": 2})",
                   R"(, "supports": [{"joint": 0, "type": "roller"}, {"joint": 1, "type": "roller"},
           {"joint": 2, "type": "roller"}], "loads": [{"joint": 0, "y": -6}])"));
    EXPECT_FALSE(determinateStatics(rollers, equilibriumMatrixOf(rollers)));
}

} // namespace
} // namespace frames
