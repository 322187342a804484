// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis.h"

#include <gmpxx.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Why a drawn structure is unstable or redundant, and what would change that.
namespace frames {

// s and k of the same members, supports and hinges in general position: every joint and every
// roller's normal moved to random values (pins, fixed supports and hinges as they are), so that
// nothing is parallel, collinear or concurrent by accident. Found as the rank at random values
// modulo a random prime p: a specialisation never has a larger rank, and a smaller one only
// where the random point is a root of some nonzero minor of order r, a polynomial of degree at
// most r, which happens with probability at most r / p < r / 2^61 (Schwartz–Zippel), or where
// p divides every coefficient of every such minor (as unlikely as for the exact rank). Throws
// as analyse.
struct GenericVerdict {
    std::int64_t rank = 0, selfStress = 0, mechanisms = 0;
};
GenericVerdict genericOf(const Sketch &sketch, Stop stop = nullptr);
// The generic verdict without more work where the exact rank is already as large as a rank of
// the matrix can be (every equation or every unknown independent): moving joints cannot raise
// it.
std::optional<GenericVerdict> genericFromExact(const Analysis &analysis);

// A member or a support to add (a support in place of the one its joint has), or a release: a
// member removed, a support weakened (to `becomes`, or taken away where that is empty), or a
// hinge added at a joint.
struct Addition {
    bool isMember = true;
    Member member; // between two joints, through no other
    Support support;
    friend bool operator==(const Addition &, const Addition &) = default;
};
struct Release {
    enum class What { Member, Support, Hinge } what = What::Member;
    std::size_t index = 0;          // the member, the support (in the sketch's list) or the joint
    std::optional<Support> becomes; // a weakened support; nothing where it goes
    friend bool operator==(const Release &, const Release &) = default;
};

// What the verdicts say together. `arrangement`: the counting rule's reading (s = max(n, 0),
// k = max(-n, 0)) differs from the generic verdict, so the members and supports are arranged
// so that some part has too many and another too few; `geometry`: the generic verdict differs
// from the exact one, so the drawn positions (parallel reactions, bars in one line) make the
// difference. Of the exact k mechanisms, `rigidBody` move the whole drawing as one body (the
// supports leave that many of its three motions free); the rest are internal.
// `stabilize` (where k > 0): additions that together leave k = 0; `removable` (where s > 0):
// releases that together leave s = 0 with k unchanged; `removableMembers`: each member that
// could go alone. They are found from exact bases, so only where basesWithinReach allows, and
// on a small sketch by trying every set where that finds none; each set is checked by the exact
// rank of the sketch it makes, and is nothing where it was not found (`noRemovable` where
// every set was tried).
// Where the supports leave the whole structure free to move because their reactions' lines
// are all parallel, or all pass through one point (a pin's joint, or where the rollers' lines
// meet): the supports' joints, and the point.
struct ReactionLines {
    bool parallel = true; // else concurrent
    std::vector<std::size_t> joints;
    std::array<mpq_class, 2> point{}; // of concurrent lines, in grid steps
};

// Two members in one line at a joint that nothing else holds (a truss's joint, or a frame's
// hinge, of no other member and no support): the joint moves across the line.
struct CollinearPair {
    std::size_t joint = 0, first = 0, second = 0; // first < second
    friend bool operator==(const CollinearPair &, const CollinearPair &) = default;
};

struct Explanation {
    GenericVerdict generic;
    bool arrangement = false, geometry = false;
    std::optional<ReactionLines> reactionLines; // where the geometry's cause is the reactions
    std::vector<CollinearPair> collinear;       // where it is members in one line
    std::int64_t rigidBody = 0;
    std::optional<std::vector<Addition>> stabilize;
    std::optional<std::vector<Release>> removable;
    // Each member whose removal alone would lower s and keep k (where s > 0 and within reach).
    std::vector<bool> removableMembers;
    // No set of releases leaves s = 0 with k kept: every set was tried.
    bool noRemovable = false;
};
Explanation explanationOf(const Sketch &sketch, const EquilibriumMatrix &equilibrium,
                          const Analysis &analysis, const GenericVerdict &generic,
                          Stop stop = nullptr);

// The sketch with the additions made (each support in place of its joint's own), or with the
// releases made.
Sketch withAdditions(const Sketch &sketch, const std::vector<Addition> &additions);
Sketch withReleases(const Sketch &sketch, const std::vector<Release> &releases);

} // namespace frames
