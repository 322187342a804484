// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch_edit.h"

#include <gtest/gtest.h>

namespace frames {
namespace {

// Four joints in a row with a member between each neighbour, a support and a hinge on each
// of the two middle joints.
Sketch row()
{
    // The differing support types and the roller's normal (1, 0) let a test tell which support is
    // which after renumbering. Joint 0 is left free, and the last four parts start empty.
    return {StructureKind::Frame,
            {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
            {{0, 1}, {1, 2}, {2, 3}},
            {{1, SupportType::Pin}, {2, SupportType::Roller, 1, 0}, {3, SupportType::Fixed}},
            {1, 2},
            {},
            {},
            {},
            {}};
}

TEST(SketchEditTest, RemovingAJointTakesWhatHangsOnItAndRenumbersTheRest)
{
    // Joints 2 and 3 become 1 and 2. The members 0–1 and 1–2 go with the joint, and 2–3 is left as
    // 1–2.
    const Sketch out = edit::removeJoint(row(), 1);
    EXPECT_EQ(out.joints, (std::vector<Joint>{{0, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(out.members, (std::vector<Member>{{1, 2}}));
    EXPECT_EQ(out.supports,
              (std::vector<Support>{{1, SupportType::Roller, 1, 0}, {2, SupportType::Fixed}}));
    EXPECT_EQ(out.hinges, (std::vector<std::size_t>{1}));
}

// A selection goes at once: the members chosen, the joints with all that hangs on them, the
// rest renumbered; moved together, joints may pass over each other's old places but not land on
// a joint left behind.
TEST(SketchEditTest, SeveralPartsGoOrMoveTogether)
{
    // Joints 3 and 0, given out of order, take members 2 and 0 with them. Member 1 is named by its
    // index in the sketch as it was before the removal.
    const Sketch out = edit::removeParts(row(), {3, 0}, {1});
    EXPECT_EQ(out.joints, (std::vector<Joint>{{1, 0}, {2, 0}}));
    EXPECT_TRUE(out.members.empty());
    EXPECT_EQ(out.supports,
              (std::vector<Support>{{0, SupportType::Pin}, {1, SupportType::Roller, 1, 0}}));
    EXPECT_THROW(edit::moveJoints(row(), {0, 1}, 1, 0), SketchError); // 1 lands on joint 2
    // Each joint but the last lands where its neighbour stood, so only the positions after the
    // whole move may be compared.
    EXPECT_EQ(edit::moveJoints(row(), {0, 1, 2, 3}, 1, 0).joints,
              (std::vector<Joint>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(edit::moveJoints(row(), {2, 3}, 0, 5).joints,
              (std::vector<Joint>{{0, 0}, {1, 0}, {2, 5}, {3, 5}}));
}

// The row with a load on each joint, a member load and a stiffness entry on each member.
Sketch loadedRow()
{
    Sketch sketch = row();
    // Joint i gets x = i, member i a load of 10 + i and an EI of 20 + i, so a value found later
    // tells which entry it came from.
    for (std::size_t i = 0; i < 4; ++i)
        sketch.loads.push_back({i, wholeNumber(std::int64_t(i)), {}, Number{"1/2", true}});
    for (std::size_t i = 0; i < 3; ++i) {
        sketch.memberLoads.push_back({i, wholeNumber(std::int64_t(10 + i)), LoadDirection::Y});
        sketch.stiffness.push_back(
            {i, Rigidity{true, {}}, Rigidity{false, wholeNumber(std::int64_t(20 + i))}});
    }
    return sketch;
}

// A joint's or a member's loads are replaced as a whole, the others' kept; nothing empties them.
TEST(SketchEditTest, AJointsOrAMembersLoadIsReplacedWhole)
{
    Sketch twice = loadedRow();
    // Member 1 now carries two loads, 11 and 5. Setting its load must drop both, and the new one
    // goes to the end of the list.
    twice.memberLoads.push_back({1, wholeNumber(5), LoadDirection::Normal});
    const Sketch changed =
        edit::setMemberLoad(twice, 1, MemberLoad{1, wholeNumber(-3), LoadDirection::X});
    EXPECT_EQ(changed.memberLoads,
              (std::vector<MemberLoad>{{0, wholeNumber(10), LoadDirection::Y},
                                       {2, wholeNumber(12), LoadDirection::Y},
                                       {1, wholeNumber(-3), LoadDirection::X}}));
    EXPECT_EQ(edit::setMemberLoad(twice, 1, std::nullopt).memberLoads.size(), 2u);
    const Sketch joint = edit::setJointLoad(twice, 2, std::nullopt);
    ASSERT_EQ(joint.loads.size(), 3u);
    // The joint itself stays, so joint 3 keeps its number although its load moves up from place 3
    // to place 2.
    EXPECT_EQ(joint.loads[2].joint, 3u);
}

// A load moved onto another joint adds to its load there, as exact sums; a sum that needs more
// digits than a sketch's number holds is not kept, and a sum of nothing is no load.
TEST(SketchEditTest, AMovedLoadAddsUpExactlyOrIsNotKept)
{
    const std::optional<Sketch> moved = edit::moveJointLoad(loadedRow(), 1, 2);
    ASSERT_TRUE(moved);
    ASSERT_EQ(moved->loads.size(), 3u);
    EXPECT_EQ(edit::jointLoad(*moved, 1), (std::array<mpq_class, 3>{0, 0, 0}));
    EXPECT_EQ(edit::jointLoad(*moved, 2), (std::array<mpq_class, 3>{3, 0, 1}));

    const mpq_class third("1/999999999999999999999999999999"),
        other("1/999999999999999999999999999997");
    EXPECT_FALSE(edit::withJointLoad(row(), 0, {third + other, 0, 0}));
    const std::optional<Sketch> kept = edit::withJointLoad(row(), 0, {third, -third, 0});
    ASSERT_TRUE(kept);
    EXPECT_EQ(edit::jointLoad(*kept, 0), (std::array<mpq_class, 3>{third, -third, 0}));
    const std::optional<Sketch> none = edit::withJointLoad(loadedRow(), 3, {0, 0, 0});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->loads.size(), 3u);
}

TEST(SketchEditTest, LoadsAndStiffnessGoWithTheirJointOrMember)
{
    const Sketch noJoint = edit::removeJoint(loadedRow(), 1); // members 0 and 1 go with it
    ASSERT_EQ(noJoint.loads.size(), 3u);
    EXPECT_EQ(noJoint.loads[0].joint, 0u);
    EXPECT_EQ(noJoint.loads[1].joint, 1u);
    // An x of 2 marks this as the load of the old joint 2, now joint 1.
    EXPECT_EQ(noJoint.loads[1].x, wholeNumber(2));
    ASSERT_EQ(noJoint.memberLoads.size(), 1u);
    // The old member 2 is now member 0; 12 and 22 below are its load and its EI.
    EXPECT_EQ(noJoint.memberLoads[0].member, 0u);
    EXPECT_EQ(noJoint.memberLoads[0].w, wholeNumber(12));
    ASSERT_EQ(noJoint.stiffness.size(), 1u);
    EXPECT_EQ(noJoint.stiffness[0].member, 0u);
    EXPECT_EQ(noJoint.stiffness[0].EI->value, wholeNumber(22));

    const Sketch noMember = edit::removeMember(loadedRow(), 1);
    EXPECT_EQ(noMember.loads, loadedRow().loads);
    ASSERT_EQ(noMember.memberLoads.size(), 2u);
    EXPECT_EQ(noMember.memberLoads[1].member, 1u);
    EXPECT_EQ(noMember.memberLoads[1].w, wholeNumber(12));
    EXPECT_EQ(noMember.stiffness[1].member, 1u);
}

TEST(SketchEditTest, ATrussKeepsNoMomentsMemberLoadsOrBending)
{
    const Sketch frame = loadedRow();
    // kindEffects counts what setKind would drop: a moment on each of four joints, and a load and
    // an EI on each of three members.
    const edit::KindEffects change = edit::kindEffects(frame, StructureKind::Truss);
    EXPECT_EQ(change.momentsRemoved, 4u);
    EXPECT_EQ(change.memberLoadsRemoved, 3u);
    EXPECT_EQ(change.bendingRemoved, 3u);
    const Sketch truss = edit::setKind(frame, StructureKind::Truss);
    // Joint 0's load had nothing but its moment once its zero x is counted: x = 0 stays.
    ASSERT_EQ(truss.loads.size(), 4u);
    for (const Load &load : truss.loads)
        EXPECT_FALSE(load.m);
    EXPECT_TRUE(truss.memberLoads.empty());
    ASSERT_EQ(truss.stiffness.size(), 3u);
    EXPECT_FALSE(truss.stiffness[0].EI);
    EXPECT_TRUE(truss.stiffness[0].EA->rigid);

    // An entry whose only part is one a truss cannot hold is dropped whole, not kept empty.
    Sketch momentOnly = row();
    momentOnly.loads = {{2, {}, {}, wholeNumber(5)}};
    momentOnly.stiffness = {{0, {}, Rigidity{false, wholeNumber(3)}}};
    const Sketch bare = edit::setKind(momentOnly, StructureKind::Truss);
    EXPECT_TRUE(bare.loads.empty()) << "a load left with no part goes";
    EXPECT_TRUE(bare.stiffness.empty());
}

TEST(SketchEditTest, AMemberDrawnAcrossJointsIsSplitAtThem)
{
    // Joints 0 (0, 0), 1 (6, 3), on the way 2 (4, 2) and 3 (2, 1), off it 4 (3, 1) and 5 (8, 4)
    // beyond its end; 3 and 0 are already joined.
    const Sketch sketch{StructureKind::Truss,
                        {{0, 0}, {6, 3}, {4, 2}, {2, 1}, {3, 1}, {8, 4}},
                        {{3, 0}},
                        {},
                        {},
                        {},
                        {},
                        {},
                        {}};
    // Joints 3 and 2 lie on the line x = 2y between the ends, so the pieces are 0–3, 3–2 and 2–1.
    // The first is already there as 3–0 and is not added again. Joint 5 is on the same line but
    // past the end.
    EXPECT_EQ(edit::addMember(sketch, 0, 1).members, (std::vector<Member>{{3, 0}, {3, 2}, {2, 1}}));
    EXPECT_EQ(edit::addMember(sketch, 1, 0).members, (std::vector<Member>{{3, 0}, {1, 2}, {2, 3}}));
    // At x = 6 this line is at y = 1 + 3 × 3/5 = 2.8, just under joint 1 at y = 3, so the member
    // stays in one piece.
    EXPECT_EQ(edit::addMember(sketch, 4, 5).members, (std::vector<Member>{{3, 0}, {4, 5}}));
}

TEST(SketchEditTest, ATrussTakesPinsForFixedSupportsAndNoHinges)
{
    const Sketch frame = row();
    const edit::KindEffects change = edit::kindEffects(frame, StructureKind::Truss);
    EXPECT_EQ(change.fixedToPin, 1u);
    EXPECT_EQ(change.hingesRemoved, 2u);
    const Sketch truss = edit::setKind(frame, StructureKind::Truss);
    EXPECT_EQ(truss.supports[2], (Support{3, SupportType::Pin}));
    EXPECT_TRUE(truss.hinges.empty());
    EXPECT_EQ(edit::kindEffects(truss, StructureKind::Frame).fixedToPin, 0u);
}

// Misfits go with their members and are renumbered as member loads are; a support that
// becomes a pin keeps its settlement but the rotation, and a truss keeps no curvature.
TEST(SketchEditTest, SettlementsAndMisfitsFollowTheirSupportsAndMembers)
{
    Sketch settled = row();
    settled.supports[2].settlement = {wholeNumber(0), Number{"-1/100", true}, Number{"1/50", true}};
    settled.misfits = {{0, Number{"1/1000", true}, std::nullopt},
                       {2, Number{"1/500", true}, Number{"1/20", true}},
                       {1, std::nullopt, Number{"-1/20", true}}};
    const Sketch noMember = edit::removeMember(settled, 1);
    ASSERT_EQ(noMember.misfits.size(), 2u);
    EXPECT_EQ(noMember.misfits[0].member, 0u);
    EXPECT_EQ(noMember.misfits[1].member, 1u);
    EXPECT_EQ(noMember.misfits[1].lengthening, (Number{"1/500", true}));

    const Sketch hinged = edit::toggleHinge(settled, 3);
    EXPECT_EQ(hinged.supports[2].settlement,
              (std::vector<Number>{wholeNumber(0), Number{"-1/100", true}}));

    EXPECT_EQ(edit::kindEffects(settled, StructureKind::Truss).curvaturesRemoved, 2u);
    const Sketch truss = edit::setKind(settled, StructureKind::Truss);
    EXPECT_EQ(truss.supports[2].settlement.size(), 2u);
    ASSERT_EQ(truss.misfits.size(), 2u) << "a misfit of only a curvature goes";
    for (const Misfit &misfit : truss.misfits)
        EXPECT_FALSE(misfit.curvature);
}

TEST(SketchEditTest, AHingeOnAFixedSupportMakesItAPinAndAFixedSupportTakesTheHinge)
{
    // The first toggle adds the hinge and turns the fixed support into a pin; the second takes the
    // hinge off again.
    const Sketch hinged = edit::toggleHinge(row(), 3);
    EXPECT_EQ(hinged.supports[2].type, SupportType::Pin);
    EXPECT_EQ(edit::toggleHinge(hinged, 3).hinges, (std::vector<std::size_t>{1, 2}));
    const Sketch fixed = edit::setSupport(row(), {1, SupportType::Fixed});
    EXPECT_EQ(fixed.hinges, (std::vector<std::size_t>{2}));
    EXPECT_EQ(*edit::supportAt(fixed, 1), 2u); // replaced: the new support comes last
}

TEST(SketchEditTest, EditsThatBreakTheModelAreRefusedWithTheReason)
{
    // Gives the text of the SketchError, or "made" when the edit goes through, so an edit wrongly
    // accepted fails the comparison.
    const auto reason = [](auto &&make) {
        try {
            make();
        } catch (const SketchError &error) {
            return std::string(error.what());
        }
        return std::string("made");
    };
    // The new joint would be number 4, which is how the message names it.
    EXPECT_EQ(reason([] { edit::addJoint(row(), {2, 0}); }), "joints 2 and 4 are at one point");
    EXPECT_EQ(reason([] { edit::moveJoint(row(), 0, {3, 0}); }), "joints 0 and 3 are at one point");
    // The new member would be number 3. It runs the opposite way to member 1, but the same pair of
    // joints counts as a duplicate in either direction.
    EXPECT_EQ(reason([] { edit::addMember(row(), 2, 1); }), "members 1 and 3 join the same joints");
    EXPECT_EQ(reason([] {
                  edit::addJoint(row(), {2000000, 0});
              }),
              "joint 4 lies outside the grid (at most 1000000 either way)");
    EXPECT_EQ(
        reason([] {
            // The change to a truss keeps three supports, 0 to 2, so the refused one is number 3.
            edit::setSupport(edit::setKind(row(), StructureKind::Truss), {0, SupportType::Fixed});
        }),
        "support 3: a truss has no fixed supports (use a pin)");
}

TEST(SketchEditTest, ARollerTurnsThroughEightDirections)
{
    Support roller{0, SupportType::Roller, 0, 1};
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;
    // Eight turns must come back to the starting normal (0, 1) without meeting any direction
    // twice.
    for (int i = 0; i < 8; ++i) {
        roller = edit::turned(roller);
        seen.emplace_back(roller.normalX, roller.normalY);
    }
    EXPECT_EQ(seen.back(), (std::pair<std::int64_t, std::int64_t>(0, 1)));
    // std::unique only finds equal neighbours, hence the sort. It comes after the check of
    // seen.back(), which relies on the order of turning.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

} // namespace
} // namespace frames
