// SPDX-License-Identifier: GPL-3.0-or-later
#include "working.h"

#include "island.h"
#include "joint_order.h"

#include <optional>

namespace frames {
namespace {

// A term as written in a sum: its value, in brackets where it is negative, and its source.
std::string term(const Amount &value, const std::string &source)
{
    std::string text = value.exact() ? exactText(value) : "≈ " + decimalText(value);
    // The sign may stand first or behind the approximation mark, so both openings are tested. -5
    // is written (-5), which keeps "+" and "-" from meeting in the sum.
    if (text.starts_with('-') || text.starts_with("≈ -"))
        text = "(" + text + ")";
    return island(text) + " (" + source + ")";
}

std::string member(std::size_t i)
{
    return "عضو " + islandNumber(i);
}

} // namespace

// Collects the joint's terms from the member ends, then the loads, then the reactions, and writes
// one equation per direction from them.
std::vector<std::string> jointWorking(const Sketch &sketch, const Statics &statics,
                                      std::size_t joint)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    // Index 0 is ΣFx, 1 is ΣFy and 2 is ΣM. A truss has no third list, so whatever writes to index
    // 2 must check for a frame first.
    std::vector<std::vector<std::string>> terms(frame ? 3 : 2);
    // What each member end takes from the joint, the joint takes back from it.
    for (const MemberForces &f : statics.forces) {
        const Member &m = sketch.members.at(f.member);
        // Each end is tested by itself, because the joint may be the member's a or its b, and the
        // forces differ between the two.
        for (const bool atA : {true, false}) {
            if ((atA ? m.a : m.b) != joint)
                continue;
            // A force of 5 on the member's end appears in the joint's sum as (-5).
            terms[0].push_back(term((atA ? f.xa : f.xb).negated(), member(f.member)));
            terms[1].push_back(term((atA ? f.ya : f.yb).negated(), member(f.member)));
            // Only ma is tested, so mb must be set whenever ma is.
            if (frame && f.ma)
                terms[2].push_back(term((atA ? *f.ma : *f.mb).negated(), member(f.member)));
        }
    }
    for (const Load &load : sketch.loads) {
        if (load.joint != joint)
            continue;
        const std::optional<Number> *parts[] = {&load.x, &load.y, &load.m};
        // The bound is the number of sums, so a truss never reads the load's moment.
        for (std::size_t k = 0; k < terms.size(); ++k) {
            // An absent or zero component adds no term, whereas member and reaction terms are
            // written even when they are zero.
            if (*parts[k] && valueOf(**parts[k]) != 0)
                terms[k].push_back(term(Amount::exactly(valueOf(**parts[k])), "بار"));
        }
    }
    for (const Reaction &r : statics.reactions) {
        if (r.joint != joint)
            continue;
        const std::string source = "تکیه‌گاه " + islandNumber(r.support);
        terms[0].push_back(term(r.x, source));
        terms[1].push_back(term(r.y, source));
        if (frame && r.m)
            terms[2].push_back(term(*r.m, source));
    }
    std::vector<std::string> lines{"تعادل گره " + islandNumber(joint) + " (" + island("kN") +
                                   (frame ? "، " + island("kN·m") : "") + "):"};
    // Each sum reads left to right, as it is written by hand.
    const char *names[] = {"ΣFx = ", "ΣFy = ", "ΣM = "};
    for (std::size_t k = 0; k < terms.size(); ++k) {
        std::string line = names[k];
        for (std::size_t t = 0; t < terms[k].size(); ++t)
            line += (t ? " + " : "") + terms[k][t];
        // The terms are not added up here: "= 0" states equilibrium and relies on the statics
        // being a solution. With no terms the line is simply "ΣFx = 0".
        lines.push_back(island(line + (terms[k].empty() ? "0" : " = 0")));
    }
    return lines;
}

// The force itself comes from the statics; the analysis and the joint order only decide which
// explanation follows it.
std::string memberWorking(const Sketch &sketch, const Analysis &analysis, const Statics &statics,
                          std::size_t i)
{
    const MemberForces &f = statics.forces.at(i);
    const std::string axial = f.axial.exact() ? exactText(f.axial) : "≈ " + decimalText(f.axial);
    std::string text = member(i) + ": " + island("N = " + axial + " kN") + "، ";
    // Joint equilibrium alone fixes the forces only in a truss with no self-stress and no
    // mechanism, so the method of joints is tried in that case alone.
    if (sketch.kind == StructureKind::Truss && analysis.selfStress == 0 &&
        analysis.mechanisms == 0) {
        const JointOrder order = methodOfJoints(sketch);
        // Steps count from 1. A step of 0 means the method did not reach this member, and the text
        // falls through to the simultaneous equations.
        if (order.step[i] > 0)
            return text + "از تعادل گره " + islandNumber(order.at[i]) + "، گام " +
                   islandNumber(order.step[i]) + " روش گره‌ها.";
    }
    // With self-stress, equilibrium leaves the forces undetermined, so the sentence also names the
    // compatibility of deformations.
    return text + "از حل هم‌زمان معادلات تعادل همهٔ گره‌ها" +
           (analysis.selfStress > 0 ? " و سازگاری تغییر شکل‌ها." : ".");
}

} // namespace frames
