// SPDX-License-Identifier: GPL-3.0-or-later
#include "working.h"

#include "sketch_file.h"

#include <gtest/gtest.h>

namespace frames {
namespace {

// The Pratt truss of the examples: four 3 m panels 4 m deep, 10 kN down at each inner bottom
// joint, a pin at joint 0 and a roller at joint 4; by the method of joints the end post 0-5
// pushes 75/4 kN and the bottom chord pulls 45/4 kN.
Sketch pratt()
{
    return readSketchFile(FRAMES_EXAMPLES "/pratt-truss.frames");
}

TEST(ForcesWorkingTest, AJointsEquilibriumWithEveryTermPutIn)
{
    const Sketch sketch = pratt();
    const Statics statics = staticsOf(sketch, analyse(sketch));
    // At the pin: the chord pulls right, the post (at 3-4-5) pushes down and left, the pin
    // holds 15 kN up.
    // Each number an island (U+2066 … U+2069), and each sum one, read left to right.
    EXPECT_EQ(
        jointWorking(sketch, statics, 0),
        (std::vector<std::string>{
            "تعادل گره ⁦0⁩ (⁦kN⁩):",
            "⁦ΣFx = ⁦45/4⁩ (عضو ⁦0⁩) + ⁦(-45/4)⁩ (عضو ⁦6⁩) + ⁦0⁩ (تکیه‌گاه ⁦0⁩) = 0⁩",
            "⁦ΣFy = ⁦0⁩ (عضو ⁦0⁩) + ⁦(-15)⁩ (عضو ⁦6⁩) + ⁦15⁩ (تکیه‌گاه ⁦0⁩) = 0⁩"}));
    // A loaded bottom joint: its two chords, its vertical and the load.
    const std::vector<std::string> loaded = jointWorking(sketch, statics, 1);
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_TRUE(loaded[2].ends_with("⁦(-10)⁩ (بار) = 0⁩")) << loaded[2];
}

TEST(ForcesWorkingTest, AMembersForceByTheMethodOfJointsOrTheWholeSystem)
{
    const Sketch sketch = pratt();
    const Analysis a = analyse(sketch);
    const Statics statics = staticsOf(sketch, a);
    // The reactions first, then joint 0 gives the chord and the end post.
    EXPECT_EQ(
        memberWorking(sketch, a, statics, 6),
        "عضو ⁦6⁩: ⁦N = -75/4 kN⁩، از تعادل گره ⁦0⁩، گام ⁦1⁩ روش گره‌ها.");
    EXPECT_EQ(
        memberWorking(sketch, a, statics, 0),
        "عضو ⁦0⁩: ⁦N = 45/4 kN⁩، از تعادل گره ⁦0⁩، گام ⁦1⁩ روش گره‌ها.");
    // Every member is reached, each at a later step than the joint before it needed.
    for (std::size_t i = 0; i < sketch.members.size(); ++i)
        EXPECT_NE(memberWorking(sketch, a, statics, i).find("روش گره‌ها"),
                  std::string::npos)
            << i;
    // A redundant bar: nothing but the whole system finds it.
    Sketch redundant = sketch;
    redundant.members.push_back({0, 2});
    const Analysis r = analyse(redundant);
    ASSERT_EQ(r.selfStress, 1);
    const Statics solved = staticsOf(redundant, r);
    EXPECT_TRUE(
        memberWorking(redundant, r, solved, 0)
            .ends_with(
                "از حل هم‌زمان معادلات تعادل همهٔ گره‌ها و سازگاری تغییر شکل‌ها."));
}

} // namespace
} // namespace frames
