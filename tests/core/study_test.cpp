// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch_file.h"
#include "study.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace frames {
namespace {

// Checks that results built in steps from one staging (analysis, then explanation, then loads)
// match those of a single studyOf call on the same sketch. Each example is read once and run
// twice, first as read, then with loads added. Amounts are compared through same, which wants both
// exact or both inexact and then equal text, so inexact values need agree only as far as their
// decimal text shows.
bool same(const Amount &a, const Amount &b)
{
    return a.exact() == b.exact() &&
           (a.exact() ? exactText(a) == exactText(b) : decimalText(a) == decimalText(b));
}

// The stages a window shows one by one give what the whole study gives the command line: on
// every example, and on each loaded (a load at every joint, an influence line over the first
// member).
TEST(Study, TheStagesGiveWhatTheWholeStudyGives)
{
    int solved = 0, lined = 0; // cases with forces, and with an influence line
    for (const auto &entry : std::filesystem::directory_iterator(FRAMES_EXAMPLES)) {
        Sketch sketch = readSketchFile(entry.path().string());
        // The plain pass must come first, because the loaded pass changes the sketch in place.
        for (const bool loaded : {false, true}) {
            SCOPED_TRACE(entry.path().filename().string() + (loaded ? " loaded" : ""));
            if (loaded) {
                // Appends to the loads the example already has, so a joint may carry more than
                // one.
                for (std::size_t j = 0; j < sketch.joints.size(); ++j)
                    sketch.loads.push_back({j, wholeNumber(1), wholeNumber(-2), std::nullopt});
                // The member check keeps members[0] in range; the assignment replaces whatever
                // influence lines the file gave.
                if (!sketch.members.empty() && sketch.kind == StructureKind::Truss)
                    sketch.influence = {{{std::nullopt, 0, 'y', std::nullopt, 'M'},
                                         {sketch.members[0].a, sketch.members[0].b},
                                         std::nullopt}};
            }
            const Study whole = studyOf(sketch);
            const Staging staging = stagingOf(sketch);
            const Analysis counted = analysisWith(staging);
            EXPECT_EQ(counted.rank, whole.analysis.rank);
            EXPECT_EQ(counted.selfStress, whole.analysis.selfStress);
            EXPECT_EQ(counted.mechanisms, whole.analysis.mechanisms);
            // This stage and the next take the whole study's analysis, not counted, so a wrong
            // count above does not spread into their results.
            const Explanation explained = explainedWith(staging, whole.analysis);
            EXPECT_EQ(explained.generic.rank, whole.explanation.generic.rank);
            EXPECT_EQ(explained.generic.selfStress, whole.explanation.generic.selfStress);
            EXPECT_EQ(explained.rigidBody, whole.explanation.rigidBody);
            EXPECT_EQ(explained.removableMembers, whole.explanation.removableMembers);
            const Loaded staged = loadedWith(staging, whole.analysis);
            // An ASSERT here ends the test on a mismatch, so whole.statics is not dereferenced
            // below when only the staged side has a value.
            ASSERT_EQ(staged.statics.has_value(), whole.statics.has_value());
            if (staged.statics) {
                EXPECT_EQ(staged.statics->solution, whole.statics->solution);
                ASSERT_EQ(staged.statics->forces.size(), whole.statics->forces.size());
                for (std::size_t i = 0; i < staged.statics->forces.size(); ++i)
                    EXPECT_TRUE(
                        same(staged.statics->forces[i].axial, whole.statics->forces[i].axial))
                        << "member " << i;
                for (std::size_t i = 0; i < staged.statics->reactions.size(); ++i) {
                    EXPECT_TRUE(
                        same(staged.statics->reactions[i].x, whole.statics->reactions[i].x));
                    EXPECT_TRUE(
                        same(staged.statics->reactions[i].y, whole.statics->reactions[i].y));
                }
            }
            solved += staged.statics.has_value();
            // Influence can be present yet empty, and such a pass is not counted.
            lined += staged.influence && !staged.influence->empty();
            ASSERT_EQ(staged.moves.has_value(), whole.moves.has_value());
            if (staged.moves) {
                for (std::size_t j = 0; j < staged.moves->joints.size(); ++j)
                    EXPECT_TRUE(same(staged.moves->joints[j].y, whole.moves->joints[j].y))
                        << "joint " << j;
            }
            ASSERT_EQ(staged.influence.has_value(), whole.influence.has_value());
            if (staged.influence && !staged.influence->empty()) {
                ASSERT_EQ(staged.influence->front().ordinates.size(),
                          whole.influence->front().ordinates.size());
                for (std::size_t k = 0; k < staged.influence->front().ordinates.size(); ++k)
                    EXPECT_TRUE(same(staged.influence->front().ordinates[k].value,
                                     whole.influence->front().ordinates[k].value));
            }
        }
    }
    // Without these floors the test could pass with nothing solved, as two absent results compare
    // equal. Passes are counted, not files: three examples solved both plain and loaded give 6.
    EXPECT_GE(solved, 5);
    EXPECT_GE(lined, 2);
}

} // namespace
} // namespace frames
