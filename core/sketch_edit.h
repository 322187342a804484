// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sketch.h"

#include <gmpxx.h>

#include <array>
#include <optional>
#include <vector>

// The edits of the sketch window, each giving a new valid sketch from a valid one or throwing
// SketchError with the reason it cannot be made.
namespace frames::edit {

Sketch addJoint(const Sketch &sketch, Joint at);
Sketch moveJoint(const Sketch &sketch, std::size_t joint, Joint to);
// The joint goes with its members, support, hinge and loads; later indices move down by one.
Sketch removeJoint(const Sketch &sketch, std::size_t joint);
// The joints moved together by (dx, dy), refused where one would land on a joint left behind.
Sketch moveJoints(const Sketch &sketch, const std::vector<std::size_t> &joints, std::int64_t dx,
                  std::int64_t dy);
// The members and the joints (with everything on them) taken out at once.
Sketch removeParts(const Sketch &sketch, const std::vector<std::size_t> &joints,
                   const std::vector<std::size_t> &members);
// The joints strictly between a and b on the segment joining them, in order from a.
std::vector<std::size_t> jointsBetween(const Sketch &sketch, std::size_t a, std::size_t b);
// A member from a to b; drawn across joints that lie on it, it is split there into members
// between them (pieces already there kept as they are, not refused).
Sketch addMember(const Sketch &sketch, std::size_t a, std::size_t b);
// The member goes with its member loads and stiffness; later indices move down by one.
Sketch removeMember(const Sketch &sketch, std::size_t member);
// The joint's loads replaced by one, or taken away where it is nothing; the same for a frame
// member's uniform loads.
Sketch setJointLoad(const Sketch &sketch, std::size_t joint, std::optional<Load> load);
Sketch setMemberLoad(const Sketch &sketch, std::size_t member, std::optional<MemberLoad> load);
// A joint's load in x, y and m as it stands: several loads on it add up.
std::array<mpq_class, 3> jointLoad(const Sketch &sketch, std::size_t joint);
// The joint's load as these sums, each kept exactly; none where a sum needs more digits than a
// sketch's number holds.
std::optional<Sketch> withJointLoad(const Sketch &sketch, std::size_t joint,
                                    const std::array<mpq_class, 3> &sums);
// The joint's load moved onto another joint, added to that one's; none where the sum cannot be
// kept exactly.
std::optional<Sketch> moveJointLoad(const Sketch &sketch, std::size_t from, std::size_t onto);
// The members' stiffness entries replaced by these (members without one keep the defaults).
Sketch setStiffness(const Sketch &sketch, std::vector<Stiffness> stiffness);
// Each support's settlement, in the supports' order (empty where it stays); the misfits whole.
Sketch setSettlements(const Sketch &sketch, std::vector<std::vector<Number>> settlements);
Sketch setMisfits(const Sketch &sketch, std::vector<Misfit> misfits);
Sketch setInfluence(const Sketch &sketch, std::vector<InfluenceLine> influence);
// The lowest chord, where a load crosses a bridge: the joints of the least y, left to right,
// as far as members join them from the leftmost.
std::vector<std::size_t> lowestChord(const Sketch &sketch);
// Metres per grid step: a positive exact number, or the default of 1 where nothing.
Sketch setGrid(const Sketch &sketch, std::optional<Number> grid);
// Puts the support on the joint, in place of any it had.
Sketch setSupport(const Sketch &sketch, Support support);
Sketch removeSupport(const Sketch &sketch, std::size_t joint);
// A hinge where there was none, none where there was one. A fixed support under a new hinge
// becomes a pin, as a hinge cannot sit on a fixed support.
Sketch toggleHinge(const Sketch &sketch, std::size_t joint);
// A truss has no fixed supports, hinges, moments, member loads or bending stiffness: the
// supports become pins, the rest goes (a load left with no part goes too).
Sketch setKind(const Sketch &sketch, StructureKind kind);

// What setKind changes on the way to a truss: fixed supports made pins, hinges, moment loads,
// member loads and EI entries removed.
struct KindEffects {
    std::size_t fixedToPin = 0, hingesRemoved = 0, momentsRemoved = 0, memberLoadsRemoved = 0,
                bendingRemoved = 0, curvaturesRemoved = 0;
};
KindEffects kindEffects(const Sketch &sketch, StructureKind kind);

// The roller's next direction when it is turned: the eight directions in steps of 45°.
Support turned(Support roller);

std::optional<std::size_t> jointAt(const Sketch &sketch, Joint at);
std::optional<std::size_t> supportAt(const Sketch &sketch, std::size_t joint);

} // namespace frames::edit
