// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules.h"

#include <cstdint>

namespace frames {

// Turns counts into degrees of static indeterminacy and verdict texts, widening the operands
// before the arithmetic so that large counts do not wrap.
Degree FrameDegree2D(Count64 r, Count64 m, Count64 j, Count64 c)
{
    return 3 * Degree(m) + r - 3 * Degree(j) - c;
}

Degree FrameDegree3D(Count64 r, Count64 m, Count64 j, Count64 c)
{
    return 6 * Degree(m) + r - 6 * Degree(j) - c;
}

Degree TrussDegree2D(Count64 Ra, Count64 ma, Count64 j)
{
    return Degree(Ra) + ma - 2 * Degree(j);
}

Degree TrussDegree3D(Count64 Ra, Count64 ma, Count64 j)
{
    return Degree(Ra) + ma - 3 * Degree(j);
}

std::u16string_view ExternalVerdict(Count32 Ra, Count32 r, Count32 Rc)
{
    const std::int64_t equations = std::int64_t(r) + Rc;
    if (Ra < equations)
        return verdict::externallyUnstable;
    if (Ra == equations)
        return verdict::externallyDeterminate;
    return verdict::externallyIndeterminate;
}

std::u16string_view InternalVerdict(Count32 ma, Count32 j, Count32 r, Count32 Rc)
{
    // Signed, since it falls below zero once r + Rc exceeds 2j. With j = 4, r = 3 and Rc = 0 it is
    // 5, so ma of 4, 5 and 6 give unstable, determinate and indeterminate.
    const std::int64_t needed = 2 * std::int64_t(j) - (std::int64_t(r) + Rc);
    if (ma < needed)
        return verdict::internallyUnstable;
    if (ma == needed)
        return verdict::internallyDeterminate;
    return verdict::internallyIndeterminate;
}

} // namespace frames
