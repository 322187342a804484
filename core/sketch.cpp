// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch.h"

#include "rules.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace frames {
namespace {

std::string str(std::size_t n)
{
    return std::to_string(n);
}

[[noreturn]] void refuse(const std::string &reason,
                         SketchError::Reason code = SketchError::Reason::Other)
{
    throw SketchError(reason, code);
}

} // namespace

const char *kindName(StructureKind kind)
{
    return kind == StructureKind::Truss ? "truss" : "frame";
}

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

void validate(const Sketch &sketch)
{
    const bool truss = sketch.kind == StructureKind::Truss;
    const std::size_t j = sketch.joints.size();
    if (j > sketchLimits::joints)
        refuse("more than " + str(sketchLimits::joints) + " joints",
               SketchError::Reason::TooManyJoints);
    if (sketch.members.size() > sketchLimits::members)
        refuse("more than " + str(sketchLimits::members) + " members",
               SketchError::Reason::TooManyMembers);
    const auto inRange = [](std::int64_t n) {
        return n >= -sketchLimits::coordinate && n <= sketchLimits::coordinate;
    };
    std::map<std::pair<std::int64_t, std::int64_t>, std::size_t> atPoint;
    for (std::size_t i = 0; i < j; ++i) {
        const Joint &joint = sketch.joints[i];
        if (!inRange(joint.x) || !inRange(joint.y))
            refuse("joint " + str(i) + " lies outside the grid (at most " +
                       std::to_string(sketchLimits::coordinate) + " either way)",
                   SketchError::Reason::OutsideGrid);
        const auto [at, fresh] = atPoint.emplace(std::pair(joint.x, joint.y), i);
        if (!fresh)
            refuse("joints " + str(at->second) + " and " + str(i) + " are at one point");
    }
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> joined;
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const Member &m = sketch.members[i];
        for (std::size_t end : {m.a, m.b}) {
            if (end >= j)
                refuse("member " + str(i) + ": joint " + str(end) + " does not exist");
        }
        if (m.a == m.b)
            refuse("member " + str(i) + " goes from joint " + str(m.a) + " to itself");
        const auto [at, fresh] = joined.emplace(std::minmax(m.a, m.b), i);
        if (!fresh)
            refuse("members " + str(at->second) + " and " + str(i) + " join the same joints");
    }
    std::map<std::size_t, std::size_t> supported;
    for (std::size_t i = 0; i < sketch.supports.size(); ++i) {
        const Support &s = sketch.supports[i];
        const std::string what = "support " + str(i);
        if (s.joint >= j)
            refuse(what + ": joint " + str(s.joint) + " does not exist");
        const auto [at, fresh] = supported.emplace(s.joint, i);
        if (!fresh)
            refuse("supports " + str(at->second) + " and " + str(i) + " are both on joint " +
                   str(s.joint));
        if (truss && s.type == SupportType::Fixed)
            refuse(what + ": a truss has no fixed supports (use a pin)");
        if (s.type == SupportType::Roller) {
            if (!inRange(s.normalX) || !inRange(s.normalY))
                refuse(what + ": the normal is out of range (at most " +
                       std::to_string(sketchLimits::coordinate) + " either way)");
            if (s.normalX == 0 && s.normalY == 0)
                refuse(what + ": the normal is zero");
        }
    }
    if (truss && !sketch.hinges.empty())
        refuse("a truss has no hinges (its joints are pins already)");
    std::set<std::size_t> hinged;
    for (std::size_t i = 0; i < sketch.hinges.size(); ++i) {
        const std::size_t at = sketch.hinges[i];
        const std::string what = "hinge " + str(i);
        if (at >= j)
            refuse(what + ": joint " + str(at) + " does not exist");
        if (!hinged.insert(at).second)
            refuse(what + ": joint " + str(at) + " is listed twice");
        const auto support = supported.find(at);
        if (support != supported.end() &&
            sketch.supports[support->second].type == SupportType::Fixed)
            refuse(what + ": joint " + str(at) + " has a fixed support (use a pin)");
    }
}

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
        counts.degree = FrameDegree2D(counts.r, counts.m, counts.j, counts.c);
    } else {
        counts.degree = TrussDegree2D(counts.r, counts.m, counts.j);
    }
    return counts;
}

} // namespace frames
