// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch.h"

#include "rules.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <utility>

namespace frames {
namespace {

using nlohmann::json;

std::string str(std::size_t n)
{
    return std::to_string(n);
}

[[noreturn]] void refuse(const std::string &reason)
{
    throw SketchError(reason);
}

// Line and column (both from 1, the column in characters) of a byte offset into UTF-8 text.
std::string place(std::string_view bytes, std::size_t offset)
{
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + str(line) + ", column " + str(column);
}

// The offset of the first byte that is not part of well-formed UTF-8, or npos.
std::size_t invalidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t low = 0, value = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, low = 0x80, value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, low = 0x800, value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, low = 0x10000, value = lead & 0x07;
        } else {
            return i;
        }
        if (i + length > bytes.size())
            return i;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return i;
            value = (value << 6) | (next & 0x3F);
        }
        if (value < low || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return i;
        i += length;
    }
    return std::string_view::npos;
}

// The offset where arrays and objects first nest deeper than the limit, or npos. Brackets in
// strings do not count.
std::size_t tooDeep(std::string_view bytes)
{
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > sketchLimits::nesting)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

json parse(std::string_view bytes)
{
    if (bytes.empty())
        refuse("the file is empty");
    if (const std::size_t at = invalidUtf8(bytes); at != std::string_view::npos)
        refuse("not valid UTF-8 (" + place(bytes, at) + ")");
    if (const std::size_t at = tooDeep(bytes); at != std::string_view::npos)
        refuse("nested too deeply (" + place(bytes, at) + ")");
    try {
        return json::parse(bytes);
    } catch (const json::parse_error &error) {
        const std::size_t at = error.byte == 0 ? 0 : error.byte - 1;
        if (at >= bytes.size() ||
            std::string_view(error.what()).find("end of input") != std::string_view::npos)
            refuse("the file ends too soon (" + place(bytes, bytes.size()) + ")");
        refuse("not JSON: syntax error at " + place(bytes, at));
    } catch (const json::out_of_range &) {
        refuse("a number too large to read"); // past what a double holds
    }
}

std::int64_t wholeNumber(const json &value, const std::string &what)
{
    if (!value.is_number_integer())
        refuse(what + " is not a whole number");
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        refuse(what + " is out of range");
    return value.get<std::int64_t>();
}

std::int64_t coordinate(const json &value, const std::string &what)
{
    const std::int64_t n = wholeNumber(value, what);
    if (n < -sketchLimits::coordinate || n > sketchLimits::coordinate)
        refuse(what + " is out of range (at most " + std::to_string(sketchLimits::coordinate) +
               " either way)");
    return n;
}

// A joint index as the file gives it; its existence is checked with the whole sketch.
std::size_t jointIndex(const json &value, const std::string &what)
{
    const std::int64_t n = wholeNumber(value, what);
    if (n < 0)
        refuse(what + " is negative");
    return std::size_t(n);
}

const json &member(const json &object, const char *key, const std::string &what)
{
    const auto found = object.find(key);
    if (found == object.end())
        refuse(what + " has no \"" + key + "\"");
    return *found;
}

const json &array(const json &top, const char *key, bool required)
{
    static const json empty = json::array();
    const auto found = top.find(key);
    if (found == top.end()) {
        if (required)
            refuse("no \"" + std::string(key) + "\" array");
        return empty;
    }
    if (!found->is_array())
        refuse("\"" + std::string(key) + "\" is not an array");
    return *found;
}

const json &object(const json &value, const std::string &what)
{
    if (!value.is_object())
        refuse(what + " is not an object");
    return value;
}

const char *typeName(SupportType type)
{
    switch (type) {
    case SupportType::Roller:
        return "roller";
    case SupportType::Pin:
        return "pin";
    case SupportType::Fixed:
        return "fixed";
    }
    return "";
}

void readVersion(const json &top)
{
    const auto found = top.find("version");
    if (found == top.end())
        refuse("no \"version\"");
    if (!found->is_number_integer() || wholeNumber(*found, "\"version\"") < 1)
        refuse("unknown sketch version " + found->dump());
    const std::int64_t version = found->get<std::int64_t>();
    if (version > sketchLimits::version)
        refuse("made by a newer version of frames (sketch version " + std::to_string(version) +
               "; this one reads version " + std::to_string(sketchLimits::version) + ")");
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
        refuse("more than " + str(sketchLimits::joints) + " joints");
    if (sketch.members.size() > sketchLimits::members)
        refuse("more than " + str(sketchLimits::members) + " members");
    const auto inRange = [](std::int64_t n) {
        return n >= -sketchLimits::coordinate && n <= sketchLimits::coordinate;
    };
    std::map<std::pair<std::int64_t, std::int64_t>, std::size_t> atPoint;
    for (std::size_t i = 0; i < j; ++i) {
        const Joint &joint = sketch.joints[i];
        if (!inRange(joint.x) || !inRange(joint.y))
            refuse("joint " + str(i) + " lies outside the grid (at most " +
                   std::to_string(sketchLimits::coordinate) + " either way)");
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

Sketch readSketch(std::string_view bytes)
{
    const json top = parse(bytes);
    if (!top.is_object())
        refuse("not a sketch: the top level is not an object");
    const auto format = top.find("format");
    if (format == top.end())
        refuse("not a sketch: no \"format\"");
    if (*format != "frames-sketch")
        refuse("not a sketch: the format is " + format->dump() + ", not \"frames-sketch\"");
    readVersion(top);

    Sketch sketch;
    const json &kind = member(top, "kind", "the sketch");
    if (kind == "truss")
        sketch.kind = StructureKind::Truss;
    else if (kind == "frame")
        sketch.kind = StructureKind::Frame;
    else
        refuse("unknown kind " + kind.dump() + " (a truss or a frame)");

    const json &joints = array(top, "joints", true);
    const json &members = array(top, "members", true);
    const json &supports = array(top, "supports", false);
    const json &hinges = array(top, "hinges", false);
    if (joints.size() > sketchLimits::joints)
        refuse("more than " + str(sketchLimits::joints) + " joints");
    if (members.size() > sketchLimits::members)
        refuse("more than " + str(sketchLimits::members) + " members");

    for (std::size_t i = 0; i < joints.size(); ++i) {
        const std::string what = "joint " + str(i);
        const json &joint = object(joints[i], what);
        sketch.joints.push_back({coordinate(member(joint, "x", what), what + ": x"),
                                 coordinate(member(joint, "y", what), what + ": y")});
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string what = "member " + str(i);
        const json &m = object(members[i], what);
        sketch.members.push_back({jointIndex(member(m, "a", what), what + ": a"),
                                  jointIndex(member(m, "b", what), what + ": b")});
    }
    for (std::size_t i = 0; i < supports.size(); ++i) {
        const std::string what = "support " + str(i);
        const json &s = object(supports[i], what);
        Support support;
        support.joint = jointIndex(member(s, "joint", what), what + ": joint");
        const json &type = member(s, "type", what);
        if (type == "roller")
            support.type = SupportType::Roller;
        else if (type == "pin")
            support.type = SupportType::Pin;
        else if (type == "fixed")
            support.type = SupportType::Fixed;
        else
            refuse(what + ": unknown type " + type.dump() + " (a roller, a pin or fixed)");
        if (const auto normal = s.find("normal"); normal != s.end()) {
            if (support.type != SupportType::Roller)
                refuse(what + ": only a roller has a normal");
            if (!normal->is_array() || normal->size() != 2)
                refuse(what + ": the normal is not a pair [x, y]");
            support.normalX = coordinate((*normal)[0], what + ": the normal's x");
            support.normalY = coordinate((*normal)[1], what + ": the normal's y");
        }
        sketch.supports.push_back(support);
    }
    for (std::size_t i = 0; i < hinges.size(); ++i)
        sketch.hinges.push_back(jointIndex(hinges[i], "hinge " + str(i)));
    validate(sketch);
    return sketch;
}

Sketch readSketchFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        refuse(std::strerror(errno));
    std::string bytes;
    char buffer[1 << 16];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.append(buffer, std::size_t(file.gcount()));
        if (bytes.size() > sketchLimits::fileBytes)
            refuse("larger than " + str(sketchLimits::fileBytes >> 20) + " MiB");
    }
    if (file.bad())
        refuse(std::strerror(errno));
    return readSketch(bytes);
}

std::string writeSketch(const Sketch &sketch)
{
    validate(sketch);
    nlohmann::ordered_json top;
    top["format"] = "frames-sketch";
    top["version"] = sketchLimits::version;
    top["kind"] = kindName(sketch.kind);
    top["joints"] = nlohmann::ordered_json::array();
    for (const Joint &joint : sketch.joints)
        top["joints"].push_back({{"x", joint.x}, {"y", joint.y}});
    top["members"] = nlohmann::ordered_json::array();
    for (const Member &m : sketch.members)
        top["members"].push_back({{"a", m.a}, {"b", m.b}});
    top["supports"] = nlohmann::ordered_json::array();
    for (const Support &s : sketch.supports) {
        nlohmann::ordered_json support = {{"joint", s.joint}, {"type", typeName(s.type)}};
        if (s.type == SupportType::Roller)
            support["normal"] = {s.normalX, s.normalY};
        top["supports"].push_back(support);
    }
    top["hinges"] = sketch.hinges;
    return top.dump(2) + "\n";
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
