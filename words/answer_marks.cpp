// SPDX-License-Identifier: GPL-3.0-or-later
#include "answer_marks.h"

#include "forces.h"
#include "island.h"

namespace frames {
namespace {

// "عضو 4", "عضوهای 4 و 7", "عضوهای 4، 5 و 7".
std::string named(const char *one, const char *many, const std::vector<std::size_t> &indices)
{
    // Exactly one index takes the singular noun. An empty list would take the plural with no
    // number after it, so brokenText calls this for non-empty lists alone.
    std::string text = indices.size() == 1 ? one : many;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // The separator goes before each number: a space after the noun, " و " before the last, "،
        // " before those between. With two indices the second is already the last, so no comma
        // appears.
        text += i == 0 ? " " : i + 1 == indices.size() ? " و " : "، ";
        text += islandNumber(indices[i]);
    }
    return text;
}

// Whatever is not Fx or Fy reads as the moment equation. brokenText picks the unit by comparing
// with Equation::M, so the two choices have to stay in step.
const char *equationName(Equation e)
{
    return e == Equation::Fx ? "ΣFx" : e == Equation::Fy ? "ΣFy" : "ΣM";
}

} // namespace

// The quantity decides what a.index counts: a support, a joint or a member. The result is a noun
// phrase without punctuation, because markingLines adds the colon and the answer after it.
std::string answerSubject(const Answer &a)
{
    const std::string index = islandNumber(a.index);
    // Empty where the answer names no end, so shear and moment can append it without a test.
    const std::string end = a.end ? " در سر " + island(std::string(1, *a.end)) : "";
    switch (a.quantity) {
    case Quantity::X:
    case Quantity::Y: {
        // X and Y each serve two kinds of answer, so a.of must be asked as well: a support's
        // reaction or a joint's displacement.
        const std::string axis = island(quantityName(a.quantity));
        return a.of == AnswerOf::Support ? "واکنش " + axis + " تکیه‌گاه " + index
                                         : "جابه‌جایی " + axis + " گره " + index;
    }
    case Quantity::M:
        return "لنگر واکنش تکیه‌گاه " + index;
    case Quantity::Axial:
        return "نیروی محوری عضو " + index;
    case Quantity::Shear:
        return "برش عضو " + index + end;
    case Quantity::Moment:
        return "لنگر خمشی عضو " + index + end;
    // Leaves the switch for the return after it. With no default label a compiler can still warn
    // about an unhandled enumerator, and the function returns on every path.
    case Quantity::Rotation:
        break;
    }
    return "دوران گره " + index;
}

std::string verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Right:
        return "درست";
    case Verdict::Coarse:
        return "درست، ولی با کمتر از سه رقم معنادار";
    case Verdict::Sign:
        return "اندازه درست است، علامت نادرست";
    case Verdict::Wrong:
        break;
    }
    return "نادرست";
}

// The first sentence says where equilibrium fails, the equation with its residual, and which of
// the student's values enter it. A second follows only where exact values stood in for answers not
// given.
std::string brokenText(const Broken &b)
{
    const std::string unit = b.equation == Equation::M ? " kN·m" : " kN";
    std::string text =
        "نخستین معادله‌ای که مقدارهای شما برقرار نمی‌کنند: ";
    // A joint is tested before a support. With neither, the equation is one of the whole structure
    // and no moment centre is named.
    if (b.joint)
        text += "در تعادل گره " + islandNumber(*b.joint) + "، ";
    else if (b.support)
        text += "در تعادل کل سازه، لنگر حول تکیه‌گاه " +
                islandNumber(*b.support) + "، ";
    else
        text += "در تعادل کل سازه، ";
    // Name, residual and unit share one island, as in "ΣFx = 2 kN"; the zero it is set against
    // gets its own.
    text += island(std::string(equationName(b.equation)) + " = " + shown(b.residual) + unit) +
            " است، نه " + island("0");
    // Holds at most two phrases, members before supports, so the loop below needs no comma between
    // items.
    std::vector<std::string> yours;
    if (!b.yourMembers.empty())
        yours.push_back("نیروهای شما در " + named("عضو", "عضوهای", b.yourMembers));
    if (!b.yourSupports.empty())
        yours.push_back("واکنش‌های شما در " +
                        named("تکیه‌گاه", "تکیه‌گاه‌های", b.yourSupports));
    for (std::size_t i = 0; i < yours.size(); ++i)
        text += (i == 0 ? "، با " : " و ") + yours[i];
    text += ".";
    // Both lists count together: one member and no support takes the singular ending, one member
    // and one support make two and take the plural.
    const bool one = b.takenMembers.size() + b.takenSupports.size() == 1;
    std::vector<std::string> taken;
    if (!b.takenMembers.empty())
        taken.push_back("نیروی " + named("عضو", "عضوهای", b.takenMembers));
    if (!b.takenSupports.empty())
        taken.push_back("واکنش " +
                        named("تکیه‌گاه", "تکیه‌گاه‌های", b.takenSupports));
    if (!taken.empty()) {
        text += " ";
        for (std::size_t i = 0; i < taken.size(); ++i)
            text += (i == 0 ? "" : " و ") + taken[i];
        text +=
            one ? " را نداده‌اید: مقدار دقیق آن به کار رفته است."
                : " را نداده‌اید: مقدار دقیق آن‌ها به کار رفته است.";
    }
    return text;
}

// One line for each answer in the order given, then at most one line on equilibrium, then the
// tally. marking.verdicts is indexed alongside the answers without a check, so it needs an entry
// for each of them.
std::vector<std::string> markingLines(const Answers &answers, const Marking &marking)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < answers.answers.size(); ++i) {
        const Answer &a = answers.answers[i];
        out.push_back(answerSubject(a) + ": " + island(a.given.text) + " — " +
                      verdictText(marking.verdicts[i]));
    }
    // A broken equation takes precedence. The compatibility line is reached only without one,
    // since it says that all the equilibrium equations hold.
    if (marking.firstBroken)
        out.push_back(brokenText(*marking.firstBroken));
    else if (marking.equilibriumAnswersWrong)
        out.push_back(
            "همهٔ معادلات تعادل با مقدارهای شما برقرارند: آنچه نادرست است از "
            "سازگاری تغییر شکل‌ها پیداست، نه از تعادل.");
    out.push_back(islandNumber(marking.right) + " پاسخ از " + islandNumber(answers.answers.size()) +
                  " پاسخ درست است.");
    return out;
}

} // namespace frames
