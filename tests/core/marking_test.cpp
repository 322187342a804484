// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking.h"
#include "sketch_file.h"
#include "study.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frames {
namespace {

Surd rational(long p, long q = 1)
{
    mpq_class value(p, q);
    value.canonicalize();
    return Surd(value);
}

TEST(StudentNumber, ReadsWhatStudentsWrite)
{
    struct Case {
        const char *text;
        Surd value;
        int significant; // -1: an exact form, no decimal
        mpq_class unit;
    };
    const Case cases[] = {
        {"-18.75", rational(-75, 4), 4, mpq_class(1, 100)},
        {"19", rational(19), 2, 1},
        {"0.0123", rational(123, 10000), 3, mpq_class(1, 10000)},
        {"0.00", rational(0), 0, mpq_class(1, 100)},
        {"1900", rational(1900), 4, 1},
        {"1.875e1", rational(75, 4), 4, mpq_class(1, 100)},
        {"25E-2", rational(1, 4), 2, mpq_class(1, 100)},
        {"3e2", rational(300), 1, 100},
        {"7/3", rational(7, 3), -1, 0},
        {"-75/4", rational(-75, 4), -1, 0},
        {"25√2", Surd::root(25, 2), -1, 0},
        {"-√3/2", Surd::root(mpq_class(-1, 2), 3), -1, 0},
        {"50√8/4", Surd::root(25, 2), -1, 0},                                 // √8 = 2√2
        {"3/4-√2/4", rational(3, 4) - Surd::root(mpq_class(1, 4), 2), -1, 0}, // a sum
        {"1+2√3", rational(1) + Surd::root(2, 3), -1, 0},
        {"2√9", rational(6), -1, 0},
        {"۳۵٫۳۶", rational(3536, 100), 4, mpq_class(1, 100)}, // Persian digits and separator
        {"٣/٤", rational(3, 4), -1, 0},                       // Arabic-Indic digits
        {"−12.5", rational(-25, 2), 3, mpq_class(1, 10)},     // the minus sign
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<StudentNumber> n = studentNumber(c.text);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->text, c.text);
        EXPECT_EQ(n->value, c.value);
        EXPECT_EQ(n->decimal.has_value(), c.significant >= 0);
        if (n->decimal && c.significant >= 0) {
            EXPECT_EQ(n->decimal->significant, c.significant);
            EXPECT_EQ(unitOf(*n->decimal), c.unit);
        }
    }
    for (const char *text :
         {"",      "-",      "1.",   ".5",  "1/0", "abc", "1e2000", "√",
          "2√-3",  "--1",    "+1",   "1 ",  "1,5", "3/",  "√2/0",   "2√99999999999999",
          "1/2/3", "1.5+√2", "3/4-", "1++2"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(studentNumber(text));
    }
}

TEST(Marking, EachVerdictAtItsEdges)
{
    struct Case {
        const char *given;
        Amount value;
        Verdict verdict;
    };
    const Amount quarter = Amount::exactly(-75, 4, 1), root = Amount::exactly(25, 1, 2),
                 zero = Amount::exactly(0, 1, 1);
    const Case cases[] = {
        {"-18.75", quarter, Verdict::Right},
        {"-18.7", quarter, Verdict::Right},
        {"-18.8", quarter, Verdict::Right},
        {"-18.76", quarter, Verdict::Right}, // one unit of its last digit away
        {"-18.6", quarter, Verdict::Wrong},
        {"-18.77", quarter, Verdict::Wrong},
        {"-19", quarter, Verdict::Coarse},
        {"-20", quarter, Verdict::Wrong}, // 1.25 from it
        {"-18", quarter, Verdict::Coarse},
        {"-17", quarter, Verdict::Wrong},
        {"18.75", quarter, Verdict::Sign},
        {"19", quarter, Verdict::Sign},
        {"-75/4", quarter, Verdict::Right},
        {"75/4", quarter, Verdict::Sign},
        {"-37/2", quarter, Verdict::Wrong},
        {"-1.875e1", quarter, Verdict::Right},
        {"-18.750000", quarter, Verdict::Right},
        {"۱۸٫۷۵", quarter, Verdict::Sign},
        {"0", zero, Verdict::Right},
        {"0.00", zero, Verdict::Right},
        {"0/3", zero, Verdict::Right},
        {"0.1", zero, Verdict::Coarse},
        {"-0.002", zero, Verdict::Wrong},
        {"35.36", root, Verdict::Right}, // 25√2 = 35.3553…
        {"35.35", root, Verdict::Right},
        {"35.34", root, Verdict::Wrong},
        {"35.4", root, Verdict::Right},
        {"35", root, Verdict::Coarse},
        {"25√2", root, Verdict::Right},
        {"50√8/4", root, Verdict::Right},
        {"-25√2", root, Verdict::Sign},
        {"-35.36", root, Verdict::Sign},
        {"25√3", root, Verdict::Wrong},
        {"0", root, Verdict::Wrong},
        // An approximate value: within its bound.
        {"3.44613", Amount::approximately(3.44613381819, 1e-11), Verdict::Right},
        {"3.446", Amount::approximately(3.44613381819, 1e-11), Verdict::Right},
        {"3.439", Amount::approximately(3.44613381819, 1e-11), Verdict::Wrong},
        {"-3.45", Amount::approximately(3.44613381819, 1e-11), Verdict::Sign},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(verdictOf(*studentNumber(c.given), c.value), c.verdict);
    }
}

struct Solved {
    Sketch sketch;
    Study study;
};

Solved solved(const Sketch &sketch)
{
    return {sketch, studyOf(sketch)};
}

Solved pratt()
{
    return solved(readSketchFile(FRAMES_EXAMPLES "/pratt-truss.frames"));
}

Answers answersOf(const std::string &entries)
{
    return readAnswers(R"({"format": "frames-answers", "version": 1, )" + entries + "}");
}

// The Pratt truss's forces, worked out by hand: chords 45/4 and -15, end posts -75/4, the
// hangers at the third points 10, diagonals 25/4, the middle post 0; reactions 15 each.
TEST(Marking, ThePrattTrussFirstBrokenEquation)
{
    const Solved s = pratt();
    struct Case {
        const char *name, *answers;
        std::optional<std::size_t> joint, support;
        Equation equation;
        Surd residual;
        std::vector<std::size_t> yours, yourSupports, taken, takenSupports;
    };
    const Case cases[] = {
        // Member 8 (joint 1 up to joint 5) called compression: joint 1's ΣFy is off by 2 × 10,
        // the chords beside it being level.
        {"one sign flipped",
         R"("forces": [{"member": 8, "axial": -10}])",
         1,
         std::nullopt,
         Equation::Fy,
         rational(-20),
         {8},
         {},
         {},
         {}},
        // The bottom chord's and the end post's forces swapped at joint 0: ΣFx = -30 + 30 × 3/5.
        {"two swapped",
         R"("forces": [{"member": 0, "axial": "-75/4"}, {"member": 6, "axial": "45/4"}])",
         0,
         std::nullopt,
         Equation::Fx,
         rational(-12),
         {0, 6},
         {},
         {},
         {0}},
        // A reaction too large breaks the whole truss's ΣFy.
        {"a reaction",
         R"("reactions": [{"support": 1, "y": 20}])",
         std::nullopt,
         std::nullopt,
         Equation::Fy,
         rational(5),
         {},
         {1},
         {},
         {0}},
        // Reactions that add up but stand the wrong way about support 0: 12 m × -5.
        {"reactions that add up",
         R"("reactions": [{"support": 0, "x": 0, "y": 20}, {"support": 1, "y": 10}])",
         std::nullopt,
         0,
         Equation::M,
         rational(-60),
         {},
         {0, 1},
         {},
         {}},
        // Member 1 wrong, member 0 right (one unit of its last digit away) and so taken as it
        // is: joint 1's ΣFx = 13 - 45/4. A coarse value counts as right there too.
        {"one wrong beside one right",
         R"("forces": [{"member": 0, "axial": 11.3}, {"member": 1, "axial": 13},
                       {"member": 8, "axial": 9}])",
         1,
         std::nullopt,
         Equation::Fx,
         rational(7, 4),
         {0, 1},
         {},
         {},
         {}},
        // The method of joints takes joints 0, 1, 4, 3 and then 5, where member 11 (to joint 2,
        // 3 across and 4 down) is off by 4 - 25/4: ΣFx = -9/4 × 3/5, the level chord 4 and
        // the end post 6 not given.
        {"a value not given is the exact one",
         R"("forces": [{"member": 11, "axial": 4}, {"member": 9, "axial": 0},
                       {"member": 1, "axial": 11.25}, {"member": 2, "axial": 11.25}])",
         5,
         std::nullopt,
         Equation::Fx,
         rational(-27, 20),
         {11},
         {},
         {4, 6},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Answers answers = answersOf(c.answers);
        const Marking marking = markingOf(s.sketch, s.study, answers);
        ASSERT_TRUE(marking.firstBroken);
        const Broken &b = *marking.firstBroken;
        EXPECT_EQ(b.joint, c.joint);
        EXPECT_EQ(b.support, c.support);
        EXPECT_EQ(b.equation, c.equation);
        EXPECT_EQ(surdOf(b.residual), c.residual);
        EXPECT_EQ(b.yourMembers, c.yours);
        EXPECT_EQ(b.yourSupports, c.yourSupports);
        EXPECT_EQ(b.takenMembers, c.taken);
        EXPECT_EQ(b.takenSupports, c.takenSupports);
    }
}

TEST(Marking, RightAndCoarseAnswersBreakNothing)
{
    const Solved s = pratt();
    const Marking marking = markingOf(s.sketch, s.study, answersOf(R"(
        "reactions": [{"support": 0, "x": 0, "y": 15}, {"support": 1, "y": "15"}],
        "forces": [{"member": 0, "axial": 11}, {"member": 6, "axial": "-18.75"},
                   {"member": 11, "axial": "25/4"}, {"member": 9, "axial": "0.0"}],
        "displacements": [{"joint": 2, "y": 274}, {"joint": 2, "x": "135/2"}])"));
    const std::vector<Verdict> expected{Verdict::Right,  Verdict::Right, Verdict::Right,
                                        Verdict::Coarse, Verdict::Right, Verdict::Right,
                                        Verdict::Right,  Verdict::Sign,  Verdict::Right};
    EXPECT_EQ(marking.verdicts, expected);
    EXPECT_EQ(marking.right, 7u);
    // A displacement marked wrong breaks no equation of equilibrium.
    EXPECT_FALSE(marking.equilibriumAnswersWrong);
    EXPECT_FALSE(marking.firstBroken);
}

// A beam fixed at both ends, 4 m, 8 kN at mid-span: end moments -PL/8 = -4 kN·m (hogging), the
// middle's 4 kN·m.
Sketch fixedBeam()
{
    return readSketch(R"({"format": "frames-sketch", "version": 2, "kind": "frame",
        "joints": [{"x": 0, "y": 0}, {"x": 2, "y": 0}, {"x": 4, "y": 0}],
        "members": [{"a": 0, "b": 1}, {"a": 1, "b": 2}],
        "supports": [{"joint": 0, "type": "fixed"}, {"joint": 2, "type": "fixed"}],
        "loads": [{"joint": 1, "y": -8}]})");
}

TEST(Marking, AFrameEndMomentCalledSagging)
{
    const Solved s = solved(fixedBeam());
    const Marking marking = markingOf(s.sketch, s.study, answersOf(R"(
        "forces": [{"member": 0, "axial": 0, "shear": [4, 4], "moment": [4, 4]}])"));
    ASSERT_TRUE(marking.firstBroken);
    // The support holds the beam's end with 4 kN·m counterclockwise; the student's sagging
    // 4 kN·m at the end turns the joint the same way: ΣM = 4 + 4.
    EXPECT_EQ(marking.firstBroken->joint, 0u);
    EXPECT_EQ(marking.firstBroken->equation, Equation::M);
    EXPECT_EQ(surdOf(marking.firstBroken->residual), rational(8));
    EXPECT_EQ(marking.firstBroken->takenSupports, std::vector<std::size_t>{0});
}

// Every value of one member given as twice the exact one: the difference is the member's own
// forces, so the first joint it meets is left with exactly what the member end puts on it
// (the opposite of what the joint exerts on the end, as the solution gives that), whatever the
// sign conventions of shear and moment. On a portal's rafters √13 long.
TEST(Marking, AMemberDoubledLeavesItsEndForcesOnTheJoint)
{
    Sketch sketch = readSketchFile(FRAMES_EXAMPLES "/three-hinged-portal.frames");
    sketch.loads = {{1, Number{"10", false}, std::nullopt, std::nullopt},
                    {2, std::nullopt, Number{"-12", false}, std::nullopt}};
    sketch.hinges.clear();
    const Solved s = solved(sketch);
    ASSERT_TRUE(s.study.statics->exact);
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        SCOPED_TRACE(i);
        const MemberForces &f = s.study.statics->forces[i];
        const auto doubled = [](const Amount &a) {
            return "\"" + exactText(Amount::exactly(surdOf(a) + surdOf(a))) + "\"";
        };
        const Answers answers = answersOf(
            R"("forces": [{"member": )" + std::to_string(i) + R"(, "axial": )" + doubled(f.axial) +
            R"(, "shear": [)" + doubled((*f.shear)[0]) + "," + doubled((*f.shear)[1]) +
            R"(], "moment": [)" + doubled((*f.moment)[0]) + "," + doubled((*f.moment)[1]) + "]}]");
        const Marking marking = markingOf(s.sketch, s.study, answers);
        ASSERT_TRUE(marking.firstBroken);
        const Broken &b = *marking.firstBroken;
        const Member &m = sketch.members[i];
        ASSERT_EQ(b.joint, std::min(m.a, m.b));
        const bool atA = m.a < m.b;
        const Amount &part = b.equation == Equation::Fx   ? (atA ? f.xa : f.xb)
                             : b.equation == Equation::Fy ? (atA ? f.ya : f.yb)
                                                          : (atA ? *f.ma : *f.mb);
        EXPECT_EQ(surdOf(b.residual), -surdOf(part));
        // The equations before it hold: their parts are zero.
        if (b.equation != Equation::Fx) {
            EXPECT_TRUE(surdOf(atA ? f.xa : f.xb).terms().empty());
        }
    }
}

TEST(Marking, ValuesKeepingEveryEquationAreAStateOfSelfStressAway)
{
    // Two bars side by side between two pins, one load: only compatibility shares it.
    const Solved s = solved(readSketch(R"({"format": "frames-sketch", "version": 2,
        "kind": "truss", "joints": [{"x": 0, "y": 0}, {"x": 4, "y": 0}, {"x": 2, "y": 2}],
        "members": [{"a": 0, "b": 2}, {"a": 1, "b": 2}, {"a": 0, "b": 1}],
        "supports": [{"joint": 0, "type": "pin"}, {"joint": 1, "type": "pin"}],
        "loads": [{"joint": 2, "y": -10}]})"));
    ASSERT_EQ(s.study.analysis.selfStress, 1);
    // The pins keep the bottom bar's length: it carries nothing, and the reactions take the
    // rafters' thrust, 5 kN inwards. Seven more in the bar, taken by the reactions, keep every
    // equation of equilibrium.
    ASSERT_EQ(surdOf(s.study.statics->forces[2].axial), rational(0));
    ASSERT_EQ(surdOf(s.study.statics->reactions[0].x), rational(5));
    const Marking marking = markingOf(s.sketch, s.study, answersOf(R"(
        "forces": [{"member": 2, "axial": 7}],
        "reactions": [{"support": 0, "x": -2}, {"support": 1, "x": 2}])"));
    EXPECT_EQ(marking.verdicts, std::vector<Verdict>(3, Verdict::Wrong));
    EXPECT_TRUE(marking.equilibriumAnswersWrong);
    EXPECT_FALSE(marking.firstBroken);
}

TEST(Marking, RefusesWhatTheSketchLacks)
{
    const Solved truss = pratt(), frame = solved(fixedBeam());
    struct Case {
        const Solved *s;
        const char *answers, *why;
    };
    const Case cases[] = {
        {&truss, R"("reactions": [{"support": 2, "y": 1}])",
         "reactions[0].y: the sketch has no support 2"},
        {&truss, R"("reactions": [{"support": 0, "m": 1}])",
         "reactions[0].m: support 0 takes no moment"},
        {&truss, R"("forces": [{"member": 13, "axial": 1}])",
         "forces[0].axial: the sketch has no member 13"},
        {&truss, R"("forces": [{"member": 1, "shear": [1, 1]}])",
         "forces[0].shear[0]: a truss's member has an axial force only"},
        {&truss, R"("displacements": [{"joint": 8, "x": 1}])",
         "displacements[0].x: the sketch has no joint 8"},
        {&truss, R"("displacements": [{"joint": 1, "rotation": 1}])",
         "displacements[0].rotation: a truss's joint has no rotation"},
        {&frame, R"("forces": [{"member": 2, "moment": [1, 1]}])",
         "forces[0].moment[0]: the sketch has no member 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answers);
        try {
            markingOf(c.s->sketch, c.s->study, answersOf(c.answers));
            ADD_FAILURE() << "not refused";
        } catch (const AnswersError &error) {
            EXPECT_STREQ(error.what(), c.why);
        }
    }
    // An unloaded sketch has no forces to answer.
    Sketch unloaded = truss.sketch;
    unloaded.loads.clear();
    const Solved bare = solved(unloaded);
    EXPECT_THROW(markingOf(bare.sketch, bare.study, answersOf(R"("forces": [{"member": 0,
        "axial": 0}])")),
                 AnswersError);
}

TEST(Answers, RefusesWhatIsNoAnswersFile)
{
    struct Case {
        const char *text, *why;
    };
    const Case cases[] = {
        {R"({"format": "frames-answers", "version": 1, "forces": [{"member": 0, "axial": "x"}]})",
         "forces[0].axial: not a number as a student writes one: x"},
        {R"({"format": "frames-answers", "version": 1, "forces": [{"member": 0, "axal": 1}]})",
         "forces[0]: unknown key \"axal\""},
        {R"({"format": "frames-answers", "version": 1, "forces": [{"axial": 1}]})",
         "forces[0]: no \"member\""},
        {R"({"format": "frames-answers", "version": 1, "forces": [{"member": -1, "axial": 1}]})",
         "forces[0].member: not an index: -1"},
        {R"({"format": "frames-answers", "version": 1,
             "forces": [{"member": 0, "shear": [1]}]})",
         "forces[0].shear: not the two ends' values [a, b]"},
        {R"({"format": "frames-answers", "version": 1,
             "forces": [{"member": 0, "axial": 1}, {"member": 0, "axial": 2}]})",
         "forces[1].axial: answered twice"},
        {R"({"format": "frames-answers", "version": 1, "version": 1})",
         "the file: \"version\" given twice"},
        {R"({"format": "frames-answers", "version": 2})",
         "an answers file of version 2, where this program reads version 1"},
        {R"({"format": "frames-answers"})", "the answers file has no \"version\""},
        {R"({"version": 1})", "not an answers file: it has no \"format\""},
        {R"({"format": "frames-sketch", "version": 1})",
         "not an answers file: its format is \"frames-sketch\""},
        {R"([1])", "not an answers file: not a JSON object"},
        {R"({"format": "frames-answers", "version": 1, "reactions": {}})",
         "reactions: not an array"},
        {R"({"format": "frames-answers", "version": 1, "forces": [{"member": 0, "axial": true}]})",
         "forces[0].axial: not a number: true"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        try {
            readAnswers(c.text);
            ADD_FAILURE() << "not refused";
        } catch (const AnswersError &error) {
            EXPECT_STREQ(error.what(), c.why);
        }
    }
    EXPECT_THROW(readAnswers(R"({"format": "frames-answers", "version": 1} x)"), AnswersError);
    EXPECT_THROW(readAnswers(R"({"format": "frames-answers", "version": 1)"), AnswersError);
    EXPECT_THROW(readAnswers("{\"format\": \"frames-answers\", \"version\": 1, \"sketch\": "
                             "\"\xff\"}"),
                 AnswersError);
    // A sketch of the sketch's own format is told apart.
    EXPECT_THROW(readAnswers(R"({"format": "frames-sketch"})"), OtherFormat);
}

TEST(Answers, KeepsWhatWasWrittenInTheFilesOrder)
{
    const Answers a = readAnswers("\xEF\xBB\xBF"
                                  R"({"version": 1, "sketch": "truss.frames",
        "displacements": [{"joint": 2, "rotation": "1/8", "x": 1e-3}],
        "forces": [{"member": 3, "moment": [-4.50, "۲"]}],
        "format": "frames-answers"})");
    EXPECT_EQ(a.sketch, "truss.frames");
    ASSERT_EQ(a.answers.size(), 4u);
    EXPECT_EQ(a.answers[0].of, AnswerOf::Joint);
    EXPECT_EQ(a.answers[0].quantity, Quantity::Rotation);
    EXPECT_EQ(a.answers[1].given.text, "1e-3");
    EXPECT_EQ(a.answers[1].given.value, rational(1, 1000));
    EXPECT_EQ(a.answers[2].given.text, "-4.50"); // a JSON number as written, its zero kept
    EXPECT_EQ(a.answers[2].end, 'a');
    EXPECT_EQ(a.answers[3].end, 'b');
    EXPECT_EQ(a.answers[3].given.value, rational(2));
    EXPECT_EQ(placeOf(a.answers[3]), "forces[0].moment[1]");
}

// What the window saves is read back the same: every value as typed, an end left out.
TEST(Answers, WrittenAndReadBack)
{
    const Answers a = readAnswers(R"({"format": "frames-answers", "version": 1,
        "sketch": "../sketches/portal.frames",
        "forces": [{"member": 3, "moment": [null, "۲٫۵"], "axial": "-7/3"}],
        "reactions": [{"support": 1, "m": "1e2"}],
        "displacements": [{"joint": 0, "rotation": "-√2/8"}]})");
    ASSERT_EQ(a.answers.size(), 4u);
    const Answers back = readAnswers(writeAnswers(a));
    EXPECT_EQ(back.sketch, a.sketch);
    ASSERT_EQ(back.answers.size(), a.answers.size());
    // Grouped by what they are of: the reaction first, then the member's two, the joint's.
    const std::vector<std::string> texts{"1e2", "۲٫۵", "-7/3", "-√2/8"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.answers[i].given.text, texts[i]);
    }
    EXPECT_EQ(back.answers[1].end, 'b');
    EXPECT_EQ(back.answers[1].quantity, Quantity::Moment);
    EXPECT_EQ(back.answers[1].index, 3u);
}

} // namespace
} // namespace frames
