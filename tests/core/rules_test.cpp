// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace frames {
namespace {

// Tests the counting rules at two levels: the functions that take numbers, and the Evaluate
// functions that first convert typed text. The number tests pair small worked examples with counts
// at the ends of the 64-bit and 32-bit ranges, where sums outgrow the type of the counts. The text
// tests check the order in which fields are converted, which decides the field a failure message
// names, and then that the converted values reach the rules.
constexpr auto max64 = std::numeric_limits<Count64>::max();
constexpr auto min64 = std::numeric_limits<Count64>::min();
constexpr auto max32 = std::numeric_limits<Count32>::max();
constexpr auto min32 = std::numeric_limits<Count32>::min();

TEST(DegreeRulesTest, WorkedExamples)
{
    // The arguments run r, m, j, c, so this is 3×3 + 6 − 3×4 − 0 = 3.
    EXPECT_EQ(FrameDegree2D(6, 3, 4, 0), 3);
    EXPECT_EQ(FrameDegree3D(12, 3, 4, 0), 6);
    EXPECT_EQ(TrussDegree2D(3, 3, 3), 0);
    EXPECT_EQ(TrussDegree3D(6, 6, 4), 0);
    EXPECT_EQ(TrussDegree3D(6, 7, 4), 1);
    EXPECT_EQ(CountText(TrussDegree2D(3, 2, 3)), u"-1");
    EXPECT_EQ(FrameDegree2D(0, 1, 2, 5), -8);
}

TEST(DegreeRulesTest, ExactWhereSixtyFourBitsWouldWrap)
{
    // 3 * 2^62 does not fit in 64 bits; a wrapping sum would give -2^62.
    EXPECT_EQ(CountText(FrameDegree2D(0, Count64(1) << 62, 0, 0)), u"13835058055282163712");
    // 6m + r − 6j − c is here 7 × (2^63 − 1) + 7 × 2^63 = 7 × (2^64 − 1). The results are compared
    // as text because a 64-bit literal could not hold them.
    EXPECT_EQ(CountText(FrameDegree3D(max64, max64, min64, min64)), u"129127208515966861305");
    EXPECT_EQ(CountText(FrameDegree3D(min64, min64, max64, max64)), u"-129127208515966861305");
    // 2 × (2^63 − 1) + 2 × 2^63 = 2^65 − 2.
    EXPECT_EQ(CountText(TrussDegree2D(max64, max64, min64)), u"36893488147419103230");
    // −2 × 2^63 − 3 × (2^63 − 1) = −5 × 2^63 + 3.
    EXPECT_EQ(CountText(TrussDegree3D(min64, min64, max64)), u"-46116860184273879037");
}

struct VerdictCase {
    const char *name;
    Count32 Ra, ma, j, r, Rc;
    std::u16string_view external, internal;
};

// GoogleTest prints a row through this operator; without it a failure would show the raw bytes of
// the struct.
std::ostream &operator<<(std::ostream &out, const VerdictCase &c)
{
    return out << c.name;
}

// The example balances both ways: 6 = 3 + 3 and 22 = 2×14 − 6. The four rows after it move Ra or
// ma by one, so just one of the two verdicts changes. In AllAtMin r + Rc is −2^32, below Ra =
// −2^31, while 2j − (r + Rc) is 0, above ma.
const VerdictCase verdictCases[] = {
    {"Example", 6, 22, 14, 3, 3, verdict::externallyDeterminate, verdict::internallyDeterminate},
    {"FewerReactions", 5, 22, 14, 3, 3, verdict::externallyUnstable,
     verdict::internallyDeterminate},
    {"MoreReactions", 7, 22, 14, 3, 3, verdict::externallyIndeterminate,
     verdict::internallyDeterminate},
    {"FewerMembers", 6, 21, 14, 3, 3, verdict::externallyDeterminate, verdict::internallyUnstable},
    {"MoreMembers", 6, 23, 14, 3, 3, verdict::externallyDeterminate,
     verdict::internallyIndeterminate},
    // r + Rc = 2^31 would wrap to a negative sum and call the structure indeterminate.
    {"EquationsBeyond32Bits", 5, 0, 0, max32, 1, verdict::externallyUnstable,
     verdict::internallyIndeterminate},
    {"ReactionsAtMax", max32, 0, 0, max32, 0, verdict::externallyDeterminate,
     verdict::internallyIndeterminate},
    // 2j = 2^32 - 2 would wrap; exactly it needs far more members than 0.
    {"JointsAtMax", 0, 0, max32, 0, 0, verdict::externallyDeterminate, verdict::internallyUnstable},
    {"AllAtMin", min32, min32, min32, min32, min32, verdict::externallyIndeterminate,
     verdict::internallyUnstable},
};

class VerdictTest : public testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, ComparesExactValues)
{
    const VerdictCase &c = GetParam();
    EXPECT_EQ(ExternalVerdict(c.Ra, c.r, c.Rc), c.external);
    EXPECT_EQ(InternalVerdict(c.ma, c.j, c.r, c.Rc), c.internal);
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores, so the
// row names have no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, VerdictTest, testing::ValuesIn(verdictCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Returns the message of the EConvertError, or a fixed text when nothing is thrown, so that a
// missing failure shows up as a mismatch. Other exceptions pass through to the test. Inside this
// template the parameter Evaluate hides the functions of that name.
template <typename Evaluate> std::u16string failureOf(Evaluate evaluate)
{
    try {
        evaluate();
    } catch (const EConvertError &e) {
        return e.message();
    }
    return u"(no failure)";
}

// Each row fills the fields so that several fail; the message must name the first in order.
struct OrderCase {
    const char *name;
    // A plain function pointer, to which lambdas without captures convert. The evaluation
    // therefore runs in the test body and not while the table is built.
    std::u16string (*failure)();
    std::u16string_view expected;
};

std::ostream &operator<<(std::ostream &out, const OrderCase &c)
{
    return out << c.name;
}

// The orders expected are m, r, j, c for frames; Ra, ma, j for trusses; r, Rc, Ra for the external
// verdict; r, Rc, j, ma for the internal one. Within a group each row makes one more field valid,
// so the next in order becomes the first to fail. An empty field shows as four quotes, two on
// either side of nothing.
const OrderCase orderCases[] = {
    {"FrameConvertsMFirst",
     [] {
         return failureOf(
             [] { Evaluate(planeFrame, {.r = u"abc", .m = u"", .j = u"x", .c = u"y"}); });
     },
     u"'''' is not a valid integer value"},
    {"FrameThenR",
     [] {
         return failureOf(
             [] { Evaluate(spaceFrame, {.r = u"abc", .m = u"1", .j = u"x", .c = u"y"}); });
     },
     u"''abc'' is not a valid integer value"},
    {"FrameThenJ",
     [] {
         return failureOf(
             [] { Evaluate(planeFrame, {.r = u"1", .m = u"1", .j = u"j?", .c = u"c?"}); });
     },
     u"''j?'' is not a valid integer value"},
    {"FrameThenC",
     [] {
         return failureOf(
             [] { Evaluate(planeFrame, {.r = u"1", .m = u"1", .j = u"1", .c = u"c?"}); });
     },
     u"''c?'' is not a valid integer value"},
    {"TrussConvertsRaFirst",
     [] { return failureOf([] { Evaluate(planeTruss, {.Ra = u"a", .ma = u"b", .j = u"c"}); }); },
     u"''a'' is not a valid integer value"},
    {"TrussThenMa",
     [] { return failureOf([] { Evaluate(spaceTruss, {.Ra = u"1", .ma = u"b", .j = u"c"}); }); },
     u"''b'' is not a valid integer value"},
    {"TrussThenJ",
     [] { return failureOf([] { Evaluate(spaceTruss, {.Ra = u"1", .ma = u"2", .j = u"c"}); }); },
     u"''c'' is not a valid integer value"},
    {"ExternalConvertsRFirst",
     [] {
         return failureOf([] {
             EvaluateExternalVerdict({.Ra = u"a", .ma = u"", .j = u"", .r = u"r", .Rc = u"c"});
         });
     },
     u"''r'' is not a valid integer value"},
    {"ExternalThenRc",
     [] {
         return failureOf([] {
             EvaluateExternalVerdict({.Ra = u"a", .ma = u"", .j = u"", .r = u"3", .Rc = u"c"});
         });
     },
     u"''c'' is not a valid integer value"},
    {"ExternalThenRa",
     [] {
         // All digits, but above the 32-bit limit of 2147483647, so the conversion fails on size.
         return failureOf([] {
             EvaluateExternalVerdict(
                 {.Ra = u"3000000000", .ma = u"", .j = u"", .r = u"3", .Rc = u"3"});
         });
     },
     u"''3000000000'' is not a valid integer value"},
    {"InternalConvertsRFirst",
     [] {
         return failureOf([] {
             EvaluateInternalVerdict({.Ra = u"", .ma = u"m", .j = u"j", .r = u"", .Rc = u"c"});
         });
     },
     u"'''' is not a valid integer value"},
    {"InternalThenRc",
     [] {
         return failureOf([] {
             EvaluateInternalVerdict({.Ra = u"", .ma = u"m", .j = u"j", .r = u"3", .Rc = u"c"});
         });
     },
     u"''c'' is not a valid integer value"},
    {"InternalThenJ",
     [] {
         return failureOf([] {
             EvaluateInternalVerdict({.Ra = u"", .ma = u"m", .j = u"j", .r = u"3", .Rc = u"3"});
         });
     },
     u"''j'' is not a valid integer value"},
    {"InternalThenMaIgnoringRa",
     [] {
         // Ra is empty here: were it read before ma, the message would show four quotes and not m.
         return failureOf([] {
             EvaluateInternalVerdict({.Ra = u"", .ma = u"m", .j = u"14", .r = u"3", .Rc = u"3"});
         });
     },
     u"''m'' is not a valid integer value"},
};

class ConversionOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(ConversionOrderTest, FirstFailingFieldIsNamed)
{
    EXPECT_EQ(GetParam().failure(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, ConversionOrderTest, testing::ValuesIn(orderCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(EvaluationTest, AppliesTheRuleToTheConvertedTexts)
{
    EXPECT_EQ(Evaluate(planeFrame, {.r = u"6", .m = u"3", .j = u"4", .c = u"0"}), 3);
    EXPECT_EQ(Evaluate(spaceFrame, {.r = u"12", .m = u"3", .j = u"4", .c = u"0"}), 6);
    EXPECT_EQ(Evaluate(planeTruss, {.Ra = u"3", .ma = u"2", .j = u"3"}), -1);
    // Hexadecimal, a leading blank and a plus sign are all accepted: 6 + 7 − 3×4 = 1.
    EXPECT_EQ(Evaluate(spaceTruss, {.Ra = u"$6", .ma = u" 7", .j = u"+4"}), 1);
    const StabilityTexts example{.Ra = u"6", .ma = u"22", .j = u"14", .r = u"3", .Rc = u"3"};
    EXPECT_EQ(EvaluateExternalVerdict(example), verdict::externallyDeterminate);
    EXPECT_EQ(EvaluateInternalVerdict(example), verdict::internallyDeterminate);
    // 64-bit texts convert in the degree rules but not in the stability rules.
    EXPECT_EQ(Evaluate(planeTruss, {.Ra = u"3000000000", .ma = u"0", .j = u"0"}), 3000000000);
}

} // namespace
} // namespace frames
