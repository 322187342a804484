// SPDX-License-Identifier: GPL-3.0-or-later
#include "moves.h"

#include "island.h"

#include <cmath>

namespace frames {
namespace {

// The exact text over the stiffness: "-90/EI", "-40/(3EI)", "(3/4+5√2/8)/EI".
std::string overStiffness(const std::string &text, bool sum, const char *stiffness)
{
    // Zero over a stiffness is still zero, so "0" stays bare, with no stroke.
    if (text == "0")
        return text;
    // A sum such as "3/4+5√2/8" has strokes of its own. Without brackets around the whole, the
    // stiffness would divide the last term alone.
    if (sum)
        return "(" + text + ")/" + stiffness;
    // A fraction takes the stiffness into its denominator: "-40/3" splits at the stroke into "-40"
    // and "3" and comes back as "-40/(3EI)".
    if (const std::size_t stroke = text.rfind('/'); stroke != std::string::npos)
        return text.substr(0, stroke) + "/(" + text.substr(stroke + 1) + stiffness + ")";
    return text + "/" + stiffness;
}

} // namespace

std::string displacementText(const Amount &amount, DisplacementUnit unit, bool rotation)
{
    const char *stiffness = unit == DisplacementUnit::PerEA ? "EA" : "EI";
    // Puts either the stiffness or the metric unit on a number's text, so the exact value and its
    // decimal beside it are always finished the same way.
    const auto written = [&](const std::string &text, bool sum) {
        if (unit != DisplacementUnit::Metre)
            return overStiffness(text, sum, stiffness);
        // Zero is written without a unit.
        return text == "0" ? text : text + (rotation ? " rad" : " m");
    };
    // An approximate amount has no exact form to show. Its decimal is one number, not a sum, so it
    // needs no brackets over a stiffness.
    if (!amount.exact())
        return "≈ " + written(decimalText(amount), false);
    const std::string exact = written(exactText(amount), amount.sum() != nullptr);
    // A whole number already reads as its own decimal, so none is repeated beside it.
    if (amount.whole())
        return exact;
    return exact + " (≈ " + written(decimalText(amount), false) + ")";
}

// The heading comes first, then the farthest joint if there is one, then the joints and the
// members' deflections in their stored order. The deflections are matched to members by index, so
// the two lists must run in the same order.
std::vector<std::string> displacementLines(const Sketch &sketch, const Displacements &moves)
{
    std::vector<std::string> out;
    // The test for exact comes first; proven only chooses between the two approximate wordings.
    std::string kind =
        moves.exact ? "دقیق"
        : moves.proven
            ? "تقریبی؛ تنها رقم‌های قطعی نوشته شده‌اند"
            : "تقریبی؛ درستی همهٔ رقم‌ها اثبات نشده است";
    // A settlement or misfit in metres on the default stiffnesses: said, as they are assumed.
    if (moves.assumedStiffness)
        kind += "؛ با سختی پیش‌فرض " +
                (sketch.kind == StructureKind::Truss
                     ? island("EA = 1 kN")
                     : island("EI = 1 kN·m²") + " و " + island("EA") + " صلب");
    out.push_back("جابه‌جایی گره‌ها (" + kind + "):");
    // The name and its value share one island, so the equation keeps its direction inside the
    // Persian line.
    const auto formula = [&](const char *name, const Amount &value, bool rotation) {
        return island(std::string(name) + " = " + displacementText(value, moves.unit, rotation));
    };
    // The joint that moves farthest, first: a large structure's list is long.
    const JointDisplacement *farthest = nullptr;
    // Starting from zero with a strict comparison, a tie keeps the earlier joint, and a structure
    // whose joints do not translate gets no such line. Rotations do not count.
    double most = 0;
    for (const JointDisplacement &j : moves.joints) {
        // The double only ranks the joints; the text below is written from the amounts themselves.
        const double size = std::hypot(j.x.value(), j.y.value());
        if (size > most) {
            most = size;
            farthest = &j;
        }
    }
    if (farthest)
        out.push_back("بیشترین جابه‌جایی در گره " +
                      islandNumber(farthest->joint) + ": " + formula("u", farthest->x, false) +
                      "، " + formula("v", farthest->y, false));
    for (const JointDisplacement &j : moves.joints) {
        std::string text = "گره " + islandNumber(j.joint) + ": " + formula("u", j.x, false) + "، " +
                           formula("v", j.y, false);
        if (j.rotation)
            text += "، دوران " + formula("θ", *j.rotation, true);
        out.push_back(std::move(text));
    }
    // members.at throws if there are more deflections than members.
    for (std::size_t i = 0; i < moves.deflections.size(); ++i) {
        const Deflection &d = moves.deflections[i];
        const Member &m = sketch.members.at(i);
        // The place of the deflection is written by the same rule as the value: exact with a
        // decimal unless whole, or the decimal alone after "≈". It is measured from end a.
        std::string at = d.at.exact() ? exactText(d.at) : "≈ " + decimalText(d.at);
        if (d.at.exact() && !d.at.whole())
            at += " (≈ " + decimalText(d.at) + ")";
        out.push_back("عضو " + islandNumber(i) + " (گره " + islandNumber(m.a) + " ← گره " +
                      islandNumber(m.b) +
                      "): بیشترین خیز = " + island(displacementText(d.value, moves.unit, false)) +
                      " در " + island(at + " m") + " از " + island("a"));
    }
    return out;
}

} // namespace frames
