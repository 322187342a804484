// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch_edit.h"

#include <algorithm>
#include <array>

namespace frames::edit {
namespace {

Sketch checked(Sketch sketch)
{
    validate(sketch);
    return sketch;
}

} // namespace

std::optional<std::size_t> jointAt(const Sketch &sketch, Joint at)
{
    const auto found = std::find(sketch.joints.begin(), sketch.joints.end(), at);
    if (found == sketch.joints.end())
        return std::nullopt;
    return std::size_t(found - sketch.joints.begin());
}

std::optional<std::size_t> supportAt(const Sketch &sketch, std::size_t joint)
{
    for (std::size_t i = 0; i < sketch.supports.size(); ++i) {
        if (sketch.supports[i].joint == joint)
            return i;
    }
    return std::nullopt;
}

Sketch addJoint(const Sketch &sketch, Joint at)
{
    Sketch out = sketch;
    out.joints.push_back(at);
    return checked(std::move(out));
}

Sketch moveJoint(const Sketch &sketch, std::size_t joint, Joint to)
{
    Sketch out = sketch;
    out.joints.at(joint) = to;
    return checked(std::move(out));
}

Sketch removeJoint(const Sketch &sketch, std::size_t joint)
{
    const auto after = [joint](std::size_t index) { return index > joint ? index - 1 : index; };
    Sketch out;
    out.kind = sketch.kind;
    for (std::size_t i = 0; i < sketch.joints.size(); ++i) {
        if (i != joint)
            out.joints.push_back(sketch.joints[i]);
    }
    for (const Member &m : sketch.members) {
        if (m.a != joint && m.b != joint)
            out.members.push_back({after(m.a), after(m.b)});
    }
    for (Support s : sketch.supports) {
        if (s.joint != joint) {
            s.joint = after(s.joint);
            out.supports.push_back(s);
        }
    }
    for (std::size_t at : sketch.hinges) {
        if (at != joint)
            out.hinges.push_back(after(at));
    }
    return checked(std::move(out));
}

Sketch addMember(const Sketch &sketch, std::size_t a, std::size_t b)
{
    // The joints the segment passes through, exactly (integer cross and dot products), in
    // order from a: each becomes an end, as a member drawn across a joint is meant to meet it.
    const Joint &from = sketch.joints.at(a), &to = sketch.joints.at(b);
    const std::int64_t dx = to.x - from.x, dy = to.y - from.y;
    std::vector<std::pair<std::int64_t, std::size_t>> along; // (distance along, joint)
    for (std::size_t k = 0; k < sketch.joints.size(); ++k) {
        const std::int64_t px = sketch.joints[k].x - from.x, py = sketch.joints[k].y - from.y;
        const std::int64_t dot = px * dx + py * dy;
        if (k != a && k != b && px * dy - py * dx == 0 && dot > 0 && dot < dx * dx + dy * dy)
            along.emplace_back(dot, k);
    }
    std::sort(along.begin(), along.end());
    Sketch out = sketch;
    if (along.empty()) { // a member as drawn: one that is there already is refused
        out.members.push_back({a, b});
        return checked(std::move(out));
    }
    std::size_t start = a;
    along.emplace_back(0, b);
    for (const auto &point : along) {
        const std::size_t end = point.second;
        const bool there =
            std::any_of(out.members.begin(), out.members.end(), [&](const Member &m) {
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
    out.members.erase(out.members.begin() + std::ptrdiff_t(member));
    return checked(std::move(out));
}

Sketch setSupport(const Sketch &sketch, Support support)
{
    Sketch out = removeSupport(sketch, support.joint);
    if (support.type == SupportType::Fixed)
        std::erase(out.hinges, support.joint); // a fixed support holds the joint rigid
    out.supports.push_back(support);
    return checked(std::move(out));
}

Sketch removeSupport(const Sketch &sketch, std::size_t joint)
{
    Sketch out = sketch;
    std::erase_if(out.supports, [joint](const Support &s) { return s.joint == joint; });
    return checked(std::move(out));
}

Sketch toggleHinge(const Sketch &sketch, std::size_t joint)
{
    Sketch out = sketch;
    if (std::erase(out.hinges, joint) == 0) {
        out.hinges.push_back(joint);
        for (Support &s : out.supports) {
            if (s.joint == joint && s.type == SupportType::Fixed)
                s.type = SupportType::Pin;
        }
    }
    return checked(std::move(out));
}

KindEffects kindEffects(const Sketch &sketch, StructureKind kind)
{
    KindEffects change;
    if (kind == StructureKind::Truss) {
        change.fixedToPin = std::size_t(
            std::count_if(sketch.supports.begin(), sketch.supports.end(),
                          [](const Support &s) { return s.type == SupportType::Fixed; }));
        change.hingesRemoved = sketch.hinges.size();
    }
    return change;
}

Sketch setKind(const Sketch &sketch, StructureKind kind)
{
    Sketch out = sketch;
    out.kind = kind;
    if (kind == StructureKind::Truss) {
        for (Support &s : out.supports) {
            if (s.type == SupportType::Fixed)
                s.type = SupportType::Pin;
        }
        out.hinges.clear();
    }
    return checked(std::move(out));
}

Support turned(Support roller)
{
    static constexpr std::array<std::pair<std::int64_t, std::int64_t>, 8> directions{
        {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}}};
    const auto at =
        std::find(directions.begin(), directions.end(), std::pair(roller.normalX, roller.normalY));
    const auto next =
        at == directions.end() || at + 1 == directions.end() ? directions.begin() : at + 1;
    roller.normalX = next->first;
    roller.normalY = next->second;
    return roller;
}

} // namespace frames::edit
