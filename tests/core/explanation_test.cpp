// SPDX-License-Identifier: GPL-3.0-or-later
#include "explanation.h"

#include "TestNames.h"
#include "TestSketches.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace frames {
namespace {

constexpr auto truss = StructureKind::Truss;
constexpr auto frame = StructureKind::Frame;

using test::sketchOf;

Explanation explained(const Sketch &sketch)
{
    const EquilibriumMatrix eq = equilibriumMatrixOf(sketch);
    return explanationOf(sketch, eq, analyse(sketch, eq), genericOf(sketch));
}

Addition memberBetween(std::size_t a, std::size_t b)
{
    return {true, {a, b}, {}};
}
Addition supportOf(Support s)
{
    return {false, {}, s};
}

// The verdicts side by side, with the mechanics that gives each: the cause of a difference,
// the mechanisms that move the whole drawing, and what the greedy search suggests.
struct Case {
    const char *name;
    Sketch sketch;
    std::int64_t genericS, genericK;
    bool arrangement, geometry;
    std::int64_t rigidBody;
    std::optional<std::vector<Addition>> stabilize;
    std::optional<std::vector<Release>> removable;
};

class ExplanationTest : public testing::TestWithParam<Case> {};

TEST_P(ExplanationTest, VerdictsCauseAndSuggestions)
{
    const Case &c = GetParam();
    validate(c.sketch);
    const Explanation e = explained(c.sketch);
    EXPECT_EQ(e.generic.selfStress, c.genericS);
    EXPECT_EQ(e.generic.mechanisms, c.genericK);
    EXPECT_EQ(e.arrangement, c.arrangement);
    EXPECT_EQ(e.geometry, c.geometry);
    EXPECT_EQ(e.rigidBody, c.rigidBody);
    EXPECT_EQ(e.stabilize, c.stabilize);
    EXPECT_EQ(e.removable, c.removable);
}

const std::vector<Joint> twoPanels{{0, 0}, {2, 0}, {4, 0}, {0, 2}, {2, 2}, {4, 2}};

INSTANTIATE_TEST_SUITE_P(
    Textbook, ExplanationTest,
    testing::Values(
        // The count and general position say it stands; three parallel reactions let it slide,
        // and turning one stops that.
        Case{"three parallel rollers",
             sketchOf(truss, {{0, 0}, {4, 0}, {2, 3}}, {{0, 1}, {1, 2}, {2, 0}},
                      {{0, SupportType::Roller, 0, 1},
                       {1, SupportType::Roller, 0, 1},
                       {2, SupportType::Roller, 0, 1}}),
             0, 0, false, true, 1, std::vector{supportOf({0, SupportType::Roller, 1, 0})},
             std::vector{Release{Release::What::Member, 0, std::nullopt}}},
        // A square panel without a diagonal folds wherever its joints are: the count says so.
        Case{"open square panel",
             sketchOf(truss, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}},
                      {{0, SupportType::Pin}, {1, SupportType::Roller, 0, 1}}),
             0, 1, false, false, 0, std::vector{memberBetween(0, 2)}, std::nullopt},
        // Enough members in all, in the wrong panels: one redundant, the other folds.
        Case{"two panels, both diagonals in one",
             sketchOf(truss, twoPanels,
                      {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {0, 3}, {1, 4}, {2, 5}, {0, 4}, {1, 3}},
                      {{0, SupportType::Pin}, {2, SupportType::Roller, 0, 1}}),
             1, 1, true, false, 0, std::vector{memberBetween(1, 5)},
             std::vector{Release{Release::What::Member, 0, std::nullopt}}},
        // Three hinges in a line: the middle one drops; fixing an end stops it, and a roller at
        // the other end frees the thrust.
        Case{
            "hinged beam on two pins",
            sketchOf(frame, {{0, 0}, {2, 0}, {4, 0}}, {{0, 1}, {1, 2}},
                     {{0, SupportType::Pin}, {2, SupportType::Pin}}, {1}),
            0, 0, false, true, 0, std::vector{supportOf({0, SupportType::Fixed})},
            std::vector{Release{Release::What::Support, 0, Support{0, SupportType::Roller, 0, 1}}}},
        // A frame joint with no member moves and turns alone: joined to the cantilever's tip.
        Case{"frame joint without a member",
             sketchOf(frame, {{0, 0}, {2, 0}, {5, 5}}, {{0, 1}}, {{0, SupportType::Fixed}}), 0, 3,
             false, false, 0, std::vector{memberBetween(1, 2)}, std::nullopt},
        // Nothing holds a lone bar: it slides both ways and turns.
        Case{"bar without supports", sketchOf(truss, {{0, 0}, {3, 0}}, {{0, 1}}, {}), 0, 3, false,
             false, 3,
             std::vector{supportOf({0, SupportType::Pin, 0, 1}),
                         supportOf({1, SupportType::Roller, 0, 1})},
             std::nullopt},
        // A joint alone has no turning to speak of: two motions, not three.
        Case{"truss joint alone", sketchOf(truss, {{1, 1}}, {}, {}), 0, 2, false, false, 2,
             std::vector{supportOf({0, SupportType::Pin, 0, 1})}, std::nullopt},
        // A fixed-ended beam: its supports weakened a step at a time, to a simple beam.
        Case{"beam fixed at both ends",
             sketchOf(frame, {{0, 0}, {4, 0}}, {{0, 1}},
                      {{0, SupportType::Fixed}, {1, SupportType::Fixed}}),
             3, 0, false, false, 0, std::nullopt,
             std::vector{Release{Release::What::Support, 0, Support{0, SupportType::Roller, 0, 1}},
                         Release{Release::What::Support, 1, Support{1, SupportType::Pin, 0, 1}}}}),
    [](const auto &info) { return test::rowName(info.param.name); });

// Where the supports' reaction lines are the cause, which they are: parallel, or meeting in one
// point about which the drawing turns; nothing where the supports hold it, or a fixed one is
// among them.
TEST(ExplanationTest, ParallelOrConcurrentReactionsAreNamed)
{
    const std::vector<Joint> triangle{{0, 0}, {4, 0}, {2, 3}};
    const std::vector<Member> bars{{0, 1}, {1, 2}, {2, 0}};
    const struct {
        const char *name;
        std::vector<Support> supports;
        std::optional<ReactionLines> lines;
    } cases[] = {
        {"three vertical rollers",
         {{0, SupportType::Roller, 0, 1},
          {1, SupportType::Roller, 0, 1},
          {2, SupportType::Roller, 0, 2}},
         ReactionLines{true, {0, 1, 2}, {}}},
        // (0, 0) along (1, 1), (4, 0) along (-1, 1) and (2, 3) along (0, 1) all pass (2, 2).
        {"three rollers meeting at (2, 2)",
         {{0, SupportType::Roller, 1, 1},
          {1, SupportType::Roller, -1, 1},
          {2, SupportType::Roller, 0, 1}},
         ReactionLines{false, {0, 1, 2}, {2, 2}}},
        // The roller's line, the x axis, passes the pin.
        {"a roller whose line passes the pin",
         {{0, SupportType::Pin}, {1, SupportType::Roller, 1, 0}},
         ReactionLines{false, {0, 1}, {0, 0}}},
        {"a pin and a roller that hold it",
         {{0, SupportType::Pin}, {1, SupportType::Roller, 0, 1}},
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Explanation e = explained(sketchOf(truss, triangle, bars, c.supports));
        ASSERT_EQ(e.reactionLines.has_value(), c.lines.has_value());
        if (!c.lines)
            continue;
        EXPECT_EQ(e.reactionLines->parallel, c.lines->parallel);
        EXPECT_EQ(e.reactionLines->joints, c.lines->joints);
        if (!c.lines->parallel) {
            EXPECT_EQ(e.reactionLines->point, c.lines->point);
        }
    }
}

// Where members in one line are the cause, which: two bars alone at a truss's joint, or two
// members at a frame's hinge; a rigid frame joint holds its line.
TEST(ExplanationTest, MembersInOneLineAreNamed)
{
    const std::vector<Joint> split{{0, 0}, {4, 0}, {2, 3}, {2, 0}};
    const Explanation truss4 = explained(sketchOf(truss, split, {{0, 3}, {3, 1}, {1, 2}, {2, 0}},
                                                  {{0, SupportType::Pin}, {1, SupportType::Pin}}));
    EXPECT_EQ(truss4.collinear, (std::vector<CollinearPair>{{3, 0, 1}}));
    const std::vector<Joint> beam{{0, 0}, {2, 0}, {4, 0}};
    const std::vector<Support> pins{{0, SupportType::Pin}, {2, SupportType::Pin}};
    EXPECT_EQ(explained(sketchOf(frame, beam, {{0, 1}, {1, 2}}, pins, {1})).collinear,
              (std::vector<CollinearPair>{{1, 0, 1}}));
    EXPECT_TRUE(explained(sketchOf(frame, beam, {{0, 1}, {1, 2}}, pins)).collinear.empty());
}

// A turn of a lone frame joint draws as no motion, so it comes after the mechanisms that move.
TEST(ExplanationTest, MechanismsThatMoveAJointComeFirst)
{
    const Sketch sketch =
        sketchOf(frame, {{0, 0}, {2, 0}, {5, 5}}, {{0, 1}}, {{0, SupportType::Fixed}});
    const EquilibriumMatrix eq = equilibriumMatrixOf(sketch);
    const auto mechanisms = mechanismsOf(eq);
    ASSERT_EQ(mechanisms.size(), 3u);
    const auto moves = [&](const std::vector<mpz_class> &m) {
        const std::size_t row = eq.jointRow[2];
        return m[row] != 0 || m[row + 1] != 0;
    };
    EXPECT_TRUE(moves(mechanisms[0]));
    EXPECT_TRUE(moves(mechanisms[1]));
    EXPECT_FALSE(moves(mechanisms[2]));
    EXPECT_NE(mechanisms[2][eq.jointRow[2] + 2], 0);
    // Drawn as the joint it turns.
    EXPECT_EQ(statesOf(sketch).turns, (std::vector<std::vector<std::size_t>>{{}, {}, {2}}));
}

// In the panel with both diagonals each of its six members could go alone; the other panel's
// members carry no self-stress.
TEST(ExplanationTest, RemovableMembersAreThoseOfTheRedundantPanel)
{
    const Sketch sketch = sketchOf(
        truss, twoPanels, {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {0, 3}, {1, 4}, {2, 5}, {0, 4}, {1, 3}},
        {{0, SupportType::Pin}, {2, SupportType::Roller, 0, 1}});
    EXPECT_EQ(explained(sketch).removableMembers,
              (std::vector<bool>{true, false, true, false, true, true, false, true, true}));
}

// Random trusses and frames: the generic verdict is never worse than the drawn one and keeps
// s - k; the suggestions, applied, do what they say, checked by the exact rank.
TEST(ExplanationTest, SuggestionsDoWhatTheySay)
{
    std::mt19937 random(27);
    int stabilized = 0, released = 0, unstable = 0, redundant = 0;
    for (int round = 0; round < 300; ++round) {
        Sketch sketch;
        sketch.kind = round % 2 ? frame : truss;
        const int joints = 2 + int(random() % 6);
        test::randomShape(random, sketch, joints, 5, 4);
        for (std::size_t joint = 0; joint < std::size_t(joints); ++joint) {
            const unsigned t = random() % 6;
            if (t < (sketch.kind == frame ? 3u : 2u))
                sketch.supports.push_back({joint, SupportType(t), int(random() % 3) - 1, 1});
        }
        if (sketch.kind == frame && random() % 2) {
            const std::size_t at = random() % std::size_t(joints);
            if (std::none_of(sketch.supports.begin(), sketch.supports.end(), [&](const Support &s) {
                    return s.joint == at && s.type == SupportType::Fixed;
                }))
                sketch.hinges.push_back(at);
        }
        validate(sketch);
        const EquilibriumMatrix eq = equilibriumMatrixOf(sketch);
        const Analysis a = analyse(sketch, eq);
        const Explanation e = explanationOf(sketch, eq, a, genericOf(sketch));
        SCOPED_TRACE(round);
        unstable += a.mechanisms > 0;
        redundant += a.selfStress > 0;
        EXPECT_GE(e.generic.rank, a.rank);
        EXPECT_EQ(e.generic.selfStress - e.generic.mechanisms, a.selfStress - a.mechanisms);
        EXPECT_LE(e.rigidBody, a.mechanisms);
        EXPECT_EQ(e.stabilize.has_value() && a.mechanisms == 0, false);
        EXPECT_EQ(e.removable.has_value() && a.selfStress == 0, false);
        if (e.stabilize) {
            ++stabilized;
            const Sketch stable = withAdditions(sketch, *e.stabilize);
            EXPECT_EQ(analyse(stable).mechanisms, 0);
            EXPECT_EQ(stable.members.size() - sketch.members.size(),
                      std::size_t(std::count_if(e.stabilize->begin(), e.stabilize->end(),
                                                [](const Addition &x) { return x.isMember; })));
        }
        if (e.removable) {
            ++released;
            const Analysis after = analyse(withReleases(sketch, *e.removable));
            EXPECT_EQ(after.selfStress, 0);
            EXPECT_EQ(after.mechanisms, a.mechanisms);
        }
    }
    // The greedy search finds its way on nearly every sketch, not on a lucky few.
    EXPECT_GT(unstable, 100);
    EXPECT_GT(redundant, 100);
    EXPECT_GE(stabilized * 20, unstable * 19);
    EXPECT_GE(released * 20, redundant * 19);
}

// Where the greedy search finds no releases, every small set is tried. A frame where the
// greedy steps (the pin weakened first) leave nothing to take, though a member at its hinge at
// joint 2 makes it determinate with its two mechanisms kept; and a loop hinged
// at two joints in one line with a third, where every release lowers s − k by more than its one
// state of self-stress (a member by 2 or 3, a hinge at the rigid three-member joint by 2) or
// makes the loop move (a hinge at the third joint in line, a roller taken): none exists.
TEST(ExplanationTest, ReleasesTheGreedySearchMissesAreFoundOrSaidNotToExist)
{
    const Sketch together = sketchOf(
        frame, {{4, 0}, {3, 1}, {1, 1}, {3, 0}, {3, 3}, {3, 2}, {4, 1}},
        {{1, 2}, {0, 6}, {4, 5}, {2, 6}, {3, 6}, {2, 5}, {3, 5}}, {{3, SupportType::Pin}}, {2, 4});
    const Analysis a = analyse(together);
    ASSERT_EQ(a.selfStress, 2);
    ASSERT_EQ(a.mechanisms, 2);
    const Explanation e = explained(together);
    ASSERT_TRUE(e.removable);
    EXPECT_FALSE(e.noRemovable);
    const Analysis after = analyse(withReleases(together, *e.removable));
    EXPECT_EQ(after.selfStress, 0);
    EXPECT_EQ(after.mechanisms, a.mechanisms);

    const Sketch none = sketchOf(
        frame, {{1, 1}, {0, 2}, {3, 3}, {1, 0}, {1, 3}}, {{2, 4}, {1, 2}, {3, 4}, {0, 3}, {0, 2}},
        {{1, SupportType::Roller, 0, 1}, {3, SupportType::Roller, 0, 1}}, {0, 4});
    ASSERT_EQ(analyse(none).selfStress, 1);
    const Explanation no = explained(none);
    EXPECT_FALSE(no.removable);
    EXPECT_TRUE(no.noRemovable);
}

} // namespace
} // namespace frames
