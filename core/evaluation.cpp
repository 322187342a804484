// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation.h"

#include "derivation.h"

namespace frames {

// Turns the texts of a formula's quantities into counts and hands them to the rule or verdict
// function that gives the answer. Each function reads its texts first, then, if given a string,
// replaces its contents with the derivation of the same counts, and returns the result last. A
// null working skips only the derivation.
Degree Evaluate(FrameRule rule, const FrameTexts &texts, std::u16string *working)
{
    const Count64 m = ReadCount64(texts.m);
    const Count64 r = ReadCount64(texts.r);
    const Count64 j = ReadCount64(texts.j);
    const Count64 c = ReadCount64(texts.c);
    // The counts share one type, so the compiler accepts them in a wrong order: they are read m
    // first but passed r first, here and to degree.
    if (working)
        *working = derivation::frameDegree(rule, r, m, j, c);
    return rule.degree(r, m, j, c);
}

Degree Evaluate(TrussRule rule, const TrussTexts &texts, std::u16string *working)
{
    const Count64 Ra = ReadCount64(texts.Ra);
    const Count64 ma = ReadCount64(texts.ma);
    const Count64 j = ReadCount64(texts.j);
    if (working)
        *working = derivation::trussDegree(rule, Ra, ma, j);
    return rule.degree(Ra, ma, j);
}

// Ra, r and Rc alone are read; the j and ma texts of the same struct are left untouched.
std::u16string_view EvaluateExternalVerdict(const StabilityTexts &texts, std::u16string *working)
{
    const Count32 r = ReadCount32(texts.r);
    const Count32 Rc = ReadCount32(texts.Rc);
    const Count32 Ra = ReadCount32(texts.Ra);
    if (working)
        *working = derivation::externalVerdict(Ra, r, Rc);
    return ExternalVerdict(Ra, r, Rc);
}

// Reads ma and j in place of Ra, which is ignored here.
std::u16string_view EvaluateInternalVerdict(const StabilityTexts &texts, std::u16string *working)
{
    const Count32 r = ReadCount32(texts.r);
    const Count32 Rc = ReadCount32(texts.Rc);
    const Count32 j = ReadCount32(texts.j);
    const Count32 ma = ReadCount32(texts.ma);
    if (working)
        *working = derivation::internalVerdict(ma, j, r, Rc);
    return InternalVerdict(ma, j, r, Rc);
}

} // namespace frames
