// SPDX-License-Identifier: GPL-3.0-or-later
#include "derivation.h"
#include "evaluation.h"

#include "TestNames.h"

#include <gtest/gtest.h>

#include <limits>

namespace frames {
namespace {

// Checks the written working that accompanies a result: the rule, the counts put into it and the
// outcome, in Persian. The table's rows hold texts already made, by Evaluate from typed input or
// by the derivation functions from plain numbers, and the parameterised test only compares them
// with the expected ones. A separate test covers input that cannot be converted.
struct WorkingCase {
    const char *name;
    std::u16string working, expected;
};

std::u16string frame2D(std::u16string_view r, std::u16string_view m, std::u16string_view j,
                       std::u16string_view c)
{
    // The returned degree is dropped, as only the text matters here. This runs while the table is
    // being initialised, so a row whose input failed to convert would end the program before any
    // test starts.
    std::u16string working;
    Evaluate(planeFrame, {.r = r, .m = m, .j = j, .c = c}, &working);
    return working;
}

// Negative counts are bracketed, a negative outcome is not. In the second row $10 is 16, giving 48
// − 2 − 12 − 1 = 33.
const WorkingCase cases[] = {
    {"the plane frame's worked request", frame2D(u"6", u"3", u"4", u"0"),
     u"درجه نامعینی:\nn = 3m + r − 3j − c = 3×3 + 6 − 3×4 − 0 = 3"},
    {"counts as converted, hexadecimal, blanks, negative", frame2D(u"  -2", u"$10", u"x4", u"1"),
     u"درجه نامعینی:\nn = 3m + r − 3j − c = 3×16 + (-2) − 3×4 − 1 = 33"},
    {"exact past 64 bits", frame2D(u"0", u"9223372036854775807", u"-9223372036854775808", u"0"),
     u"درجه نامعینی:\nn = 3m + r − 3j − c = 3×9223372036854775807 + 0 − 3×(-9223372036854775808) "
     u"− 0 = 55340232221128654845"},
    {"space frame", derivation::frameDegree(spaceFrame, 12, 3, 4, 0),
     u"درجه نامعینی:\nn = 6m + r − 6j − c = 6×3 + 12 − 6×4 − 0 = 6"},
    {"plane truss", derivation::trussDegree(planeTruss, 3, 2, 3),
     u"درجه نامعینی:\nn = Ra + ma − 2j = 3 + 2 − 2×3 = -1"},
    {"space truss", derivation::trussDegree(spaceTruss, 6, 7, 4),
     u"درجه نامعینی:\nn = Ra + ma − 3j = 6 + 7 − 3×4 = 1"},
    {"external, the example", derivation::externalVerdict(6, 3, 3),
     u"مقایسه Ra با r + Rc:\nRa = 6، r + Rc = 3 + 3 = 6\nRa = r + Rc"},
    {"external, too few reactions", derivation::externalVerdict(5, 3, 3),
     u"مقایسه Ra با r + Rc:\nRa = 5، r + Rc = 3 + 3 = 6\nRa < r + Rc"},
    {"internal, the example", derivation::internalVerdict(22, 14, 3, 3),
     u"مقایسه ma با 2j − (r + Rc):\nma = 22، 2j − (r + Rc) = 2×14 − (3 + 3) = 22\nma = 2j − (r + Rc)"},
    {"internal, one member more", derivation::internalVerdict(23, 14, 3, 3),
     u"مقایسه ma با 2j − (r + Rc):\nma = 23، 2j − (r + Rc) = 2×14 − (3 + 3) = 22\nma > 2j − (r + Rc)"},
};

class WorkingTest : public testing::TestWithParam<WorkingCase> {};

TEST_P(WorkingTest, ShowsTheRuleTheCountsAndTheOutcome)
{
    EXPECT_EQ(GetParam().working, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Results, WorkingTest, testing::ValuesIn(cases), test::byRowName);

TEST(WorkingTest, AFailedConversionWritesNoWorking)
{
    // Starting from a text that is not empty shows that the failed call neither writes to the
    // string nor clears it.
    std::u16string working = u"before";
    EXPECT_THROW(Evaluate(planeTruss, {.Ra = u"1", .ma = u"b", .j = u"2"}, &working),
                 EConvertError);
    EXPECT_EQ(working, u"before");
}

} // namespace
} // namespace frames
