// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch_working.h"

#include <gtest/gtest.h>

namespace frames {
namespace {

// The rule, the counts put in and the outcome; a frame's degree by the plane frame
// calculator's rule, a negative count in parentheses.
TEST(SketchWorkingTest, TheRuleTheCountsAndTheOutcome)
{
    const struct {
        std::string working, expected;
    } cases[] = {
        {degreeWorking(StructureKind::Truss, {3, 3, 3, 0, 0}),
         "درجه نامعینی:\nn = m + r − 2j = 3 + 3 − 2×3 = 0"},
        {degreeWorking(StructureKind::Frame, {4, 3, 6, 0, 3}),
         "درجه نامعینی:\nn = 3m + r − 3j − c = 3×3 + 6 − 3×4 − 0 = 3"},
        {selfStressWorking(false, 3, 3, 5),
         "حالت‌های خودتنش، از رتبه ماتریس تعادل:\ns = (m + r) − rank = (3 + 3) − 5 = 1"},
        {selfStressWorking(true, 4, 0, 9),
         "حالت‌های خودتنش، از رتبه ماتریس تعادل:\ns = (3m + r) − rank = (3×4 + 0) − 9 = 3"},
        {mechanismsWorking(false, 3, 0, 5),
         "سازوکارها، از رتبه ماتریس تعادل:\nk = 2j − rank = 2×3 − 5 = 1"},
        {mechanismsWorking(true, 3, 1, 9),
         "سازوکارها، از رتبه ماتریس تعادل:\nk = (3j + c) − rank = (3×3 + 1) − 9 = 1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.working, c.expected);
}

} // namespace
} // namespace frames
