// SPDX-License-Identifier: GPL-3.0-or-later
#include "forces.h"

#include "island.h"

namespace frames {
namespace {

// "name = value unit", one island.
std::string formula(const std::string &name, const Amount &value, const char *unit)
{
    // The unit follows whatever shown() gives, so an approximate value keeps its "≈" between the
    // equals sign and the unit.
    return island(name + " = " + shown(value) + " " + unit);
}

// Whether the approximate values' digits are certain, as their bounds prove, or not proven.
std::string digits(const Statics &statics)
{
    // Starts with "؛ " because forcesLines sets it inside parentheses already open, after the word
    // for approximate, and closes them itself.
    return statics.proven ? "؛ تنها رقم‌های قطعی نوشته شده‌اند"
                          : "؛ درستی همهٔ رقم‌ها اثبات نشده است";
}

} // namespace

// Used for forces here and also for residuals and influence ordinates, so a change of format
// reaches all of them. The integer 7 stays "7", while 1/2 gets its decimal in parentheses after
// its exact text.
std::string shown(const Amount &amount)
{
    // Exactness is asked before wholeness: an approximate amount keeps its "≈" even if its decimal
    // happens to look like an integer.
    if (!amount.exact())
        return "≈ " + decimalText(amount);
    const std::string text = exactText(amount);
    if (amount.whole())
        return text;
    return text + " (≈ " + decimalText(amount) + ")";
}

std::string notCarried(const Statics &statics)
{
    // The test is whether an index is present, not its value: index 0 is the first mechanism and
    // is printed as 1. Where it is not known, the sentence speaks of a mechanism without a number.
    return statics.movedBy
               ? "این بار سازوکار " + islandNumber(*statics.movedBy + 1) +
                     " را به حرکت درمی‌آورد: سازه آن را تحمل نمی‌کند."
               : "این بار سازوکاری را به حرکت درمی‌آورد: سازه آن را تحمل نمی‌کند.";
}

// One sentence chosen by the kind of solution. Exact leaves the switch and returns an empty
// string, so a caller can take emptiness as nothing to add.
std::string forcesNote(const Statics &statics)
{
    switch (statics.solution) {
    case Solution::None:
        return notCarried(statics);
    case Solution::Unstable:
        return "سازه این بار را تنها در همین وضع تحمل می‌کند.";
    case Solution::NeedsStiffness:
        // The rigid members' stiffness matters for one of two reasons, told apart by strainsRigid:
        // a misfit or settlement deforms them, or there are too many self-stress states that do no
        // work for all to be found.
        return std::string("برای یافتن نیروها سختی اعضای صلب باید داده شود: ") +
               (statics.strainsRigid
                    ? "ناجوری یا نشست، آن‌ها را تغییر شکل می‌دهد."
                    : "حالت‌های خودتنشی که کاری نمی‌کنند بیش از آن‌اند که "
                      "همه یافته شوند.");
    // Two independent choices make up the sentence: proven decides what is said of the digits,
    // fractionsTooLong why no exact values are given. All four combinations can be formed.
    case Solution::Approximate:
        // Said beside the numbers, which carry only their "≈": whether their digits are those
        // their bounds prove, or as computed.
        return std::string(
                   statics.proven
                       ? "نیروها تقریبی‌اند (≈، تنها رقم‌های قطعی، "
                         "دست‌بالا دوازده رقم معنادار): "
                       : "نیروها تقریبی‌اند (≈، دوازده رقم معنادار که "
                         "درستی همهٔ آن‌ها اثبات نشده است): ") +
               (statics.fractionsTooLong
                    ? "کسرهای دقیق آن‌ها بیش از اندازه بلندند."
                    : "طول برخی اعضای نامعین گویا نیست.");
    case Solution::Exact:
        break;
    }
    return {};
}

// A heading says how far the numbers can be relied on, then come the reactions and then the
// members, in the order statics holds them. The sketch must be the one solved, since the members'
// joints are looked up in it.
std::vector<std::string> forcesLines(const Sketch &sketch, const Statics &statics)
{
    std::vector<std::string> out;
    const auto line = [&](const std::string &text) { out.push_back(text); };
    switch (statics.solution) {
    case Solution::Exact:
        line("نیروها (دقیق):");
        break;
    case Solution::Approximate:
        // Either branch opens a parenthesis that the "):" after digits() closes, so the three
        // pieces have to be changed together.
        line(
            std::string(
                statics.fractionsTooLong
                    ? "نیروها (تقریبی: کسرهای دقیق آن‌ها بیش از اندازه بلندند"
                    : "نیروها (تقریبی: طول برخی اعضای نامعین گویا نیست") +
            digits(statics) + "):");
        break;
    case Solution::Unstable:
        // The kind Unstable does not tell whether the numbers are exact, so statics.exact is asked
        // here; the note on digits is added for approximate ones alone.
        line(
            "سازه این بار را تنها در همین وضع تحمل می‌کند (ناپایدار)؛ نیروها" +
            (statics.exact ? std::string(" (دقیق):") : " (تقریبی" + digits(statics) + "):"));
        break;
    case Solution::None:
    case Solution::NeedsStiffness:
        line(notCarried(statics));
        return out;
    }
    for (const Reaction &r : statics.reactions) {
        std::string text = "واکنش تکیه‌گاه " + islandNumber(r.support) + " (گره " +
                           islandNumber(r.joint) + "): " + formula("x", r.x, "kN") + "، " +
                           formula("y", r.y, "kN");
        // The moment is optional and is left out where the reaction has none, instead of being
        // printed as zero.
        if (r.m)
            text += "، " + formula("m", *r.m, "kN·m");
        line(text);
    }
    for (const MemberForces &f : statics.forces) {
        // Which end is a and which b, as the signs of the shear and moments depend on it.
        const Member &m = sketch.members.at(f.member);
        std::string text = "عضو " + islandNumber(f.member) + " (گره " + islandNumber(m.a) +
                           " ← گره " + islandNumber(m.b) +
                           "): نیروی محوری = " + island(shown(f.axial) + " kN");
        // Only shear is tested, yet moment is dereferenced too: whoever fills MemberForces must
        // set both or neither. Element 0 belongs to end a and element 1 to end b. Without them the
        // line stops at the axial force.
        if (f.shear) {
            text += "؛ برش " + formula("a", (*f.shear)[0], "kN") + "، " +
                    formula("b", (*f.shear)[1], "kN");
            text += "؛ لنگر خمشی " + formula("a", (*f.moment)[0], "kN·m") + "، " +
                    formula("b", (*f.moment)[1], "kN·m");
        }
        // The largest either way, sagging and hogging: a beam fixed at both ends has both.
        for (const auto &[peak, name] : {std::pair(&f.sagging, "؛ بیشترین لنگر مثبت = "),
                                         std::pair(&f.hogging, "؛ بیشترین لنگر منفی = ")}) {
            // peak points to an optional, so the first star reaches the optional and the test asks
            // whether it holds a peak. The position is a distance in metres from end a.
            if (*peak)
                text += name + island(shown((*peak)->value) + " kN·m") + " در " +
                        island(shown((*peak)->at) + " m") + " از " + island("a");
        }
        line(text);
    }
    return out;
}

} // namespace frames
