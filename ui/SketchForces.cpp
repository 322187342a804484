// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchForces.h"

namespace frames {
namespace {

// An amount as a student reads it: an integer as it is, another exact value with its decimal
// beside it, an approximate one as a decimal after "≈".
std::string shown(const Amount &amount)
{
    // Exactness is tested first, so an approximate amount keeps its sign even where its decimal
    // looks whole.
    if (!amount.exact())
        return "≈ " + decimalText(amount);
    const std::string text = exactText(amount);
    if (amount.whole())
        return text;
    return text + " (≈ " + decimalText(amount) + ")";
}

} // namespace

// movedBy counts from 0, so a stored 0 is shown as mechanism 1; without it the sentence names no
// number.
std::string notCarried(const Statics &statics)
{
    return statics.movedBy
               ? "این بار سازوکار " + std::to_string(*statics.movedBy + 1) +
                     " را به حرکت درمی‌آورد: سازه آن را تحمل نمی‌کند."
               : "این بار سازوکاری را به حرکت درمی‌آورد: سازه آن را تحمل نمی‌کند.";
}

// The switch writes the heading that fits the solution, then the reactions and the members follow
// in the order Statics holds them.
std::vector<std::string> forcesLines(const Statics &statics)
{
    std::vector<std::string> out;
    const auto line = [&](const std::string &text) { out.push_back(text); };
    switch (statics.solution) {
    case Solution::Exact:
        line("نیروها (دقیق):");
        break;
    case Solution::Approximate:
        // Two causes lead to decimals, and the heading tells which: fractions too long to show, or
        // lengths that are not rational.
        line(
            statics.fractionsTooLong
                ? "نیروها (تقریبی: کسرهای دقیق آن‌ها بیش از اندازه بلندند):"
                : "نیروها (تقریبی: طول برخی اعضای نامعین گویا نیست):");
        break;
    case Solution::Unstable:
        // An unstable structure can carry the load with exact or approximate forces, so the flag
        // is read separately here. The std::string makes the joining possible, as two plain
        // literals can't be added.
        line(
            "سازه این بار را تنها در همین وضع تحمل می‌کند (ناپایدار)؛ نیروها" +
            std::string(statics.exact ? " (دقیق):" : " (تقریبی):"));
        break;
    case Solution::None:
    case Solution::NeedsStiffness:
        // No forces to list: the explanation is the whole answer, without a heading.
        line(notCarried(statics));
        return out;
    }
    // Support, joint and member numbers are printed as stored, with nothing added, unlike movedBy.
    for (const Reaction &r : statics.reactions) {
        std::string text = "واکنش تکیه‌گاه " + std::to_string(r.support) + " (گره " +
                           std::to_string(r.joint) + "): x = " + shown(r.x) +
                           " kN، y = " + shown(r.y) + " kN";
        // The moment is written only where the reaction has one.
        if (r.m)
            text += "، m = " + shown(*r.m) + " kN·m";
        line(text);
    }
    for (const MemberForces &f : statics.forces) {
        std::string text =
            "عضو " + std::to_string(f.member) + ": نیروی محوری = " + shown(f.axial) + " kN";
        // This one test covers both shear and moment: whoever fills in shear must fill in moment
        // too, with the values at end a first and end b second.
        if (f.shear) {
            text +=
                "؛ برش a = " + shown((*f.shear)[0]) + " kN، b = " + shown((*f.shear)[1]) + " kN";
            text += "؛ لنگر خمشی a = " + shown((*f.moment)[0]) +
                    " kN·m، b = " + shown((*f.moment)[1]) + " kN·m";
        }
        // Tested apart from shear; its place is measured in metres from end a.
        if (f.maxMoment)
            text += "؛ بیشترین لنگر = " + shown(f.maxMoment->value) + " kN·m در " +
                    shown(f.maxMoment->at) + " m از a";
        line(text);
    }
    return out;
}

} // namespace frames
