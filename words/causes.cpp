// SPDX-License-Identifier: GPL-3.0-or-later
#include "causes.h"

#include "island.h"

#include <algorithm>

namespace frames {

namespace {

// Takes a signed value, which is why callers below cast their unsigned indices before passing
// them.
std::string number(std::int64_t n)
{
    return island(std::to_string(n));
}

// Only the roller needs more than its kind: its normal gives the direction of its reaction. Fixed
// is handled by the return after the switch.
std::string supportText(const Support &s)
{
    switch (s.type) {
    case SupportType::Roller:
        return "تکیه‌گاه غلتکی با نرمال (" + number(s.normalX) + "، " +
               number(s.normalY) + ")";
    case SupportType::Pin:
        return "تکیه‌گاه مفصلی";
    case SupportType::Fixed:
        break;
    }
    return "تکیه‌گاه گیردار";
}

// text is any callable that turns one item into a string. The items are parted by "؛ " because
// they can hold "، " or " و " themselves, as a roller's normal and a member's two joints do.
template <class T, class Text> std::string joined(const std::vector<T> &items, Text text)
{
    std::string out;
    for (const T &item : items)
        out += (out.empty() ? "" : "؛ ") + text(item);
    return out;
}

} // namespace

// The order of the tests matters: once the empty sketch and both cases without mechanisms are
// gone, what is left is unstable. A structure with both self-stress and mechanisms is therefore
// reported as unstable, with its self-stress unmentioned.
std::string verdictOf(const Analysis &analysis)
{
    if (analysis.counts.j == 0)
        return {};
    if (analysis.mechanisms == 0 && analysis.selfStress == 0)
        return "سازه پایدار و معین است.";
    if (analysis.mechanisms == 0)
        return "سازه پایدار و نامعین از درجه " + number(analysis.selfStress) + " است.";
    std::string text = "سازه ناپایدار است و " + number(analysis.mechanisms) + " سازوکار دارد.";
    // Added where the count alone would pass the structure. With one mechanism, a degree of 0 gets
    // this sentence and a degree of -1 does not.
    if (analysis.counts.degree >= 0)
        text +=
            " شمارش‌ها برای پایداری کافی است، ولی سازه همان‌گونه که رسم شده حرکت می‌کند.";
    return text;
}

// Sentences come in a fixed order, from the general cause to the particular joints and members.
// With nothing to explain the result is empty, and genericText relies on that to say that the
// verdicts agree.
std::string causeText(const Explanation &explanation)
{
    std::string text;
    if (explanation.arrangement)
        text +=
            "تفاوت آن با شمارش از چیدمان اعضا و تکیه‌گاه‌هاست، نه از شمار آن‌ها: "
            "بخشی بیش از اندازه و بخشی کمتر از اندازه مهار شده است.";
    // Both causes can hold at once; the space is put in only when the arrangement sentence stands
    // before this one.
    if (explanation.geometry)
        text +=
            std::string(text.empty() ? "" : " ") +
            "تفاوت وضع رسم‌شده با وضع عمومی از هندسه است: واکنش‌ها یا اعضایی "
            "موازی، هم‌خط یا هم‌رس‌اند.";
    if (const auto &lines = explanation.reactionLines) {
        std::vector<std::int64_t> joints(lines->joints.begin(), lines->joints.end());
        // std::unique drops only adjacent repeats, so the sort has to come first: joints 3, 0, 3
        // become 0, 3. This works on a copy and leaves the explanation as it was.
        std::sort(joints.begin(), joints.end());
        joints.erase(std::unique(joints.begin(), joints.end()), joints.end());
        std::string named;
        for (std::size_t i = 0; i < joints.size(); ++i)
            named += (i == 0 ? "" : i + 1 == joints.size() ? " و " : "، ") + number(joints[i]);
        // GMP writes a fraction as "3/2" and a whole value without a denominator, so a point may
        // read "(3/2, 4)" with its coordinates exact.
        const auto rational = [](const mpq_class &q) {
            const std::string t = q.get_str();
            return std::string(t.begin(), t.end());
        };
        // The point is read only when the lines are not parallel, since parallel lines have no
        // common point to give.
        text += " واکنش‌های تکیه‌گاه‌های گره‌های " + named +
                (lines->parallel ? " موازی‌اند."
                                 : " از یک نقطه، " +
                                       island("(" + rational(lines->point[0]) + ", " +
                                              rational(lines->point[1]) + ")") +
                                       "، می‌گذرند.");
    }
    // Each pair gets a sentence of its own, naming both members and the joint they share.
    for (const CollinearPair &pair : explanation.collinear)
        text += " اعضای " + number(std::int64_t(pair.first)) + " و " +
                number(std::int64_t(pair.second)) + " در گره " + number(std::int64_t(pair.joint)) +
                " هم‌خط‌اند.";
    return text;
}

// Gives s and k of the generic position first, then either the cause of a difference or a
// statement that count, generic position and drawing agree.
std::string genericText(const Analysis &analysis, const Explanation &explanation)
{
    std::string text =
        "در وضع عمومی (گره‌ها و نرمال غلتک‌ها جابه‌جا): " +
        island("s = " + std::to_string(explanation.generic.selfStress)) + "، " +
        island("k = " + std::to_string(explanation.generic.mechanisms)) + ".";
    // An empty sketch has nothing to compare, so it gets the two numbers without a cause or a
    // claim of agreement.
    if (analysis.counts.j == 0)
        return text;
    const std::string cause = causeText(explanation);
    return text + " " +
           (cause.empty()
                ? "شمارش، وضع عمومی و وضع رسم‌شده هم‌داستان‌اند."
                : cause);
}

// Splits the k mechanisms into rigid-body motions and internal ones: all rigid, none rigid, or a
// mixture. The explanation must belong to this analysis, as the split assumes that rigid lies
// between 0 and k.
std::string mechanismKindsText(const Analysis &analysis, const Explanation &explanation)
{
    const std::int64_t k = analysis.mechanisms, rigid = explanation.rigidBody;
    if (k == 0)
        return {};
    if (rigid == k)
        return k == 1
                   ? "این سازوکار کل سازه را چون یک جسم صلب حرکت می‌دهد: تکیه‌گاه‌ها بسنده نیستند."
                   : "هر " + number(k) +
                         " سازوکار کل سازه را چون یک جسم صلب حرکت می‌دهند: تکیه‌گاه‌ها بسنده نیستند.";
    if (rigid == 0)
        return k == 1
                   ? "این سازوکار درونی است: بخشی از سازه به‌تنهایی حرکت می‌کند."
                   : "هر " + number(k) +
                         " سازوکار درونی‌اند: بخش‌هایی از سازه به‌تنهایی حرکت می‌کنند.";
    // Here rigid is neither 0 nor k, so both parts are at least one: k = 3 with rigid = 1 leaves 2
    // internal.
    return "از " + number(k) + " سازوکار، " + number(rigid) +
           " کل سازه را چون یک جسم صلب حرکت می‌دهد (تکیه‌گاه‌ها بسنده نیستند) و " +
           number(k - rigid) +
           " درونی است (بخشی از سازه به‌تنهایی حرکت می‌کند).";
}

// isMember tells which of the two fields holds the proposal. There is no full stop, because the
// phrase is also used inside the list of stabilizeText and after the prefix of suggestedText.
std::string additionText(const Addition &addition)
{
    if (addition.isMember)
        return "عضوی میان گره‌های " + number(std::int64_t(addition.member.a)) +
               " و " + number(std::int64_t(addition.member.b));
    return supportText(addition.support) + " در گره " +
           number(std::int64_t(addition.support.joint));
}

// What release.index counts depends on release.what: a member, a place in sketch.supports, or a
// joint for a hinge. The sketch must be the one the release was found for, or the number names
// something else.
std::string releaseText(const Sketch &sketch, const Release &release)
{
    switch (release.what) {
    case Release::What::Member:
        return "برداشتن عضو " + number(std::int64_t(release.index));
    case Release::What::Support: {
        // The reader is told the support's joint, not its place in the list. at() throws
        // std::out_of_range if the index does not fit this sketch.
        const std::string joint = number(std::int64_t(sketch.supports.at(release.index).joint));
        // Without a replacement the support goes entirely; otherwise the text names the support
        // that takes its place at the same joint.
        if (!release.becomes)
            return "برداشتن تکیه‌گاه گره " + joint;
        return supportText(*release.becomes) + " به جای تکیه‌گاه گره " + joint;
    }
    case Release::What::Hinge:
        break;
    }
    return "مفصل میانی در گره " + number(std::int64_t(release.index));
}

std::string stabilizeText(const std::vector<Addition> &additions)
{
    // Expects at least one addition, as an empty list would leave the colon with nothing after it.
    return "برای پایداری سازه بیفزایید: " + joined(additions, additionText) + ".";
}

std::string noRemovableText()
{
    return "هیچ مجموعه‌ای از برداشتن اعضا، سست کردن تکیه‌گاه‌ها یا افزودن مفصل، سازه را "
           "بی‌آنکه سازوکاری پدید آید معین نمی‌کند.";
}

std::string removableText(const Sketch &sketch, const std::vector<Release> &releases)
{
    // joined passes one item at a time while releaseText also needs the sketch, so the lambda
    // supplies it. Capturing by reference is enough, as the lambda is used up within this call.
    return "برای معین شدن سازه، بی‌آنکه سازوکاری پدید آید: " +
           joined(releases, [&](const Release &r) { return releaseText(sketch, r); }) + ".";
}

std::string statesNotDrawnText()
{
    return "حالت‌ها برای طرحی به این بزرگی رسم نمی‌شوند.";
}

std::string mechanismDrawnText(std::size_t drawn, std::size_t of)
{
    // drawn counts from 0 and the text from 1: drawn = 0 of 3 reads as mechanism 1 of 3.
    return "سازوکار " + islandNumber(drawn + 1) + " از " + islandNumber(of) + " رسم شده است.";
}

std::string suggestedText(const Addition &addition)
{
    return "پیشنهاد: " + additionText(addition);
}

std::string suggestedText(const Sketch &sketch, const Release &release)
{
    return "پیشنهاد: " + releaseText(sketch, release);
}

std::string removableAloneText(const std::vector<std::size_t> &members)
{
    // "0، 3 و 5"
    std::string list;
    // The same punctuation as for the joints in causeText; a single member yields its number
    // alone.
    for (std::size_t i = 0; i < members.size(); ++i)
        list += (i == 0 ? "" : i + 1 == members.size() ? " و " : "، ") + islandNumber(members[i]);
    return "اعضای برداشتنی به‌تنهایی (×): " + list + ".";
}

std::string tooLargeToAnalyseText()
{
    return "این سازه بزرگ‌تر از آن است که رتبهٔ ماتریس تعادل آن در حافظهٔ مجاز به‌دقت حساب شود.";
}

} // namespace frames
