// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch_file.h"

#include <nlohmann/json.hpp>

namespace frames {

// Turns a sketch into indented JSON text in a single pass, building one ordered document whose
// keys come out in the order they are set here. The sketch is validated first, then each list is
// copied in its own order, so that positions used as references elsewhere still hold. Numbers that
// carry their own text go through one helper, which keeps their written form. Optional parts are
// left out where the sketch has none.
std::string writeSketch(const Sketch &sketch)
{
    validate(sketch);
    nlohmann::ordered_json top;
    top["format"] = "frames-sketch";
    // The highest need is asked first, so a sketch that needs both gets 3, and one that needs
    // neither stays at 1.
    top["version"] = needsVersion3(sketch) ? 3 : needsVersion2(sketch) ? 2 : 1;
    top["kind"] = kindName(sketch.kind);
    // Set to an array before the loop: without it a sketch of no joints would be written as null,
    // not [].
    top["joints"] = nlohmann::ordered_json::array();
    for (const Joint &joint : sketch.joints)
        top["joints"].push_back({{"x", joint.x}, {"y", joint.y}});
    top["members"] = nlohmann::ordered_json::array();
    for (const Member &m : sketch.members)
        top["members"].push_back({{"a", m.a}, {"b", m.b}});
    top["supports"] = nlohmann::ordered_json::array();
    // Keeps a number as it was given: quoted text 1/3 stays the string "1/3", unquoted 12 becomes
    // the integer 12. std::stoll throws past 64 bits, so longer integers have to be quoted.
    const auto number = [](const Number &n) -> nlohmann::ordered_json {
        if (n.quoted)
            return n.text;
        return std::stoll(n.text);
    };
    for (const Support &s : sketch.supports) {
        nlohmann::ordered_json support = {{"joint", s.joint}, {"type", supportTypeName(s.type)}};
        if (s.type == SupportType::Roller)
            support["normal"] = {s.normalX, s.normalY};
        // A roller's one settlement is a bare number, another support's a list even when it holds
        // one; an empty settlement gives no key.
        if (s.type == SupportType::Roller && !s.settlement.empty()) {
            support["settlement"] = number(s.settlement.front());
        } else if (!s.settlement.empty()) {
            support["settlement"] = nlohmann::ordered_json::array();
            for (const Number &n : s.settlement)
                support["settlement"].push_back(number(n));
        }
        top["supports"].push_back(support);
    }
    // Written even when empty, unlike the lists below.
    top["hinges"] = sketch.hinges;
    if (sketch.grid)
        top["grid"] = number(*sketch.grid);
    if (!sketch.loads.empty()) {
        top["loads"] = nlohmann::ordered_json::array();
        for (const Load &load : sketch.loads) {
            nlohmann::ordered_json entry = {{"joint", load.joint}};
            // Pointers to the optionals, so nothing is copied; a part not given leaves no key,
            // which keeps it apart from a written zero.
            for (auto [key, part] :
                 {std::pair("x", &load.x), std::pair("y", &load.y), std::pair("m", &load.m)}) {
                if (*part)
                    entry[key] = number(**part);
            }
            top["loads"].push_back(entry);
        }
    }
    if (!sketch.memberLoads.empty()) {
        top["memberLoads"] = nlohmann::ordered_json::array();
        for (const MemberLoad &load : sketch.memberLoads) {
            top["memberLoads"].push_back({{"member", load.member},
                                          {"w", number(load.w)},
                                          {"direction", directionName(load.direction)}});
        }
    }
    if (!sketch.stiffness.empty()) {
        top["stiffness"] = nlohmann::ordered_json::array();
        for (const Stiffness &entry : sketch.stiffness) {
            nlohmann::ordered_json out = {{"member", entry.member}};
            for (auto [key, part] : {std::pair("EA", &entry.EA), std::pair("EI", &entry.EI)}) {
                // Three cases: no key where nothing is given, the word "rigid", or the number.
                if (*part)
                    out[key] =
                        (*part)->rigid ? nlohmann::ordered_json("rigid") : number((*part)->value);
            }
            top["stiffness"].push_back(out);
        }
    }
    if (!sketch.misfits.empty()) {
        top["misfits"] = nlohmann::ordered_json::array();
        for (const Misfit &misfit : sketch.misfits) {
            nlohmann::ordered_json out = {{"member", misfit.member}};
            if (misfit.lengthening)
                out["lengthening"] = number(*misfit.lengthening);
            if (misfit.curvature)
                out["curvature"] = number(*misfit.curvature);
            top["misfits"].push_back(out);
        }
    }
    if (!sketch.influence.empty()) {
        top["influence"] = nlohmann::ordered_json::array();
        for (const InfluenceLine &line : sketch.influence) {
            const InfluenceResponse &r = line.response;
            nlohmann::ordered_json response;
            if (r.support) {
                response["support"] = *r.support;
                // Made a one-letter string because the library would write a bare char as its
                // integer code.
                response["component"] = std::string(1, r.component);
            } else {
                response["member"] = *r.member;
                // The part is written only along with a position.
                if (r.at) {
                    response["at"] = number(*r.at);
                    response["part"] = std::string(1, r.part);
                }
            }
            nlohmann::ordered_json out = {{"response", response}, {"path", line.path}};
            if (line.train) {
                // Explicit arrays, so that an empty list is written as [] and not null.
                nlohmann::ordered_json loads = nlohmann::ordered_json::array(),
                                       spacings = nlohmann::ordered_json::array();
                for (const Number &n : line.train->loads)
                    loads.push_back(number(n));
                for (const Number &n : line.train->spacings)
                    spacings.push_back(number(n));
                out["train"] = {{"loads", loads}, {"spacings", spacings}};
            }
            top["influence"].push_back(out);
        }
    }
    return top.dump(2) + "\n";
}

} // namespace frames
