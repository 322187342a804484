// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch_working.h"

#include "derivation.h"

namespace frames {
namespace {

// The spaces are part of the string, so the formulas below join it to their terms directly.
const std::string minus = " \u2212 ";

std::string text(Degree n)
{
    return utf8Text(CountText(n));
}

// A count as a term of a sum: in parentheses when negative.
std::string term(Degree n)
{
    return n < 0 ? "(" + text(n) + ")" : text(n);
}

std::string times(int factor, Degree n)
{
    return text(factor) + "\u00D7" + term(n);
}

} // namespace

// A frame's whole working comes from the shared derivation, which takes the counts in the order r,
// m, j, c.
std::string degreeWorking(StructureKind kind, const SketchCounts &n)
{
    if (kind == StructureKind::Frame)
        return utf8Text(derivation::frameDegree(planeFrame, n.r, n.m, n.j, n.c));
    // With m = 3, r = 3 and j = 3 the line reads 3 + 3 − 2×3 = 0. The outcome comes from
    // TrussDegree2D, so the terms written here must follow that rule.
    return "درجه نامعینی:\nn = m + r" + minus + "2j = " + term(n.m) + " + " + term(n.r) + minus +
           times(2, n.j) + " = " + text(TrussDegree2D(n.r, n.m, n.j));
}

std::string selfStressWorking(bool frame, std::int64_t m, std::int64_t r, std::int64_t rank)
{
    // A frame member carries three unknowns and a truss member one; r adds the reactions. A frame
    // with m = 3, r = 6 and rank 12 has 3×3 + 6 = 15 unknowns, so s = 3.
    const std::int64_t unknowns = (frame ? 3 : 1) * m + r;
    const std::string members = frame ? "3m" : "m";
    const std::string count = frame ? times(3, m) : text(m);
    return "حالت‌های خودتنش، از رتبه ماتریس تعادل:\ns = (" +
           members + " + r)" + minus + "rank = (" + count + " + " + text(r) + ")" + minus +
           text(rank) + " = " + text(unknowns - rank);
}

std::string mechanismsWorking(bool frame, std::int64_t j, std::int64_t c, std::int64_t rank)
{
    // A truss joint gives two equations and c plays no part.
    if (!frame)
        return "سازوکارها، از رتبه ماتریس تعادل:\nk = 2j" + minus + "rank = " + times(2, j) +
               minus + text(rank) + " = " + text(2 * j - rank);
    // A frame joint gives three equations, and c adds its own: j = 4, c = 1 and rank 12 give k =
    // 13 − 12 = 1.
    return "سازوکارها، از رتبه ماتریس تعادل:\nk = (3j + c)" + minus + "rank = (" + times(3, j) +
           " + " + text(c) + ")" + minus + text(rank) + " = " + text(3 * j + c - rank);
}

} // namespace frames
