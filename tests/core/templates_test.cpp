// SPDX-License-Identifier: GPL-3.0-or-later
#include "templates.h"

#include "analysis.h"
#include "statics.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace frames {
namespace {

// Every truss pattern stands and is determinate, whatever its panels and proportions.
TEST(TemplatesTest, EveryTrussStandsAndIsDeterminate)
{
    for (TrussPattern pattern :
         {TrussPattern::Pratt, TrussPattern::Howe, TrussPattern::Warren, TrussPattern::K}) {
        for (int panels = 2; panels <= 10; panels += pattern == TrussPattern::K ? 2 : 1) {
            for (auto [width, height] : {std::pair(2, 2), std::pair(4, 6), std::pair(6, 4)}) {
                SCOPED_TRACE(testing::Message() << int(pattern) << " " << panels << " panels "
                                                << width << "×" << height);
                const Sketch sketch = trussTemplate(pattern, panels, width, height);
                const Analysis a = analyse(sketch);
                EXPECT_EQ(a.selfStress, 0);
                EXPECT_EQ(a.mechanisms, 0);
                for (const Joint &j : sketch.joints) {
                    EXPECT_GE(j.x, 0);
                    EXPECT_LE(j.x, panels * width);
                    EXPECT_GE(j.y, 0);
                    EXPECT_LE(j.y, height);
                }
            }
        }
    }
}

// Under loads down on the bottom joints a Pratt truss's inner diagonals pull and a Howe
// truss's push: which way they lean is what tells the two apart.
TEST(TemplatesTest, PrattDiagonalsPullAndHoweDiagonalsPush)
{
    for (TrussPattern pattern : {TrussPattern::Pratt, TrussPattern::Howe}) {
        Sketch sketch = trussTemplate(pattern, 6, 3, 4);
        for (std::size_t i = 0; i < sketch.joints.size(); ++i) {
            if (sketch.joints[i].y == 0 && sketch.joints[i].x > 0 && sketch.joints[i].x < 18)
                sketch.loads.push_back({i, std::nullopt, wholeNumber(-10), std::nullopt});
        }
        const Statics statics = staticsOf(sketch, analyse(sketch));
        ASSERT_EQ(statics.solution, Solution::Exact);
        int diagonals = 0;
        for (const MemberForces &f : statics.forces) {
            const Member &m = sketch.members[f.member];
            const Joint &a = sketch.joints[m.a], &b = sketch.joints[m.b];
            const bool inclined = a.x != b.x && a.y != b.y;
            const bool endPost = std::min(a.x, b.x) == 0 || std::max(a.x, b.x) == 18;
            if (!inclined || endPost)
                continue;
            ++diagonals;
            EXPECT_EQ(f.axial.value() > 0, pattern == TrussPattern::Pratt) << f.member;
        }
        EXPECT_EQ(diagonals, 4);
    }
}

TEST(TemplatesTest, PortalFrames)
{
    // Two bays, three storeys: each closed bay adds three redundants, the fixed feet close the
    // ground storey's; pinned feet take one each away.
    const Analysis fixed = analyse(portalTemplate(2, 3, 4, 3, true));
    EXPECT_EQ(fixed.counts.j, 12);
    EXPECT_EQ(fixed.counts.m, 15);
    EXPECT_EQ(fixed.selfStress, 18);
    EXPECT_EQ(fixed.mechanisms, 0);
    const Analysis pinned = analyse(portalTemplate(2, 3, 4, 3, false));
    EXPECT_EQ(pinned.selfStress, 15);
    EXPECT_EQ(pinned.mechanisms, 0);
}

TEST(TemplatesTest, ProportionsAGridCannotHoldAreRefused)
{
    EXPECT_THROW(trussTemplate(TrussPattern::Warren, 4, 3, 2), std::invalid_argument);
    EXPECT_THROW(trussTemplate(TrussPattern::K, 3, 2, 2), std::invalid_argument);
    EXPECT_THROW(trussTemplate(TrussPattern::K, 4, 2, 3), std::invalid_argument);
    EXPECT_THROW(trussTemplate(TrussPattern::Pratt, 1, 2, 2), std::invalid_argument);
    EXPECT_THROW(portalTemplate(0, 1, 2, 2, true), std::invalid_argument);
}

} // namespace
} // namespace frames
