// SPDX-License-Identifier: GPL-3.0-or-later
#include "derivation.h"

#include "rules.h"

namespace frames::derivation {
namespace {

// Writes the Persian explanations of a result: the formula in symbols, the same with the counts
// put in, and the outcome. The functions ending in How give the rule without counts. Numbers pass
// through the small helpers below, which widen them to Degree.
const std::u16string minus = u" \u2212 ";

std::u16string text(Degree n)
{
    return CountText(n);
}

// A count as a term of a sum: in parentheses when negative.
std::u16string term(Degree n)
{
    return n < 0 ? u"(" + text(n) + u")" : text(n);
}

// The factor goes before the count, so 3 and -2 give 3×(-2).
std::u16string times(int factor, Degree n)
{
    return text(factor) + u"\u00D7" + term(n);
}

std::u16string symbol(int factor, const char16_t *name)
{
    return text(factor) + name;
}

std::u16string comparison(Degree left, Degree right)
{
    return left < right ? u" < " : left == right ? u" = " : u" > ";
}

} // namespace

std::u16string frameDegree(FrameRule rule, Count64 r, Count64 m, Count64 j, Count64 c)
{
    const int factor = rule.factor;
    // The value comes from the rule but the formula is spelled out below, so a change to one needs
    // the other. With a factor of 3, m = 2, r = 4, j = 3 and c = 0 it reads 3×2 + 4 − 3×3 − 0.
    const Degree n = rule.degree(r, m, j, c);
    return u"درجه نامعینی:\nn = " + symbol(factor, u"m") + u" + r" + minus + symbol(factor, u"j") +
           minus + u"c = " + times(factor, m) + u" + " + term(r) + minus + times(factor, j) +
           minus + term(c) + u" = " + text(n);
}

std::u16string trussDegree(TrussRule rule, Count64 Ra, Count64 ma, Count64 j)
{
    const int factor = rule.factor;
    const Degree n = rule.degree(Ra, ma, j);
    return u"درجه نامعینی:\nn = Ra + ma" + minus + symbol(factor, u"j") + u" = " + term(Ra) +
           u" + " + term(ma) + minus + times(factor, j) + u" = " + text(n);
}

std::u16string externalVerdict(Count32 Ra, Count32 r, Count32 Rc)
{
    // Widened before adding, as two 32-bit counts can overflow their own type.
    const Degree equations = Degree(r) + Rc;
    return u"مقایسه Ra با r + Rc:\nRa = " + text(Ra) + u"، r + Rc = " + term(r) + u" + " +
           term(Rc) + u" = " + text(equations) + u"\nRa" + comparison(Ra, equations) + u"r + Rc";
}

std::u16string internalVerdict(Count32 ma, Count32 j, Count32 r, Count32 Rc)
{
    // With j = 4, r = 3 and Rc = 0 this is 8 − 3 = 5, so an ma of 5 ends in an equals sign.
    const Degree needed = 2 * Degree(j) - (Degree(r) + Rc);
    return u"مقایسه ma با 2j" + minus + u"(r + Rc):\nma = " + text(ma) + u"، 2j" + minus +
           u"(r + Rc) = " + times(2, j) + minus + u"(" + term(r) + u" + " + term(Rc) + u") = " +
           text(needed) + u"\nma" + comparison(ma, needed) + u"2j" + minus + u"(r + Rc)";
}

std::u16string frameDegreeHow(FrameRule rule)
{
    return u"درجه نامعینی با نوشتن c حساب می‌شود:\nn = " +
           symbol(rule.factor, u"m") + u" + r" + minus + symbol(rule.factor, u"j") + minus + u"c";
}

std::u16string trussDegreeHow(TrussRule rule)
{
    return u"درجه نامعینی وقتی حساب می‌شود که مکان‌نما وارد این خانه شود:\nn = Ra + ma" +
           minus + symbol(rule.factor, u"j");
}

std::u16string externalVerdictHow()
{
    return u"پایداری بیرونی وقتی بررسی می‌شود که مکان‌نما وارد این خانه شود: Ra با r + Rc "
           u"مقایسه می‌شود.";
}

std::u16string internalVerdictHow()
{
    // The 2 is fixed in this text as it is in internalVerdict; the two must agree.
    return u"پایداری درونی وقتی بررسی می‌شود که مکان‌نما وارد این خانه شود: ma با 2j" +
           minus + u"(r + Rc) مقایسه می‌شود.";
}

} // namespace frames::derivation
