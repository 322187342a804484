// SPDX-License-Identifier: GPL-3.0-or-later
#include "answer_marks.h"
#include "causes.h"
#include "forces.h"
#include "moves.h"
#include "virtual_work.h"
#include "working.h"

#include "conversions.h"
#include "sketch_file.h"

#include <gtest/gtest.h>

namespace frames {
namespace {

// Where a digit, a minus sign, a stroke or a Latin letter stands outside every isolate of a
// Persian line: the first such byte's place, or none. A line with no Persian letter is left to
// its own direction.
std::optional<std::size_t> outsideAnIsland(const std::string &line)
{
    const std::string open = "\u2066", close = "\u2069";
    bool persian = false;
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        persian = persian || (static_cast<unsigned char>(line[i]) == 0xD8 ||
                              static_cast<unsigned char>(line[i]) == 0xD9 ||
                              static_cast<unsigned char>(line[i]) == 0xDA ||
                              static_cast<unsigned char>(line[i]) == 0xDB);
    if (!persian)
        return std::nullopt;
    int depth = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line.compare(i, open.size(), open) == 0) {
            ++depth;
            i += open.size() - 1;
        } else if (line.compare(i, close.size(), close) == 0) {
            --depth;
            i += close.size() - 1;
        } else if (depth == 0 &&
                   (std::isdigit(static_cast<unsigned char>(line[i])) || line[i] == '-' ||
                    line[i] == '/' || std::isalpha(static_cast<unsigned char>(line[i])))) {
            return i;
        }
    }
    EXPECT_EQ(depth, 0) << line;
    return std::nullopt;
}

Sketch example(const char *name)
{
    return readSketchFile(std::string(FRAMES_EXAMPLES "/") + name + ".frames");
}

// The Pratt truss's end post 0 → 5 pushes 75/4 kN: "-75/4 (≈ -18.75) kN" is one island, drawn
// as written inside the Persian line, and the member's ends are named a and b in order.
TEST(IslandsTest, ASignedValueAndItsUnitAreOneIsland)
{
    const Sketch sketch = example("pratt-truss");
    const std::vector<std::string> lines = forcesLines(sketch, staticsOf(sketch, analyse(sketch)));
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "عضو \u20666\u2069 (گره \u20660\u2069 ← گره \u20665\u2069): نیروی محوری = "
                        "\u2066-75/4 (≈ -18.75) kN\u2069"),
              lines.end());
    EXPECT_NE(
        std::find(
            lines.begin(), lines.end(),
            "واکنش تکیه‌گاه \u20660\u2069 (گره \u20660\u2069): \u2066x = 0 kN\u2069، "
            "\u2066y = 15 kN\u2069"),
        lines.end());
}

// Every line a student reads about a result, of each example: no number, sign, stroke or
// Latin name outside an island.
TEST(IslandsTest, EveryNumberInAPersianLineIsAnIsland)
{
    // The check finds what it looks for.
    ASSERT_EQ(outsideAnIsland("عضو 6"), 7u);
    ASSERT_EQ(outsideAnIsland("عضو \u20666\u2069: x = 1"), 16u);
    ASSERT_EQ(outsideAnIsland("x = -1"), std::nullopt);
    for (const char *name :
         {"pratt-truss", "simple-beam", "three-hinged-portal", "worked-truss", "folding-truss"}) {
        SCOPED_TRACE(name);
        const Sketch sketch = example(name);
        const EquilibriumMatrix eq = equilibriumMatrixOf(sketch);
        const Analysis analysis = analyse(sketch, eq);
        std::vector<std::string> lines;
        const Explanation explanation = explanationOf(sketch, eq, analysis, genericOf(sketch));
        for (const std::string &text :
             {verdictOf(analysis), genericText(analysis, explanation),
              mechanismKindsText(analysis, explanation),
              explanation.stabilize ? stabilizeText(*explanation.stabilize) : "",
              explanation.removable ? removableText(sketch, *explanation.removable) : ""})
            lines.push_back(text);
        if (hasLoads(sketch)) {
            const Statics statics = staticsOf(sketch, eq, analysis);
            for (const std::string &line : forcesLines(sketch, statics))
                lines.push_back(line);
            if (const auto moves = displacementsOf(sketch, eq, analysis, statics)) {
                for (const std::string &line : displacementLines(sketch, *moves))
                    lines.push_back(line);
            }
            if (statics.forces.size() == sketch.members.size()) {
                for (std::size_t j = 0; j < sketch.joints.size(); ++j) {
                    for (const std::string &line : jointWorking(sketch, statics, j))
                        lines.push_back(line);
                }
                for (std::size_t m = 0; m < sketch.members.size(); ++m)
                    lines.push_back(memberWorking(sketch, analysis, statics, m));
            }
        }
        for (const std::string &line : lines)
            EXPECT_EQ(outsideAnIsland(line), std::nullopt) << line;
    }
}

// The unit-load method ends in the displacement the solution gives: the Pratt truss's
// mid-span sag over EA, and a settling prop's tip rotation in radians (-R Δ of the
// settlement, the beam's ∫ M m / EI by Simpson's rule); every number an island.
TEST(DisplacementWorkingTest, TheSumIsTheDisplacement)
{
    const std::string prop =
        R"({"format": "frames-sketch", "version": 3, "kind": "frame",
            "joints": [{"x": 0, "y": 0}, {"x": 2, "y": 0}], "members": [{"a": 0, "b": 1}],
            "supports": [{"joint": 0, "type": "fixed"},
                         {"joint": 1, "type": "roller", "settlement": "-1/100"}],
            "stiffness": [{"member": 0, "EI": 1000}]})";
    const struct {
        Sketch sketch;
        std::size_t joint;
        Along along;
        std::size_t lines;
        std::string sum;
    } cases[] = {
        {example("pratt-truss"), 2, Along::Y, 0,
         "جمع: \u2066v = -2195/(8EA) (≈ -274.375/EA)\u2069"},
        {readSketch(prop), 1, Along::Rotation, 4,
         "جمع: \u2066θ = -3/400 rad (≈ -0.0075 rad)\u2069"},
    };
    for (const auto &c : cases) {
        const EquilibriumMatrix eq = equilibriumMatrixOf(c.sketch);
        const Analysis analysis = analyse(c.sketch, eq);
        const Statics statics = staticsOf(c.sketch, eq, analysis);
        const std::optional<Displacements> moves = displacementsOf(c.sketch, eq, analysis, statics);
        ASSERT_TRUE(moves);
        const Sketch unit = unitLoadOn(c.sketch, c.joint, c.along);
        const std::vector<std::string> lines = displacementWorking(
            c.sketch, statics, *moves, staticsOf(unit, analyse(unit)), c.joint, c.along);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.back(), c.sum);
        if (c.lines) {
            EXPECT_EQ(lines.size(), c.lines) << lines[1];
        }
        for (const std::string &line : lines)
            EXPECT_EQ(outsideAnIsland(line), std::nullopt) << line;
    }
}

// A displacement over the stiffness reads as the textbook writes it, the stroke's whole
// denominator under EA or EI; in metres and radians with the units.
TEST(DisplacementTextTest, TheTextbookForm)
{
    const Surd sum = Surd(mpq_class(3, 4)) + Surd::root(mpq_class(5, 8), 2);
    const struct {
        Amount amount;
        DisplacementUnit unit;
        bool rotation;
        const char *text;
    } cases[] = {
        {Amount::exactly(-90, 1, 1), DisplacementUnit::PerEI, false, "-90/EI"},
        {Amount::exactly(0, 1, 1), DisplacementUnit::PerEI, true, "0"},
        {Amount::exactly(-40, 3, 1), DisplacementUnit::PerEI, false,
         "-40/(3EI) (≈ -13.3333333333/EI)"},
        {Amount::exactly(-2, 1, 2), DisplacementUnit::PerEA, false,
         "-2√2/EA (≈ -2.82842712475/EA)"},
        {Amount::exactly(5, 8, 3), DisplacementUnit::PerEA, false,
         "5√3/(8EA) (≈ 1.08253175473/EA)"},
        {Amount::exactly(sum), DisplacementUnit::PerEI, false,
         "(3/4+5√2/8)/EI (≈ 1.63388347648/EI)"},
        {Amount::exactly(1, 250, 1), DisplacementUnit::Metre, true, "1/250 rad (≈ 0.004 rad)"},
        {Amount::exactly(-3, 1, 1), DisplacementUnit::Metre, false, "-3 m"},
        {Amount::approximately(0.25, 0.0), DisplacementUnit::PerEA, false, "≈ 0.250000000000/EA"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(displacementText(c.amount, c.unit, c.rotation), c.text);
}

// The first broken equation names where, what is left over, the student's values in it and
// those taken as exact, in one or many.
TEST(MarkingTextTest, TheFirstBrokenEquation)
{
    Broken atJoint;
    atJoint.joint = 3;
    atJoint.equation = Equation::Fy;
    atJoint.residual = Amount::exactly(5, 2, 1);
    atJoint.yourMembers = {4, 7};
    atJoint.takenMembers = {5};
    Broken whole;
    whole.support = 0;
    whole.equation = Equation::M;
    whole.residual = Amount::exactly(-60, 1, 1);
    whole.yourSupports = {0, 1};
    whole.takenMembers = {};
    Broken both = atJoint;
    both.yourSupports = {2};
    both.takenSupports = {1};
    both.takenMembers = {5, 6, 9};
    const std::string i = "\u2066", o = "\u2069";
    const struct {
        const Broken &broken;
        std::string text;
    } cases[] = {
        {atJoint,
         "نخستین معادله‌ای که مقدارهای شما برقرار نمی‌کنند: در تعادل گره " +
             i + "3" + o + "، " + i + "ΣFy = 5/2 (≈ 2.5) kN" + o + " است، نه " + i + "0" + o +
             "، با نیروهای شما در عضوهای " + i + "4" + o + " و " + i + "7" + o + ". نیروی عضو " +
             i + "5" + o +
             " را نداده‌اید: مقدار دقیق آن به کار رفته است."},
        {whole,
         "نخستین معادله‌ای که مقدارهای شما برقرار نمی‌کنند: در تعادل کل سازه، لنگر حول "
         "تکیه‌گاه " +
             i + "0" + o + "، " + i + "ΣM = -60 kN·m" + o + " است، نه " + i + "0" + o +
             "، با واکنش‌های شما در تکیه‌گاه‌های " + i + "0" + o +
             " و " + i + "1" + o + "."},
        {both,
         "نخستین معادله‌ای که مقدارهای شما برقرار نمی‌کنند: در تعادل گره " +
             i + "3" + o + "، " + i + "ΣFy = 5/2 (≈ 2.5) kN" + o + " است، نه " + i + "0" + o +
             "، با نیروهای شما در عضوهای " + i + "4" + o + " و " + i + "7" + o +
             " و واکنش‌های شما در تکیه‌گاه " + i + "2" + o +
             ". نیروی عضوهای " + i + "5" + o + "، " + i + "6" + o + " و " + i + "9" + o +
             " و واکنش تکیه‌گاه " + i + "1" + o +
             " را نداده‌اید: مقدار دقیق آن‌ها به کار رفته است."},
    };
    for (const auto &c : cases) {
        const std::string text = brokenText(c.broken);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(outsideAnIsland(text), std::nullopt);
    }
}

} // namespace
} // namespace frames
