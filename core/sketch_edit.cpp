// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch_edit.h"

#include <algorithm>
#include <array>
#include <functional>

namespace frames::edit {
namespace {

// Edits a sketch without touching the caller's: an edit copies the sketch, changes the copy and
// returns it once validate has accepted it, so a refused edit throws SketchError and leaves the
// original as it was. Joints, members and supports refer to one another by index, so taking one
// out means dropping what hangs on it and shifting the later indices down, which dropMembers,
// dropSupports and removeJoint share out between them. Larger edits are built from smaller ones,
// and a few queries find joints, sum loads or foretell what a change of kind costs.
Sketch checked(Sketch sketch)
{
    // Runs before validate, so that an influence line whose response or path the edit took away is
    // dropped quietly and does not get the whole edit refused.
    keepFittingInfluence(sketch);
    validate(sketch);
    return sketch;
}

// Takes out the members marked gone, with their member loads, stiffness and misfits; later
// members' indices move down.
void dropMembers(Sketch &sketch, const std::vector<bool> &gone)
{
    // Maps old index to new, by counting the members kept so far. With the middle one of three
    // gone, after is {0, 1, 1}. A gone member's slot holds its successor's new index, so whatever
    // refers to it must be erased before the mapping is applied. gone needs one flag a member.
    std::vector<std::size_t> after(sketch.members.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        after[i] = kept;
        if (!gone[i])
            sketch.members[kept++] = sketch.members[i];
    }
    sketch.members.resize(kept);
    std::erase_if(sketch.memberLoads, [&](const MemberLoad &load) { return gone[load.member]; });
    for (MemberLoad &load : sketch.memberLoads)
        load.member = after[load.member];
    std::erase_if(sketch.stiffness, [&](const Stiffness &entry) { return gone[entry.member]; });
    for (Stiffness &entry : sketch.stiffness)
        entry.member = after[entry.member];
    std::erase_if(sketch.misfits, [&](const Misfit &misfit) { return gone[misfit.member]; });
    for (Misfit &misfit : sketch.misfits)
        misfit.member = after[misfit.member];
    // An influence line goes here only if its response is of a removed member; responses at
    // supports carry no member index and pass untouched.
    std::erase_if(sketch.influence, [&](const InfluenceLine &line) {
        return line.response.member && gone[*line.response.member];
    });
    for (InfluenceLine &line : sketch.influence) {
        if (line.response.member)
            line.response.member = after[*line.response.member];
    }
}

// Takes out the supports on the joints marked gone, with the influence lines of their
// reactions; later supports' indices move down.
void dropSupports(Sketch &sketch, const std::function<bool(std::size_t joint)> &gone)
{
    // Empty for a support that goes, its new index for one that stays. With the first of two
    // supports gone this is {empty, 0}, and the erase below leaves only lines whose entry can be
    // dereferenced.
    std::vector<std::optional<std::size_t>> after(sketch.supports.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sketch.supports.size(); ++i) {
        if (!gone(sketch.supports[i].joint)) {
            after[i] = kept;
            sketch.supports[kept++] = sketch.supports[i];
        }
    }
    sketch.supports.resize(kept);
    std::erase_if(sketch.influence, [&](const InfluenceLine &line) {
        return line.response.support && !after[*line.response.support];
    });
    for (InfluenceLine &line : sketch.influence) {
        if (line.response.support)
            line.response.support = *after[*line.response.support];
    }
}

} // namespace

// Compares grid coordinates exactly. In a valid sketch no two joints share a point, so the first
// match is the only one.
std::optional<std::size_t> jointAt(const Sketch &sketch, Joint at)
{
    const auto found = std::find(sketch.joints.begin(), sketch.joints.end(), at);
    if (found == sketch.joints.end())
        return std::nullopt;
    return std::size_t(found - sketch.joints.begin());
}

// The first match is enough, since validate allows at most one support a joint.
std::optional<std::size_t> supportAt(const Sketch &sketch, std::size_t joint)
{
    for (std::size_t i = 0; i < sketch.supports.size(); ++i) {
        if (sketch.supports[i].joint == joint)
            return i;
    }
    return std::nullopt;
}

// The new joint goes last, so existing indices stay valid; a point already taken is refused by the
// check.
Sketch addJoint(const Sketch &sketch, Joint at)
{
    Sketch out = sketch;
    out.joints.push_back(at);
    return checked(std::move(out));
}

// Members, supports and loads name the joint by index and so follow it. An index out of range
// throws std::out_of_range, not SketchError.
Sketch moveJoint(const Sketch &sketch, std::size_t joint, Joint to)
{
    Sketch out = sketch;
    out.joints.at(joint) = to;
    return checked(std::move(out));
}

// Works list by list in one pattern: first drop what refers to the joint, then renumber the rest.
// The joint must exist, as the erase does not check its index.
Sketch removeJoint(const Sketch &sketch, std::size_t joint)
{
    // New index of a joint that stays: with joint 2 removed, 3 becomes 2 and 1 remains 1. Joint 2
    // itself also maps to 2, the index its successor takes, which is why references to it must be
    // gone before this is applied.
    const auto after = [joint](std::size_t index) { return index > joint ? index - 1 : index; };
    Sketch out = sketch;
    out.joints.erase(out.joints.begin() + std::ptrdiff_t(joint));
    std::vector<bool> gone(sketch.members.size());
    for (std::size_t i = 0; i < sketch.members.size(); ++i)
        gone[i] = sketch.members[i].a == joint || sketch.members[i].b == joint;
    // Before the ends are renumbered: a member still ending at the removed joint would otherwise
    // be attached to the joint that takes over its index.
    dropMembers(out, gone);
    for (Member &m : out.members)
        m = {after(m.a), after(m.b)};
    dropSupports(out, [joint](std::size_t at) { return at == joint; });
    for (Support &s : out.supports)
        s.joint = after(s.joint);
    // An influence line whose path crosses the joint goes with it.
    std::erase_if(out.influence, [joint](const InfluenceLine &line) {
        return std::find(line.path.begin(), line.path.end(), joint) != line.path.end();
    });
    for (InfluenceLine &line : out.influence) {
        for (std::size_t &at : line.path)
            at = after(at);
    }
    // Erasing first matters: with hinges {2, 3} and joint 2 removed, this leaves {3}, then {2}.
    // Renumbering first would give {2, 2}, and the erase would take both.
    std::erase(out.hinges, joint);
    for (std::size_t &at : out.hinges)
        at = after(at);
    std::erase_if(out.loads, [joint](const Load &load) { return load.joint == joint; });
    for (Load &load : out.loads)
        load.joint = after(load.joint);
    return checked(std::move(out));
}

Sketch moveJoints(const Sketch &sketch, const std::vector<std::size_t> &joints, std::int64_t dx,
                  std::int64_t dy)
{
    Sketch out = sketch;
    // The whole group is moved before the one check, so a joint may land where another of the
    // group stood: (0, 0) and (1, 0) can both shift right by 1.
    for (std::size_t joint : joints) {
        Joint &at = out.joints.at(joint);
        at = {at.x + dx, at.y + dy};
    }
    return checked(std::move(out)); // two joints at one point are refused there
}

Sketch removeParts(const Sketch &sketch, const std::vector<std::size_t> &joints,
                   const std::vector<std::size_t> &members)
{
    Sketch out = sketch;
    // Both lists hold indices of the sketch as given, so the members go first; removing a joint
    // takes its members along and would shift the indices of the others.
    std::vector<bool> gone(sketch.members.size());
    for (std::size_t member : members)
        gone.at(member) = true;
    dropMembers(out, gone);
    // From the last down, so that the joints still to go keep their indices.
    std::vector<std::size_t> order = joints;
    std::sort(order.rbegin(), order.rend());
    // After the sort equal indices are neighbours, so a joint listed twice is removed once and its
    // successor is spared.
    order.erase(std::unique(order.begin(), order.end()), order.end());
    for (std::size_t joint : order)
        out = removeJoint(out, joint);
    return checked(std::move(out));
}

// Gives the joints strictly inside the segment, ordered from a to b, without the ends. If a and b
// are the same joint the result is empty.
std::vector<std::size_t> jointsBetween(const Sketch &sketch, std::size_t a, std::size_t b)
{
    // Exactly, by integer cross and dot products.
    const Joint &from = sketch.joints.at(a), &to = sketch.joints.at(b);
    const std::int64_t dx = to.x - from.x, dy = to.y - from.y;
    std::vector<std::pair<std::int64_t, std::size_t>> along; // (distance along, joint)
    for (std::size_t k = 0; k < sketch.joints.size(); ++k) {
        const std::int64_t px = sketch.joints[k].x - from.x, py = sketch.joints[k].y - from.y;
        // Zero cross product means on the line; a dot product between 0 and the squared length
        // means between the ends. From (0, 0) to (4, 2), joint (2, 1) has cross 2·2 - 1·4 = 0 and
        // dot 2·4 + 1·2 = 10, under 20, so it counts. Coordinates within the limit of 1'000'000
        // keep these sums below 10^13, far inside 64 bits.
        const std::int64_t dot = px * dx + py * dy;
        if (k != a && k != b && px * dy - py * dx == 0 && dot > 0 && dot < dx * dx + dy * dy)
            along.emplace_back(dot, k);
    }
    std::sort(along.begin(), along.end());
    std::vector<std::size_t> out;
    for (const auto &point : along)
        out.push_back(point.second);
    return out;
}

// With joints at (0, 0), (2, 0) and (4, 0), a member from the first to the last is added as two,
// meeting at the middle one.
Sketch addMember(const Sketch &sketch, std::size_t a, std::size_t b)
{
    // Each joint the segment passes through becomes an end, as a member drawn across a joint is
    // meant to meet it.
    std::vector<std::size_t> along = jointsBetween(sketch, a, b);
    Sketch out = sketch;
    if (along.empty()) { // a member as drawn: one that is there already is refused
        out.members.push_back({a, b});
        return checked(std::move(out));
    }
    std::size_t start = a;
    // With b as the last stop, each pass joins start to the next joint and then moves start there.
    along.push_back(b);
    for (const std::size_t end : along) {
        const bool there =
            std::any_of(out.members.begin(), out.members.end(), [&](const Member &m) {
                // The ends are put in order before comparing, so a member from 3 to 1 counts as
                // the one from 1 to 3. A piece already there is skipped, not refused, and the rest
                // are still added.
                return std::minmax(m.a, m.b) == std::minmax(start, end);
            });
        if (!there)
            out.members.push_back({start, end});
        start = end;
    }
    return checked(std::move(out));
}

Sketch removeMember(const Sketch &sketch, std::size_t member)
{
    Sketch out = sketch;
    std::vector<bool> gone(sketch.members.size());
    // at() turns an index out of range into std::out_of_range before anything is removed.
    gone.at(member) = true;
    dropMembers(out, gone);
    return checked(std::move(out));
}

namespace {

// The entries of one joint or member in one of the sketch's lists replaced by this one, or
// taken away.
template <class Entry>
Sketch replaced(const Sketch &sketch, std::vector<Entry> Sketch::*list, std::size_t Entry::*owner,
                std::size_t index, std::optional<Entry> entry)
{
    // The entry's own index is not compared with index, so callers must pass an entry for that
    // same joint or member. The check that follows sees the finished list only.
    Sketch out = sketch;
    std::erase_if(out.*list, [&](const Entry &e) { return e.*owner == index; });
    if (entry)
        (out.*list).push_back(std::move(*entry));
    return checked(std::move(out));
}

} // namespace

Sketch setJointLoad(const Sketch &sketch, std::size_t joint, std::optional<Load> load)
{
    return replaced(sketch, &Sketch::loads, &Load::joint, joint, std::move(load));
}

Sketch setMemberLoad(const Sketch &sketch, std::size_t member, std::optional<MemberLoad> load)
{
    return replaced(sketch, &Sketch::memberLoads, &MemberLoad::member, member, std::move(load));
}

// Sums x, y and moment over the loads on the joint in exact rationals; an absent part adds
// nothing, and a joint without loads gives three zeros. Loads with x of 3 and -1 give 2.
std::array<mpq_class, 3> jointLoad(const Sketch &sketch, std::size_t joint)
{
    std::array<mpq_class, 3> sums = {0, 0, 0};
    for (const Load &l : sketch.loads) {
        if (l.joint != joint)
            continue;
        const std::optional<Number> *parts[] = {&l.x, &l.y, &l.m};
        for (std::size_t k = 0; k < 3; ++k) {
            if (*parts[k])
                sums[k] += valueOf(**parts[k]);
        }
    }
    return sums;
}

namespace {

// A part of a joint's load as the file writes it: nothing where it is zero.
std::optional<Number> writtenPart(const mpq_class &v)
{
    if (v == 0)
        return std::nullopt;
    // Reduced to lowest terms before it becomes text, so 6/4 is written as 3/2.
    mpq_class canonical = v;
    canonical.canonicalize();
    return typedNumber(canonical.get_str());
}

} // namespace

// Puts one load in place of whatever the joint carried. Three zero sums leave load empty, which
// removes the joint's loads. An empty result means a sum could not be written as a number, while a
// broken rule of the model still throws.
std::optional<Sketch> withJointLoad(const Sketch &sketch, std::size_t joint,
                                    const std::array<mpq_class, 3> &sums)
{
    std::optional<Load> load;
    if (sums[0] != 0 || sums[1] != 0 || sums[2] != 0) {
        load = Load{joint, writtenPart(sums[0]), writtenPart(sums[1]), writtenPart(sums[2])};
        // A part that is not zero yet has no number is one too long to keep.
        const std::optional<Number> *parts[] = {&load->x, &load->y, &load->m};
        for (std::size_t k = 0; k < 3; ++k) {
            if (sums[k] != 0 && !*parts[k])
                return std::nullopt;
        }
    }
    return setJointLoad(sketch, joint, std::move(load));
}

std::optional<Sketch> moveJointLoad(const Sketch &sketch, std::size_t from, std::size_t onto)
{
    // Both sums are read from the sketch before anything is cleared, then the source is emptied
    // and the total written onto the target as a single load.
    const std::array<mpq_class, 3> moved = jointLoad(sketch, from);
    std::array<mpq_class, 3> there = jointLoad(sketch, onto);
    for (std::size_t k = 0; k < 3; ++k)
        there[k] += moved[k];
    return withJointLoad(setJointLoad(sketch, from, std::nullopt), onto, there);
}

Sketch setStiffness(const Sketch &sketch, std::vector<Stiffness> stiffness)
{
    Sketch out = sketch;
    out.stiffness = std::move(stiffness);
    return checked(std::move(out));
}

Sketch setSettlements(const Sketch &sketch, std::vector<std::vector<Number>> settlements)
{
    Sketch out = sketch;
    // Matched to supports by position: supports beyond the end of a shorter list keep their
    // settlement, and surplus entries are ignored.
    for (std::size_t i = 0; i < out.supports.size() && i < settlements.size(); ++i)
        out.supports[i].settlement = std::move(settlements[i]);
    return checked(std::move(out));
}

Sketch setMisfits(const Sketch &sketch, std::vector<Misfit> misfits)
{
    Sketch out = sketch;
    out.misfits = std::move(misfits);
    return checked(std::move(out));
}

Sketch setInfluence(const Sketch &sketch, std::vector<InfluenceLine> influence)
{
    Sketch out = sketch;
    out.influence = std::move(influence);
    // Calls validate directly, not through checked, so lines the caller passes in are not silently
    // dropped for failing to fit.
    validate(out);
    return out;
}

// Finds a path along the lowest joints, left to right, stopping at the first gap. With such joints
// at x = 0, 4, 8 and 12 and no member between the last two, it returns the first three. It is
// empty without joints and can be a single joint.
std::vector<std::size_t> lowestChord(const Sketch &sketch)
{
    std::vector<std::size_t> low;
    for (std::size_t j = 0; j < sketch.joints.size(); ++j) {
        // A lower joint discards those gathered so far, and the next test then takes it as the new
        // first. For heights 3, 0, 0 the list goes {0}, {1}, {1, 2}.
        if (!low.empty() && sketch.joints[j].y < sketch.joints[low.front()].y)
            low.clear();
        if (low.empty() || sketch.joints[j].y == sketch.joints[low.front()].y)
            low.push_back(j);
    }
    std::sort(low.begin(), low.end(), [&](std::size_t a, std::size_t b) {
        return sketch.joints[a].x < sketch.joints[b].x;
    });
    std::vector<std::size_t> path;
    for (std::size_t j : low) {
        const bool joined =
            path.empty() ||
            std::any_of(sketch.members.begin(), sketch.members.end(), [&](const Member &m) {
                return (m.a == path.back() && m.b == j) || (m.b == path.back() && m.a == j);
            });
        if (!joined)
            break;
        path.push_back(j);
    }
    return path;
}

Sketch setGrid(const Sketch &sketch, std::optional<Number> grid)
{
    Sketch out = sketch;
    out.grid = std::move(grid);
    return checked(std::move(out));
}

Sketch setSupport(const Sketch &sketch, Support support)
{
    // The old support goes first, as a joint may have only one. Influence lines of its reactions
    // go with it, even when the new support is of the same type, and the new one takes the last
    // index.
    Sketch out = removeSupport(sketch, support.joint);
    if (support.type == SupportType::Fixed)
        std::erase(out.hinges, support.joint); // a fixed support holds the joint rigid
    out.supports.push_back(support);
    return checked(std::move(out));
}

// On a joint without a support nothing is dropped, and the copy comes back checked.
Sketch removeSupport(const Sketch &sketch, std::size_t joint)
{
    Sketch out = sketch;
    dropSupports(out, [joint](std::size_t at) { return at == joint; });
    return checked(std::move(out));
}

Sketch toggleHinge(const Sketch &sketch, std::size_t joint)
{
    Sketch out = sketch;
    // erase returns how many it took out: zero means the joint had no hinge, so one is added. A
    // fixed support there must then become a pin, since validate refuses a hinge at a fixed
    // support.
    if (std::erase(out.hinges, joint) == 0) {
        out.hinges.push_back(joint);
        for (Support &s : out.supports) {
            if (s.joint == joint && s.type == SupportType::Fixed) {
                s.type = SupportType::Pin;
                if (!s.settlement.empty())
                    s.settlement.pop_back(); // a pin does not turn the structure
            }
        }
    }
    return checked(std::move(out));
}

// Counts what setKind would take away, without changing the sketch. Only a change to a truss loses
// anything, so the two functions must be kept in step.
KindEffects kindEffects(const Sketch &sketch, StructureKind kind)
{
    KindEffects change;
    if (kind == StructureKind::Truss) {
        change.fixedToPin = std::size_t(
            std::count_if(sketch.supports.begin(), sketch.supports.end(),
                          [](const Support &s) { return s.type == SupportType::Fixed; }));
        change.hingesRemoved = sketch.hinges.size();
        change.momentsRemoved = std::size_t(std::count_if(sketch.loads.begin(), sketch.loads.end(),
                                                          [](const Load &load) { return load.m; }));
        change.memberLoadsRemoved = sketch.memberLoads.size();
        change.bendingRemoved =
            std::size_t(std::count_if(sketch.stiffness.begin(), sketch.stiffness.end(),
                                      [](const Stiffness &entry) { return entry.EI; }));
        change.curvaturesRemoved =
            std::size_t(std::count_if(sketch.misfits.begin(), sketch.misfits.end(),
                                      [](const Misfit &misfit) { return misfit.curvature; }));
    }
    return change;
}

Sketch setKind(const Sketch &sketch, StructureKind kind)
{
    Sketch out = sketch;
    out.kind = kind;
    // Strips what a truss may not have, so that the check accepts the result; a change to a frame
    // needs no such clearing.
    if (kind == StructureKind::Truss) {
        for (Support &s : out.supports) {
            if (s.type == SupportType::Fixed) {
                s.type = SupportType::Pin;
                // A pin settles as the fixed support did, without its rotation.
                if (!s.settlement.empty())
                    s.settlement.pop_back();
            }
        }
        out.hinges.clear();
        for (Misfit &misfit : out.misfits)
            misfit.curvature.reset();
        // Clearing the curvature can leave an entry with nothing in it, and such entries are
        // dropped. One with a lengthening stays, as do loads with a force and stiffness entries
        // with EA below.
        std::erase_if(out.misfits, [](const Misfit &misfit) { return !misfit.lengthening; });
        out.memberLoads.clear();
        for (Load &load : out.loads)
            load.m.reset();
        std::erase_if(out.loads, [](const Load &load) { return !load.x && !load.y; });
        for (Stiffness &entry : out.stiffness)
            entry.EI.reset();
        std::erase_if(out.stiffness, [](const Stiffness &entry) { return !entry.EA; });
    }
    return checked(std::move(out));
}

// Turns the normal clockwise by 45° through eight directions: (1, 0) becomes (1, -1), and (-1, 1)
// wraps round to (0, 1).
Support turned(Support roller)
{
    static constexpr std::array<std::pair<std::int64_t, std::int64_t>, 8> directions{
        {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}}};
    const auto at =
        std::find(directions.begin(), directions.end(), std::pair(roller.normalX, roller.normalY));
    // A normal outside the table, such as (2, 1), starts again at straight up. The end test comes
    // first, because at + 1 may not be formed from the end iterator.
    const auto next =
        at == directions.end() || at + 1 == directions.end() ? directions.begin() : at + 1;
    roller.normalX = next->first;
    roller.normalY = next->second;
    return roller;
}

} // namespace frames::edit
