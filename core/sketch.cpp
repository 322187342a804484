// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch.h"

#include "names.h"

#include "rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <utility>

namespace frames {
namespace {

// Checks a sketch against the rules the rest of the program relies on, and answers questions about
// it: its grid, the file version it needs, its size in memory, its counts and degree of
// indeterminacy. validate goes through joints, members, supports and hinges, then hands over to
// validateLoads, which ends in the influence lines and stiffness; the first fault found is thrown
// as a SketchError. The order matters, as later checks use indices and numbers that earlier ones
// have passed. countsOf and keepFittingInfluence index joints by the members' ends without
// checking them, so those must already be valid.
std::string str(std::size_t n)
{
    return std::to_string(n);
}

// For faults told by indices alone, without a part; the values must be in the order inEnglish
// reads them. It never returns, so code after a call may take the tested condition as met.
[[noreturn]] void refuse(Reason reason, std::vector<std::string> values = {})
{
    throw SketchError({reason, std::nullopt, std::move(values)});
}

// Refuses the number where it is not exact (or not positive, where it must be). Most are small
// integers, their sign read without a rational made.
void checkExact(const Number &number, Part part, bool positive = false)
{
    if (const std::optional<long> n = smallInteger(number.text)) {
        if (positive && *n <= 0)
            throw SketchError({Reason::NotPositive, part, {}});
        return;
    }
    const std::optional<mpq_class> value = exactValue(number.text);
    // An unquoted number with a point or a slash is refused even where its value could be read:
    // 12.5 must be written as the string "12.5".
    if (!value || (!number.quoted && number.text.find_first_of("./") != std::string::npos))
        throw SketchError({Reason::NotExact, part, {}});
    if (positive && *value <= 0)
        throw SketchError({Reason::NotPositive, part, {}});
}

// An absent rigidity passes, and so does one marked rigid, whose value is not looked at. Any other
// must be exact and above zero.
void checkRigidity(const std::optional<Rigidity> &rigidity, Part part)
{
    if (rigidity && !rigidity->rigid)
        checkExact(rigidity->value, part, true);
}

using Joined = std::set<std::pair<std::size_t, std::size_t>>;

// Each pair is stored with the smaller index first, so a member from joint 5 to joint 2 is kept as
// (2, 5). Lookups must order their pair the same way, and then find the member from either
// direction.
Joined joinedOf(const Sketch &sketch)
{
    Joined joined;
    for (const Member &m : sketch.members)
        joined.insert(std::minmax(m.a, m.b));
    return joined;
}

// Refuses influence line i unless its response is of the sketch, its path joined by members,
// its train of loads and one spacing fewer.
void checkInfluence(const Sketch &sketch, std::size_t i, const Joined &joined)
{
    const bool truss = sketch.kind == StructureKind::Truss;
    const InfluenceLine &line = sketch.influence[i];
    const InfluenceResponse &r = line.response;
    // Throws through refuse, so the lines after each call may dereference what was just tested.
    const auto bad = [&] { refuse(Reason::InfluenceResponse, {str(i)}); };
    // Equal means both or neither: a response is of exactly one support or one member.
    if (r.support.has_value() == r.member.has_value())
        bad();
    if (r.support) {
        // The index is tested before the support is read below. A position along a member makes no
        // sense for a support, so it is refused here.
        if (*r.support >= sketch.supports.size() || r.at)
            bad();
        const SupportType type = sketch.supports[*r.support].type;
        if (!(r.component == 'x' || r.component == 'y' ||
              (r.component == 'm' && type == SupportType::Fixed)))
            bad();
    } else {
        // A truss member must come without a position and a frame member with one, so the response
        // is bad where the two flags are equal.
        if (*r.member >= sketch.members.size() || truss == r.at.has_value())
            bad();
        if (r.at) {
            checkExact(*r.at, {Element::Influence, i, Field::At});
            // The member's joints are used as indices unchecked, which is why the members must
            // have been validated before any influence line.
            const Member &m = sketch.members[*r.member];
            const std::int64_t dx = sketch.joints[m.b].x - sketch.joints[m.a].x,
                               dy = sketch.joints[m.b].y - sketch.joints[m.a].y;
            const mpq_class at = valueOf(*r.at), grid = gridOf(sketch);
            // Compared as squares, so that the length needs no inexact root. With a grid of 2 and
            // a member 3 by 4 spacings long the bound is 4 * 25 = 100: a position of 10 passes,
            // being the far end, and 11 gives 121 and fails. The sign is tested apart, since
            // squaring loses it.
            if (at < 0 || at * at > grid * grid * (dx * dx + dy * dy) ||
                (r.part != 'N' && r.part != 'V' && r.part != 'M'))
                bad();
        }
    }
    if (line.path.empty())
        bad();
    // Each joint is checked before it is paired with the one before it. A path of a single joint
    // has no pair to look up and passes.
    for (std::size_t k = 0; k < line.path.size(); ++k) {
        if (line.path[k] >= sketch.joints.size())
            bad();
        if (k > 0 && !joined.contains(std::minmax(line.path[k - 1], line.path[k])))
            refuse(Reason::InfluencePathGap, {str(i), str(line.path[k - 1]), str(line.path[k])});
    }
    if (const auto &train = line.train) {
        // Three loads take two spacings, and a single load takes none.
        if (train->loads.empty() || train->spacings.size() + 1 != train->loads.size())
            refuse(Reason::InfluenceTrain, {str(i)});
        for (const Number &n : train->loads)
            checkExact(n, {Element::Influence, i, Field::Train});
        for (const Number &n : train->spacings) {
            checkExact(n, {Element::Influence, i, Field::Train});
            // Tested here and not by checkExact, so that the refusal is the train's own. The loads
            // have no such test and may be zero or negative.
            if (valueOf(n) <= 0)
                refuse(Reason::InfluenceTrain, {str(i)});
        }
    }
}

void validateInfluence(const Sketch &sketch)
{
    if (sketch.influence.empty())
        return;
    // Built once and shared by all the lines, and not at all for a sketch without influence lines.
    const Joined joined = joinedOf(sketch);
    for (std::size_t i = 0; i < sketch.influence.size(); ++i)
        checkInfluence(sketch, i, joined);
}

// Runs last in validate: it takes the joints, members and supports as already checked, and tests
// only the indices that point to them. The grid comes first because the influence lines calculate
// with it.
void validateLoads(const Sketch &sketch)
{
    const bool truss = sketch.kind == StructureKind::Truss;
    if (sketch.grid)
        checkExact(*sketch.grid, {Element::Grid, 0}, true);
    for (std::size_t i = 0; i < sketch.loads.size(); ++i) {
        const Load &load = sketch.loads[i];
        if (load.joint >= sketch.joints.size())
            refuse(Reason::LoadNoJoint, {str(i), str(load.joint)});
        // Pairs each optional component with its field, so that a refusal names the very number at
        // fault. An absent component passes.
        for (auto [part, field] : {std::pair(&load.x, Field::X), std::pair(&load.y, Field::Y),
                                   std::pair(&load.m, Field::M)}) {
            if (*part)
                checkExact(**part, {Element::Load, i, field});
        }
        if (truss && load.m)
            refuse(Reason::MomentInTruss, {str(i)});
    }
    for (std::size_t i = 0; i < sketch.memberLoads.size(); ++i) {
        const MemberLoad &load = sketch.memberLoads[i];
        if (truss)
            refuse(Reason::MemberLoadInTruss, {str(i)});
        if (load.member >= sketch.members.size())
            refuse(Reason::MemberLoadNoMember, {str(i), str(load.member)});
        checkExact(load.w, {Element::MemberLoad, i, Field::W});
    }
    for (std::size_t i = 0; i < sketch.supports.size(); ++i) {
        const Support &s = sketch.supports[i];
        const Part part{Element::Support, i, Field::Settlement};
        // An empty settlement means none was given; otherwise a roller needs 1 number, a pin 2 and
        // a fixed support 3.
        if (!s.settlement.empty() && s.settlement.size() != settlementSize(s.type))
            throw SketchError({Reason::SettlementShape, part, {}});
        for (const Number &n : s.settlement)
            checkExact(n, part);
    }
    for (std::size_t i = 0; i < sketch.misfits.size(); ++i) {
        const Misfit &misfit = sketch.misfits[i];
        if (misfit.member >= sketch.members.size())
            refuse(Reason::MisfitNoMember, {str(i), str(misfit.member)});
        if (misfit.lengthening)
            checkExact(*misfit.lengthening, {Element::Misfit, i, Field::Lengthening});
        if (misfit.curvature)
            checkExact(*misfit.curvature, {Element::Misfit, i, Field::Curvature});
        if (truss && misfit.curvature)
            refuse(Reason::CurvatureInTruss, {str(i)});
    }
    validateInfluence(sketch);
    std::map<std::size_t, std::size_t> stiffened;
    for (std::size_t i = 0; i < sketch.stiffness.size(); ++i) {
        const Stiffness &entry = sketch.stiffness[i];
        if (entry.member >= sketch.members.size())
            refuse(Reason::StiffnessNoMember, {str(i), str(entry.member)});
        // emplace leaves an earlier entry in place, so its index is still there to report: entries
        // 0 and 3 both of member 5 are refused with 0, 3 and 5.
        const auto [at, fresh] = stiffened.emplace(entry.member, i);
        if (!fresh)
            refuse(Reason::StiffnessTwice, {str(at->second), str(i), str(entry.member)});
        checkRigidity(entry.EA, {Element::Stiffness, i, Field::EA});
        checkRigidity(entry.EI, {Element::Stiffness, i, Field::EI});
        if (truss && entry.EI)
            refuse(Reason::BendingInTruss, {str(i)});
    }
}

} // namespace

// A sketch without a grid has spacing 1. The text is taken to be exact already, as checkExact
// makes sure in validateLoads.
mpq_class gridOf(const Sketch &sketch)
{
    return sketch.grid ? valueOf(*sketch.grid) : mpq_class(1);
}

// The grid is compared by value, so one given as 1 counts the same as none. Settlements, misfits
// and influence lines are left to needsVersion3.
bool needsVersion2(const Sketch &sketch)
{
    return !sketch.loads.empty() || !sketch.memberLoads.empty() || !sketch.stiffness.empty() ||
           gridOf(sketch) != 1;
}

// Uses checkInfluence as a yes or no test: a line that throws is dropped, the others keep their
// order. The new list is built apart and moved in at the end, so an exception of another type
// leaves the sketch as it was.
void keepFittingInfluence(Sketch &sketch)
{
    if (sketch.influence.empty())
        return;
    const Joined joined = joinedOf(sketch);
    std::vector<InfluenceLine> kept;
    for (std::size_t i = 0; i < sketch.influence.size(); ++i) {
        try {
            checkInfluence(sketch, i, joined);
            kept.push_back(sketch.influence[i]);
        } catch (const SketchError &) {
            // what the edit took away
        }
    }
    sketch.influence = std::move(kept);
}

// Goes by presence, not by value: a settlement of zeros counts, and so does a misfit with neither
// a lengthening nor a curvature.
bool hasImposed(const Sketch &sketch)
{
    return !sketch.misfits.empty() ||
           std::any_of(sketch.supports.begin(), sketch.supports.end(),
                       [](const Support &s) { return !s.settlement.empty(); });
}

bool needsVersion3(const Sketch &sketch)
{
    return hasImposed(sketch) || !sketch.influence.empty();
}

// One number for each reaction, so the shape of a settlement follows reactionsOf and cannot drift
// from it.
std::size_t settlementSize(SupportType type)
{
    return std::size_t(reactionsOf(type));
}

namespace {

// Each of these tables serves both directions, value to name and name to value, so a name written
// out is the one read back.
constexpr Named<StructureKind> kinds[] = {{StructureKind::Truss, "truss"},
                                          {StructureKind::Frame, "frame"}};
constexpr Named<SupportType> supportTypes[] = {
    {SupportType::Roller, "roller"}, {SupportType::Pin, "pin"}, {SupportType::Fixed, "fixed"}};
constexpr Named<LoadDirection> directions[] = {
    {LoadDirection::Normal, "normal"}, {LoadDirection::X, "x"}, {LoadDirection::Y, "y"}};

} // namespace

const char *kindName(StructureKind kind)
{
    return nameIn(kinds, kind);
}

const char *supportTypeName(SupportType type)
{
    return nameIn(supportTypes, type);
}

const char *directionName(LoadDirection direction)
{
    return nameIn(directions, direction);
}

std::optional<StructureKind> kindNamed(std::string_view name)
{
    return valueIn(kinds, name);
}

std::optional<SupportType> supportTypeNamed(std::string_view name)
{
    return valueIn(supportTypes, name);
}

std::optional<LoadDirection> directionNamed(std::string_view name)
{
    return valueIn(directions, name);
}

// Counts buffers by capacity, not size, since that is what is held in memory. sizeof(Sketch)
// already covers what lies inside the object, so for the grid only its text is added.
std::size_t footprintOf(const Sketch &sketch)
{
    // A text longer than the string's own room is a block of its own.
    const auto text = [](const Number &n) {
        // An empty string's capacity is the room inside the object. Where that is 15, a capacity
        // of 15 adds nothing and one of 30 adds 31, the extra byte being the terminator.
        return n.text.capacity() > std::string().capacity() ? n.text.capacity() + 1 : 0;
    };
    std::size_t bytes =
        sizeof(Sketch) + sketch.joints.capacity() * sizeof(Joint) +
        sketch.members.capacity() * sizeof(Member) + sketch.supports.capacity() * sizeof(Support) +
        sketch.hinges.capacity() * sizeof(std::size_t) + sketch.loads.capacity() * sizeof(Load) +
        sketch.memberLoads.capacity() * sizeof(MemberLoad) +
        sketch.stiffness.capacity() * sizeof(Stiffness) +
        sketch.misfits.capacity() * sizeof(Misfit);
    if (sketch.grid)
        bytes += text(*sketch.grid);
    for (const Load &load : sketch.loads) {
        for (const std::optional<Number> *part : {&load.x, &load.y, &load.m}) {
            if (*part)
                bytes += text(**part);
        }
    }
    for (const MemberLoad &load : sketch.memberLoads)
        bytes += text(load.w);
    for (const Support &s : sketch.supports) {
        // The settlement is a vector within a vector's element, so its own buffer is added before
        // the texts of its numbers.
        bytes += s.settlement.capacity() * sizeof(Number);
        for (const Number &n : s.settlement)
            bytes += text(n);
    }
    for (const Misfit &misfit : sketch.misfits) {
        for (const std::optional<Number> *part : {&misfit.lengthening, &misfit.curvature}) {
            if (*part)
                bytes += text(**part);
        }
    }
    for (const Stiffness &entry : sketch.stiffness) {
        for (const std::optional<Rigidity> *part : {&entry.EA, &entry.EI}) {
            if (*part)
                bytes += text((*part)->value);
        }
    }
    return bytes;
}

// The number of unknown reactions a support brings. Both the count r in countsOf and the length of
// a settlement come from here.
int reactionsOf(SupportType type)
{
    switch (type) {
    case SupportType::Roller:
        return 1;
    case SupportType::Pin:
        return 2;
    case SupportType::Fixed:
        return 3;
    }
    return 0;
}

namespace {

// Odd multipliers drawn afresh by each process for hashing pairs of numbers, so that no file
// can be made to crowd its keys into one place of a table.
const std::array<std::uint64_t, 2> &hashMultipliers()
{
    // A local static is initialised once, even with several threads, so every call in the process
    // sees the same pair.
    static const std::array<std::uint64_t, 2> out = [] {
        std::random_device source;
        std::array<std::uint64_t, 2> drawn{};
        // Two 32-bit draws fill the upper and lower halves. The last bit is set to make the number
        // odd, as multiplying by an odd number modulo 2^64 maps no two values to one.
        for (std::uint64_t &m : drawn)
            m = (std::uint64_t(source()) << 32 | source()) | 1;
        return drawn;
    }();
    return out;
}

// The first element that repeats the key of an earlier one, and that earlier one: the keys
// are taken in their order into one open table, without a node to allocate for each key, as a
// sketch of many joints has many.
template <class Key>
std::optional<std::pair<std::size_t, std::size_t>> firstRepeat(const std::vector<Key> &keys)
{
    const std::array<std::uint64_t, 2> &multipliers = hashMultipliers();
    constexpr std::size_t empty = std::size_t(-1);
    int bits = 1;
    // Gives at least twice as many places as keys, so that the probing below always meets an empty
    // one: 5 keys get 16 places. With no keys bits stays 1, which also keeps the shift by 64 -
    // bits below the word's width.
    while ((std::size_t(1) << bits) < 2 * keys.size())
        ++bits;
    const std::size_t size = std::size_t(1) << bits;
    std::vector<std::size_t> table(size, empty);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::uint64_t mixed = (std::uint64_t(keys[i].first) * multipliers[0]) ^
                                    (std::uint64_t(keys[i].second) * multipliers[1]);
        // The top bits choose the place, as a product's high bits depend on more of the key than
        // its low ones. From there the search goes to the next place, the mask wrapping it round
        // from the end to the start.
        for (std::size_t at = std::size_t(mixed >> (64 - bits));; at = (at + 1) & (size - 1)) {
            if (table[at] == empty) {
                table[at] = i;
                break;
            }
            // Different keys can meet in one place, so the keys themselves are compared. For keys
            // A, B, A, B the answer is (0, 2), the repeat that comes first in order.
            if (keys[table[at]] == keys[i])
                return std::pair(table[at], i);
        }
    }
    return std::nullopt;
}

} // namespace

// Checks the limits on joints and members before building any table of them. The element loops
// then run in a fixed order, which decides the fault reported where there are several.
void validate(const Sketch &sketch)
{
    const bool truss = sketch.kind == StructureKind::Truss;
    const std::size_t j = sketch.joints.size();
    if (j > sketchLimits::joints)
        refuse(Reason::TooMany, {str(sketchLimits::joints), "joints"});
    if (sketch.members.size() > sketchLimits::members)
        refuse(Reason::TooMany, {str(sketchLimits::members), "members"});
    const auto inRange = [](std::int64_t n) {
        return n >= -sketchLimits::coordinate && n <= sketchLimits::coordinate;
    };
    const std::string limit = std::to_string(sketchLimits::coordinate);
    // Each element is refused for the first of its faults, the elements in their order.
    std::vector<std::pair<std::int64_t, std::int64_t>> points(j);
    for (std::size_t i = 0; i < j; ++i)
        points[i] = {sketch.joints[i].x, sketch.joints[i].y};
    // One repeat is enough: the loop below throws when it reaches that joint, if not before, so a
    // later repeat would never be reported.
    const auto samePoint = firstRepeat(points);
    for (std::size_t i = 0; i < j; ++i) {
        const Joint &joint = sketch.joints[i];
        if (!inRange(joint.x) || !inRange(joint.y))
            refuse(Reason::OutsideGrid, {str(i), limit});
        if (samePoint && samePoint->second == i)
            refuse(Reason::JointsAtOnePoint, {str(samePoint->first), str(i)});
    }
    std::vector<std::pair<std::size_t, std::size_t>> ends(sketch.members.size());
    // Ordered by size, so that members 2 to 5 and 5 to 2 count as the same. The ends are not yet
    // checked here, but they are only compared, not used as indices.
    for (std::size_t i = 0; i < sketch.members.size(); ++i)
        ends[i] = std::minmax(sketch.members[i].a, sketch.members[i].b);
    const auto sameJoints = firstRepeat(ends);
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const Member &m = sketch.members[i];
        for (std::size_t end : {m.a, m.b}) {
            if (end >= j)
                refuse(Reason::MemberNoJoint, {str(i), str(end)});
        }
        if (m.a == m.b)
            refuse(Reason::MemberToItself, {str(i), str(m.a)});
        if (sameJoints && sameJoints->second == i)
            refuse(Reason::MembersSameJoints, {str(sameJoints->first), str(i)});
    }
    // From a joint to the index of its support. The hinges below use it again to find a fixed
    // support at their joint.
    std::map<std::size_t, std::size_t> supported;
    for (std::size_t i = 0; i < sketch.supports.size(); ++i) {
        const Support &s = sketch.supports[i];
        if (s.joint >= j)
            refuse(Reason::SupportNoJoint, {str(i), str(s.joint)});
        const auto [at, fresh] = supported.emplace(s.joint, i);
        if (!fresh)
            refuse(Reason::SupportsOnOneJoint, {str(at->second), str(i), str(s.joint)});
        if (truss && s.type == SupportType::Fixed)
            refuse(Reason::FixedInTruss, {str(i)});
        // Only a roller's normal is checked; for the other types it is passed over whatever it
        // holds.
        if (s.type == SupportType::Roller) {
            if (!inRange(s.normalX) || !inRange(s.normalY))
                refuse(Reason::NormalOutOfLimit, {str(i), limit});
            if (s.normalX == 0 && s.normalY == 0)
                refuse(Reason::ZeroNormal, {str(i)});
        }
    }
    if (truss && !sketch.hinges.empty())
        refuse(Reason::HingeInTruss);
    std::set<std::size_t> hinged;
    for (std::size_t i = 0; i < sketch.hinges.size(); ++i) {
        const std::size_t at = sketch.hinges[i];
        if (at >= j)
            refuse(Reason::HingeNoJoint, {str(i), str(at)});
        if (!hinged.insert(at).second)
            refuse(Reason::HingeTwice, {str(i), str(at)});
        const auto support = supported.find(at);
        if (support != supported.end() &&
            sketch.supports[support->second].type == SupportType::Fixed)
            refuse(Reason::HingeAtFixed, {str(i), str(at)});
    }
    validateLoads(sketch);
}

// Needs a validated sketch, as the members' ends and the hinges are used as indices unchecked.
SketchCounts countsOf(const Sketch &sketch)
{
    SketchCounts counts;
    counts.j = std::int64_t(sketch.joints.size());
    counts.m = std::int64_t(sketch.members.size());
    for (const Support &s : sketch.supports)
        counts.r += reactionsOf(s.type);
    if (sketch.kind == StructureKind::Frame) {
        std::vector<std::int64_t> meeting(sketch.joints.size());
        for (const Member &m : sketch.members) {
            ++meeting[m.a];
            ++meeting[m.b];
        }
        for (std::size_t at : sketch.hinges)
            counts.c += std::max<std::int64_t>(meeting[at] - 1, 0);
        // A portal of 3 members and 4 joints on two fixed supports has 3 * 3 + 6 - 3 * 4 = 3; a
        // hinge where two of its members meet makes c 1 and the degree 2.
        counts.degree = FrameDegree2D(counts.r, counts.m, counts.j, counts.c);
    } else {
        // A triangle on a pin and a roller has 3 + 3 - 2 * 3 = 0, so it is determinate by count.
        counts.degree = TrussDegree2D(counts.r, counts.m, counts.j);
    }
    return counts;
}

} // namespace frames
