// SPDX-License-Identifier: GPL-3.0-or-later
#include "explanation.h"

#include "sketch_edit.h"
#include "suggestions.h"

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <tuple>
#include <utility>

namespace frames {
namespace {

using Vector = std::vector<mpz_class>;

// Of the three motions of the whole drawing as one body (along x, along y, turning about the
// origin), how many its supports leave free: the motions' rank less the rank of the reactions'
// work on them. Members deform under none of them, nor do freed ends turn against their joint.
std::int64_t rigidBodyMotions(const Sketch &sketch, const EquilibriumMatrix &eq)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    // Gives what unit amounts of the three whole-body motions do to one freedom of a joint.
    // Turning by t about the origin moves a joint at (x, y) by (-y t, x t) to first order and
    // rotates it by t, hence the third entries -y, x and 1.
    const auto motion = [&](std::size_t joint, std::size_t freedom) {
        const Joint &at = sketch.joints[joint];
        if (freedom == 2)
            return Vector{0, 0, 1};
        return freedom == 0 ? Vector{1, 0, -at.y} : Vector{0, 1, at.x};
    };
    std::vector<Vector> motions;
    // The motions' rank is not taken to be 3. A truss with a single joint at (2, 3) gives the rows
    // (1, 0, -3) and (0, 1, 2), rank 2, because turning moves that joint only as some shift would.
    // With no joints the rank is 0.
    for (std::size_t joint = 0; joint < sketch.joints.size(); ++joint) {
        for (std::size_t freedom = 0; freedom < (frame ? 3u : 2u); ++freedom)
            motions.push_back(motion(joint, freedom));
    }
    std::vector<Vector> work;
    for (std::size_t c = 0; c < eq.matrix.columns.size(); ++c) {
        if (!eq.columnOwner[c].support)
            continue;
        Vector sum{0, 0, 0};
        // Adds up the work of one reaction on each of the three motions. The entry's row, less the
        // first row of the support's joint, tells which freedom it acts on, so a support's column
        // must have entries only in the rows of its own joint.
        for (const auto &[row, value] : eq.matrix.columns[c]) {
            const Support &s = sketch.supports[eq.columnOwner[c].index];
            const std::size_t freedom = row - eq.jointRow[s.joint];
            const Vector m = motion(s.joint, freedom);
            for (std::size_t k = 0; k < 3; ++k)
                sum[k] += m[k] * value;
        }
        work.push_back(std::move(sum));
    }
    // Each work row is a combination of motion rows, so its rank cannot exceed theirs and the
    // unsigned difference does not wrap. In a frame held by one pin at the origin the reactions
    // give (1, 0, 0) and (0, 1, 0), leaving 3 - 2 = 1 motion, the turning.
    return std::int64_t(rankOf(std::move(motions)) - rankOf(std::move(work)));
}

} // namespace

GenericVerdict genericOf(const Sketch &sketch, Stop stop)
{
    const std::uint64_t p = randomPrime();
    std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::uint64_t> pick(0, p - 1);
    const auto random = [&] { return std::int64_t(pick(generator)); };
    std::vector<Joint> places(sketch.joints.size());
    for (Joint &at : places)
        at = {random(), random()};
    // One entry per support, fillers for pins and fixed supports included, so that a support's
    // index also finds its normal.
    std::vector<std::pair<std::int64_t, std::int64_t>> normals;
    for (const Support &s : sketch.supports) {
        if (s.type == SupportType::Roller)
            normals.emplace_back(random(), random());
        else
            normals.emplace_back(0, 0);
    }
    const EquilibriumMatrix eq = equilibriumMatrixModulo(sketch, places, normals, p);
    GenericVerdict out;
    out.rank = std::int64_t(rankAt(eq.matrix, p, stop));
    // Columns beyond the rank are dependent unknowns, which give s, and rows beyond it are unmet
    // equations, which give k. With 4 rows, 3 columns and rank 3, s is 0 and k is 1.
    out.selfStress = std::int64_t(eq.matrix.columns.size()) - out.rank;
    out.mechanisms = std::int64_t(eq.matrix.rows) - out.rank;
    return out;
}

std::optional<GenericVerdict> genericFromExact(const Analysis &analysis)
{
    // With 5 unknowns and 6 equations an exact rank of 5 settles the matter at s = 0 and k = 1. A
    // rank of 4 might be an accident of the drawn positions, so the caller gets nothing and has to
    // use genericOf.
    if (analysis.rank < std::min(analysis.unknowns, analysis.equations))
        return std::nullopt;
    return GenericVerdict{analysis.rank, analysis.selfStress, analysis.mechanisms};
}

namespace {

// Whether the supports' reactions all act along parallel lines or through one point, so that
// they leave the structure a motion (a slide, a turn about the point): each roller's along its
// normal through its joint, a pin's every line through its joint. Nothing where a support is
// fixed, or the lines neither are parallel nor meet in one point.
std::optional<ReactionLines> reactionLinesOf(const Sketch &sketch)
{
    if (sketch.supports.size() < 2)
        return std::nullopt;
    ReactionLines out;
    std::vector<const Support *> rollers, pins;
    for (const Support &s : sketch.supports) {
        out.joints.push_back(s.joint);
        if (s.type == SupportType::Fixed)
            return std::nullopt;
        (s.type == SupportType::Roller ? rollers : pins).push_back(&s);
    }
    const auto at = [&](const Support *s) { return sketch.joints[s->joint]; };
    // Parallel: rollers alone, every normal in the first one's direction.
    if (pins.empty() && std::all_of(rollers.begin(), rollers.end(), [&](const Support *s) {
            return s->normalX * rollers[0]->normalY - s->normalY * rollers[0]->normalX == 0;
        }))
        return out;
    out.parallel = false;
    // Concurrent: the pin's joint (pins on one joint at most), or where two rollers' lines meet.
    if (!pins.empty()) {
        for (const Support *p : pins) {
            if (p->joint != pins[0]->joint)
                return std::nullopt;
        }
        out.point = {mpq_class(at(pins[0]).x), mpq_class(at(pins[0]).y)};
    } else {
        // Two lines p + t n and q + u m meet where (p - q) × m = -t n × m.
        const Support *a = rollers[0], *b = nullptr;
        for (const Support *r : rollers) {
            if (a->normalX * r->normalY - a->normalY * r->normalX != 0) {
                b = r;
                break;
            }
        }
        if (!b)
            return std::nullopt;
        const mpq_class cross(a->normalX * b->normalY - a->normalY * b->normalX),
            t = -mpq_class((at(a).x - at(b).x) * b->normalY - (at(a).y - at(b).y) * b->normalX) /
                cross;
        out.point = {at(a).x + t * a->normalX, at(a).y + t * a->normalY};
    }
    // Every roller's line passes through the point.
    for (const Support *r : rollers) {
        if ((out.point[0] - at(r).x) * r->normalY - (out.point[1] - at(r).y) * r->normalX != 0)
            return std::nullopt;
    }
    return out;
}

// Each joint that two members in one line alone hold: no support there, and in a frame a
// hinge (a rigid joint holds the line straight).
std::vector<CollinearPair> collinearPairsOf(const Sketch &sketch)
{
    std::vector<std::vector<std::size_t>> meeting(sketch.joints.size());
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        meeting[sketch.members[i].a].push_back(i);
        meeting[sketch.members[i].b].push_back(i);
    }
    std::vector<bool> supported(sketch.joints.size(), false), hinged(sketch.joints.size(), false);
    for (const Support &s : sketch.supports)
        supported[s.joint] = true;
    for (std::size_t h : sketch.hinges)
        hinged[h] = true;
    std::vector<CollinearPair> out;
    for (std::size_t j = 0; j < sketch.joints.size(); ++j) {
        if (meeting[j].size() != 2 || supported[j] ||
            (sketch.kind == StructureKind::Frame && !hinged[j]))
            continue;
        const auto direction = [&](std::size_t i) {
            const Member &m = sketch.members[i];
            const Joint &a = sketch.joints[m.a], &b = sketch.joints[m.b];
            return std::pair(b.x - a.x, b.y - a.y);
        };
        const auto [x1, y1] = direction(meeting[j][0]);
        const auto [x2, y2] = direction(meeting[j][1]);
        if (x1 * y2 - y1 * x2 == 0)
            out.push_back({j, meeting[j][0], meeting[j][1]});
    }
    return out;
}

} // namespace

Explanation explanationOf(const Sketch &sketch, const EquilibriumMatrix &equilibrium,
                          const Analysis &analysis, const GenericVerdict &generic, Stop stop)
{
    Explanation out;
    out.generic = generic;
    const std::int64_t n = std::int64_t(analysis.counts.degree);
    out.arrangement = generic.selfStress != std::max<std::int64_t>(n, 0) ||
                      generic.mechanisms != std::max<std::int64_t>(-n, 0);
    out.geometry =
        generic.selfStress != analysis.selfStress || generic.mechanisms != analysis.mechanisms;
    out.rigidBody = analysis.mechanisms > 0 ? rigidBodyMotions(sketch, equilibrium) : 0;
    // The supports' lines are the cause where they leave the drawing as one body a motion that
    // general position would not.
    if (out.geometry && out.rigidBody > 0)
        out.reactionLines = reactionLinesOf(sketch);
    // Members in one line are the cause where the drawing has internal mechanisms it would not
    // have in general position.
    if (out.geometry && analysis.mechanisms > out.rigidBody)
        out.collinear = collinearPairsOf(sketch);
    if (!basesWithinReach(analysis))
        return out;
    try {
        if (analysis.mechanisms > 0)
            out.stabilize = stabilizing(sketch, equilibrium, stop);
        if (analysis.selfStress > 0) {
            out.removable = releasing(sketch, equilibrium, analysis, out.removableMembers, stop);
            if (!out.removable) {
                out.removable = searchingReleases(sketch, analysis, stop);
                out.noRemovable = out.removable && out.removable->empty();
                if (out.noRemovable)
                    out.removable.reset();
            }
        }
    } catch (const TooLarge &) {
        // Bases past their budget: the verdicts stand without suggestions.
    }
    return out;
}

Sketch withAdditions(const Sketch &sketch, const std::vector<Addition> &additions)
{
    Sketch out = sketch;
    for (const Addition &addition : additions) {
        out = addition.isMember ? edit::addMember(out, addition.member.a, addition.member.b)
                                : edit::setSupport(out, addition.support);
    }
    return out;
}

Sketch withReleases(const Sketch &sketch, const std::vector<Release> &releases)
{
    // Supports by their joints and members from the last down, as indices move when they go.
    Sketch out = sketch;
    std::vector<std::size_t> members;
    for (const Release &release : releases) {
        switch (release.what) {
        case Release::What::Support: {
            // The index refers to the sketch passed in, not to `out`, whose list may have changed
            // with earlier releases. An index out of range throws.
            const std::size_t joint = sketch.supports.at(release.index).joint;
            out = release.becomes ? edit::setSupport(out, *release.becomes)
                                  : edit::removeSupport(out, joint);
            break;
        }
        case Release::What::Hinge:
            // This toggles, so a release must name a joint that has no hinge yet, and name it
            // once. releasing keeps to that by passing over hinged joints.
            out = edit::toggleHinge(out, release.index);
            break;
        case Release::What::Member:
            members.push_back(release.index);
            break;
        }
    }
    // Sorting through reverse iterators gives descending order. With members 2 and 5, member 5
    // goes first and 2 still has its index; the other way round, 5 would by then have become 4.
    std::sort(members.rbegin(), members.rend());
    for (std::size_t member : members)
        out = edit::removeMember(out, member);
    return out;
}

} // namespace frames
