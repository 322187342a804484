// SPDX-License-Identifier: GPL-3.0-or-later
#include "causes.h"

#include "island.h"

#include <algorithm>

namespace frames {

namespace {

std::u16string digits(std::int64_t n)
{
    const std::string text = std::to_string(n);
    return {text.begin(), text.end()};
}

std::u16string number(std::int64_t n)
{
    return island(digits(n));
}

std::u16string supportText(const Support &s)
{
    switch (s.type) {
    case SupportType::Roller:
        return u"تکیه‌گاه غلتکی با نرمال (" + number(s.normalX) + u"، " +
               number(s.normalY) + u")";
    case SupportType::Pin:
        return u"تکیه‌گاه مفصلی";
    case SupportType::Fixed:
        break;
    }
    return u"تکیه‌گاه گیردار";
}

template <class T, class Text> std::u16string joined(const std::vector<T> &items, Text text)
{
    std::u16string out;
    for (const T &item : items)
        out += (out.empty() ? u"" : u"؛ ") + text(item);
    return out;
}

} // namespace

std::u16string verdictOf(const Analysis &analysis)
{
    if (analysis.counts.j == 0)
        return {};
    if (analysis.mechanisms == 0 && analysis.selfStress == 0)
        return u"سازه پایدار و معین است.";
    if (analysis.mechanisms == 0)
        return u"سازه پایدار و نامعین از درجه " + number(analysis.selfStress) + u" است.";
    std::u16string text = u"سازه ناپایدار است و " + number(analysis.mechanisms) + u" سازوکار دارد.";
    if (analysis.counts.degree >= 0)
        text +=
            u" شمارش‌ها برای پایداری کافی است، ولی سازه همان‌گونه که رسم شده حرکت می‌کند.";
    return text;
}

std::u16string causeText(const Explanation &explanation)
{
    std::u16string text;
    if (explanation.arrangement)
        text +=
            u"تفاوت آن با شمارش از چیدمان اعضا و تکیه‌گاه‌هاست، نه از شمار آن‌ها: "
            u"بخشی بیش از اندازه و بخشی کمتر از اندازه مهار شده است.";
    if (explanation.geometry)
        text +=
            std::u16string(text.empty() ? u"" : u" ") +
            u"تفاوت وضع رسم‌شده با وضع عمومی از هندسه است: واکنش‌ها یا اعضایی "
            u"موازی، هم‌خط یا هم‌رس‌اند.";
    if (const auto &lines = explanation.reactionLines) {
        std::vector<std::int64_t> joints(lines->joints.begin(), lines->joints.end());
        std::sort(joints.begin(), joints.end());
        joints.erase(std::unique(joints.begin(), joints.end()), joints.end());
        std::u16string named;
        for (std::size_t i = 0; i < joints.size(); ++i)
            named += (i == 0 ? u"" : i + 1 == joints.size() ? u" و " : u"، ") + number(joints[i]);
        const auto rational = [](const mpq_class &q) {
            const std::string t = q.get_str();
            return std::u16string(t.begin(), t.end());
        };
        text += u" واکنش‌های تکیه‌گاه‌های گره‌های " + named +
                (lines->parallel ? u" موازی‌اند."
                                 : u" از یک نقطه، " +
                                       island(u"(" + rational(lines->point[0]) + u", " +
                                              rational(lines->point[1]) + u")") +
                                       u"، می‌گذرند.");
    }
    for (const CollinearPair &pair : explanation.collinear)
        text += u" اعضای " + number(std::int64_t(pair.first)) + u" و " +
                number(std::int64_t(pair.second)) + u" در گره " + number(std::int64_t(pair.joint)) +
                u" هم‌خط‌اند.";
    return text;
}

std::u16string genericText(const Analysis &analysis, const Explanation &explanation)
{
    std::u16string text =
        u"در وضع عمومی (گره‌ها و نرمال غلتک‌ها جابه‌جا): " +
        island(u"s = " + digits(explanation.generic.selfStress)) + u"، " +
        island(u"k = " + digits(explanation.generic.mechanisms)) + u".";
    if (analysis.counts.j == 0)
        return text;
    const std::u16string cause = causeText(explanation);
    return text + u" " +
           (cause.empty()
                ? u"شمارش، وضع عمومی و وضع رسم‌شده هم‌داستان‌اند."
                : cause);
}

std::u16string mechanismKindsText(const Analysis &analysis, const Explanation &explanation)
{
    const std::int64_t k = analysis.mechanisms, rigid = explanation.rigidBody;
    if (k == 0)
        return {};
    if (rigid == k)
        return k == 1
                   ? u"این سازوکار کل سازه را چون یک جسم صلب حرکت می‌دهد: تکیه‌گاه‌ها بسنده نیستند."
                   : u"هر " + number(k) +
                         u" سازوکار کل سازه را چون یک جسم صلب حرکت می‌دهند: تکیه‌گاه‌ها بسنده نیستند.";
    if (rigid == 0)
        return k == 1
                   ? u"این سازوکار درونی است: بخشی از سازه به‌تنهایی حرکت می‌کند."
                   : u"هر " + number(k) +
                         u" سازوکار درونی‌اند: بخش‌هایی از سازه به‌تنهایی حرکت می‌کنند.";
    return u"از " + number(k) + u" سازوکار، " + number(rigid) +
           u" کل سازه را چون یک جسم صلب حرکت می‌دهد (تکیه‌گاه‌ها بسنده نیستند) و " +
           number(k - rigid) +
           u" درونی است (بخشی از سازه به‌تنهایی حرکت می‌کند).";
}

std::u16string additionText(const Addition &addition)
{
    if (addition.isMember)
        return u"عضوی میان گره‌های " + number(std::int64_t(addition.member.a)) +
               u" و " + number(std::int64_t(addition.member.b));
    return supportText(addition.support) + u" در گره " +
           number(std::int64_t(addition.support.joint));
}

std::u16string releaseText(const Sketch &sketch, const Release &release)
{
    switch (release.what) {
    case Release::What::Member:
        return u"برداشتن عضو " + number(std::int64_t(release.index));
    case Release::What::Support: {
        const std::u16string joint = number(std::int64_t(sketch.supports.at(release.index).joint));
        if (!release.becomes)
            return u"برداشتن تکیه‌گاه گره " + joint;
        return supportText(*release.becomes) + u" به جای تکیه‌گاه گره " + joint;
    }
    case Release::What::Hinge:
        break;
    }
    return u"مفصل میانی در گره " + number(std::int64_t(release.index));
}

std::u16string stabilizeText(const std::vector<Addition> &additions)
{
    return u"برای پایداری سازه بیفزایید: " + joined(additions, additionText) + u".";
}

std::u16string noRemovableText()
{
    return u"هیچ مجموعه‌ای از برداشتن اعضا، سست کردن تکیه‌گاه‌ها یا افزودن مفصل، سازه را "
           u"بی‌آنکه سازوکاری پدید آید معین نمی‌کند.";
}

std::u16string removableText(const Sketch &sketch, const std::vector<Release> &releases)
{
    return u"برای معین شدن سازه، بی‌آنکه سازوکاری پدید آید: " +
           joined(releases, [&](const Release &r) { return releaseText(sketch, r); }) + u".";
}

} // namespace frames
