// SPDX-License-Identifier: GPL-3.0-or-later
#include "influence.h"
#include "sketch_edit.h"
#include "sketch_file.h"

#include "TestSketches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace frames {
namespace {

// A beam of four members 2 m each, on a pin and a roller, with the given influence lines.
std::string beam(const std::string &influence)
{
    return R"({"format": "frames-sketch", "version": 3, "kind": "frame",
               "joints": [{"x": 0, "y": 0}, {"x": 2, "y": 0}, {"x": 4, "y": 0}, {"x": 6, "y": 0},
                          {"x": 8, "y": 0}],
               "members": [{"a": 0, "b": 1}, {"a": 1, "b": 2}, {"a": 2, "b": 3}, {"a": 3, "b": 4}],
               "supports": [{"joint": 0, "type": "pin"}, {"joint": 4, "type": "roller"}],
               "influence": [)" +
           influence + "]}";
}

std::vector<InfluenceResult> linesOf(const Sketch &sketch)
{
    const EquilibriumMatrix eq = equilibriumMatrixOf(sketch);
    const std::optional<std::vector<InfluenceResult>> lines =
        influenceOf(sketch, eq, analyse(sketch, eq));
    EXPECT_TRUE(lines);
    return lines ? *lines : std::vector<InfluenceResult>();
}

std::vector<std::string> ordinates(const InfluenceResult &line)
{
    std::vector<std::string> out;
    for (const InfluenceOrdinate &o : line.ordinates)
        out.push_back(exactText(o.value));
    return out;
}

// Textbook lines: a simply supported beam's reaction (a triangle from 1 to 0) and its
// mid-span moment (a triangle to L/4 = 2 at mid-span); the Pratt truss's end post, nothing
// where the load stands on the support, then -(5/4) of the near reaction.
TEST(InfluenceTest, TextbookLines)
{
    const std::vector<InfluenceResult> lines = linesOf(
        readSketch(beam(R"({"response": {"support": 0, "component": "y"}, "path": [0, 1, 2, 3, 4]},
               {"response": {"member": 1, "at": 2, "part": "M"}, "path": [0, 1, 2, 3, 4]})")));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(ordinates(lines[0]), (std::vector<std::string>{"1", "3/4", "1/2", "1/4", "0"}));
    EXPECT_EQ(ordinates(lines[1]), (std::vector<std::string>{"0", "1", "2", "1", "0"}));

    Sketch pratt = readSketchFile(FRAMES_EXAMPLES "/pratt-truss.frames");
    InfluenceResponse post6;
    post6.member = 6;
    pratt.influence = {{post6, {0, 1, 2, 3, 4}, std::nullopt}};
    const std::vector<InfluenceResult> post = linesOf(pratt);
    ASSERT_EQ(post.size(), 1u);
    EXPECT_EQ(ordinates(post[0]), (std::vector<std::string>{"0", "-15/16", "-5/8", "-5/16", "0"}));
}

// A train of two 10 kN axles 2 m apart over the reaction's line: the largest with both on the
// beam by the support, 10 + 7.5; against a scan of every quarter metre, both ways round.
TEST(InfluenceTest, ATrainsExtremesAreThoseOfAScan)
{
    const std::vector<InfluenceResult> lines = linesOf(
        readSketch(beam(R"({"response": {"support": 0, "component": "y"}, "path": [0, 1, 2, 3, 4],
                 "train": {"loads": [10, 10], "spacings": [2]}})")));
    ASSERT_EQ(lines.size(), 1u);
    const InfluenceResult &line = lines[0];
    ASSERT_TRUE(line.largest && line.smallest);
    EXPECT_EQ(exactText(line.largest->value), "35/2");
    const auto at = [&](double x) {
        if (x < 0 || x > 8)
            return 0.0;
        return 1 - x / 8; // the reaction's line
    };
    double most = -1e9, least = 1e9;
    for (int q = -16; q <= 48; ++q) {
        for (const double sense : {-1.0, 1.0}) {
            const double v = 10 * at(q / 4.0) + 10 * at(q / 4.0 + sense * 2);
            most = std::max(most, v);
            least = std::min(least, v);
        }
    }
    EXPECT_DOUBLE_EQ(line.largest->value.value(), most);
    EXPECT_DOUBLE_EQ(line.smallest->value.value(), least);
    // Where the largest is, the train gives it.
    const double first = line.largest->at.value(), sense = line.largest->reversed ? 1 : -1;
    EXPECT_DOUBLE_EQ(10 * at(first) + 10 * at(first + sense * 2), most);
}

// Müller-Breslau: a determinate truss with a bar taken out is a mechanism; moved so that the
// gap where the bar was opens by one unit, each joint's fall is the bar's influence ordinate
// there (virtual work: N × 1 + 1 × the fall = 0). Exactly, on random trusses.
TEST(InfluenceTest, TheReleasedMechanismDrawsTheLine)
{
    std::mt19937 random(7);
    int checked = 0;
    for (int round = 0; round < 400 && checked < 40; ++round) {
        Sketch sketch;
        test::randomShape(random, sketch, 3 + int(random() % 4), 5, 4);
        sketch.supports = {{0, SupportType::Pin}, {1, SupportType::Roller, 0, 1}};
        validate(sketch);
        const Analysis analysis = analyse(sketch);
        if (analysis.selfStress != 0 || analysis.mechanisms != 0 || sketch.members.empty())
            continue;
        const std::size_t bar = random() % sketch.members.size();
        InfluenceResponse response;
        response.member = bar;
        for (std::size_t j = 0; j < sketch.joints.size(); ++j)
            sketch.influence.push_back({response, {j}, std::nullopt});
        const std::vector<InfluenceResult> lines = linesOf(sketch);
        ASSERT_EQ(lines.size(), sketch.joints.size());

        Sketch released = sketch;
        released.influence.clear();
        released.members.erase(released.members.begin() + std::ptrdiff_t(bar));
        const EquilibriumMatrix eq = equilibriumMatrixOf(released);
        const std::vector<std::vector<mpz_class>> mechanisms = mechanismsOf(eq);
        ASSERT_EQ(mechanisms.size(), 1u) << "round " << round;
        const std::vector<mpz_class> &m = mechanisms[0];
        const Member &gone = sketch.members[bar];
        const Joint &a = sketch.joints[gone.a], &b = sketch.joints[gone.b];
        const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
        const auto moved = [&](std::size_t joint, int k) { return m[eq.jointRow[joint] + k]; };
        // The gap's opening, (d · Δm) / L: one over it is L / (d · Δm).
        const mpq_class opening = mpq_class(dx * (moved(gone.b, 0) - moved(gone.a, 0)) +
                                            dy * (moved(gone.b, 1) - moved(gone.a, 1)));
        ASSERT_NE(opening, 0);
        std::int64_t k = 1, n = dx * dx + dy * dy;
        for (std::int64_t f = 2; f * f <= n; ++f) {
            while (n % (f * f) == 0) {
                n /= f * f;
                k *= f;
            }
        }
        for (std::size_t j = 0; j < sketch.joints.size(); ++j) {
            const Surd fall = Surd::root(mpq_class(-moved(j, 1)) * k / opening, n);
            const Amount &value = lines[j].ordinates.at(0).value;
            ASSERT_TRUE(value.exact());
            EXPECT_EQ(value.sum() ? *value.sum() : Surd::root(value.rational(), value.root()), fall)
                << "round " << round << " joint " << j;
        }
        ++checked;
    }
    EXPECT_GE(checked, 20);
}

// A structure with a mechanism has no line: the first joint of the path whose unit load moves
// one says which. The beam with a hinge at mid-span folds there: its pin and roller stand still,
// the joints between them move, the first of them on the path being joint 1; a path over the
// supports alone moves nothing.
TEST(InfluenceTest, AMechanismIsNamedByThePathsJointItMoves)
{
    const auto moved = [](const std::string &influence) {
        Sketch sketch = readSketch(beam(influence));
        sketch.hinges = {2};
        const EquilibriumMatrix eq = equilibriumMatrixOf(sketch);
        const Analysis analysis = analyse(sketch, eq);
        EXPECT_EQ(analysis.mechanisms, 1);
        EXPECT_FALSE(influenceOf(sketch, eq, analysis));
        return pathMechanismOf(sketch, eq, analysis);
    };
    const std::optional<PathMechanism> along =
        moved(R"({"response": {"support": 0, "component": "y"}, "path": [0, 1, 2, 3, 4]})");
    ASSERT_TRUE(along);
    EXPECT_EQ(along->joint, 1u);
    EXPECT_EQ(along->mechanism, 0u);
    EXPECT_FALSE(moved(R"({"response": {"support": 0, "component": "y"}, "path": [0]})"));
}

TEST(InfluenceTest, RefusedEntriesNameWhy)
{
    const struct {
        const char *influence, *reason;
    } cases[] = {
        {R"({"response": {"support": 0, "component": "y"}, "path": [0, 2]})",
         "influence line 0: no member joins joints 0 and 2 of the path"},
        {R"({"response": {"member": 7, "at": 0, "part": "M"}, "path": [0]})",
         "influence line 0: the response is none the sketch has (a support's x or y, or a "
         "fixed support's m; a truss member; a frame member with \"at\" within it and \"part\" "
         "N, V or M)"},
        {R"({"response": {"member": 0, "at": 3, "part": "M"}, "path": [0]})",
         "influence line 0: the response is none the sketch has (a support's x or y, or a "
         "fixed support's m; a truss member; a frame member with \"at\" within it and \"part\" "
         "N, V or M)"},
        {R"({"response": {"support": 1, "component": "m"}, "path": [0]})",
         "influence line 0: the response is none the sketch has (a support's x or y, or a "
         "fixed support's m; a truss member; a frame member with \"at\" within it and \"part\" "
         "N, V or M)"},
        {R"({"response": {"support": 0}, "path": [0, 1], "train": {"loads": [1, 2], "spacings": []}})",
         "influence line 0: a train has loads and one spacing fewer, each spacing positive"},
    };
    for (const auto &c : cases) {
        try {
            readSketch(beam(c.influence));
            ADD_FAILURE() << c.influence;
        } catch (const SketchError &error) {
            EXPECT_STREQ(error.what(), c.reason);
        }
    }
}

// Written and read back the same; a member taken out takes a line whose path it joins, and a
// support taken out its reaction's line, the rest renumbered.
TEST(InfluenceTest, LinesComeBackAndFollowEdits)
{
    const Sketch sketch =
        readSketch(beam(R"({"response": {"support": 1, "component": "y"}, "path": [3, 4],
                 "train": {"loads": [10, "5/2"], "spacings": ["3/2"]}},
               {"response": {"member": 2, "at": "1/2", "part": "V"}, "path": [0, 1]})"));
    EXPECT_EQ(readSketch(writeSketch(sketch)), sketch);
    const Sketch noMember = edit::removeMember(sketch, 0);
    ASSERT_EQ(noMember.influence.size(), 1u);
    EXPECT_EQ(noMember.influence[0].path, (std::vector<std::size_t>{3, 4}));
    const Sketch noSupport = edit::removeSupport(sketch, 0);
    ASSERT_EQ(noSupport.influence.size(), 2u);
    EXPECT_EQ(noSupport.influence[0].response.support, std::optional<std::size_t>(0));
    EXPECT_TRUE(edit::removeSupport(sketch, 4).influence.size() == 1);
}

} // namespace
} // namespace frames
