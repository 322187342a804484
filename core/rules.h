// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversions.h"

#include <string_view>

namespace frames {

// Degrees of static indeterminacy, exact for every 64-bit count (no wrap).
Degree FrameDegree2D(Count64 r, Count64 m, Count64 j, Count64 c); // 3m + r - 3j - c
Degree FrameDegree3D(Count64 r, Count64 m, Count64 j, Count64 c); // 6m + r - 6j - c
Degree TrussDegree2D(Count64 Ra, Count64 ma, Count64 j);          // Ra + ma - 2j
Degree TrussDegree3D(Count64 Ra, Count64 ma, Count64 j);          // Ra + ma - 3j

// A degree rule with its factor, the equations a joint gives (the 3 or 6 of a frame's 3m - 3j,
// the 2 or 3 of a truss's 2j), so that the rule's derivation is written from the rule itself.
struct FrameRule {
    Degree (*degree)(Count64 r, Count64 m, Count64 j, Count64 c);
    int factor;
};
struct TrussRule {
    Degree (*degree)(Count64 Ra, Count64 ma, Count64 j);
    int factor;
};
inline constexpr FrameRule planeFrame{FrameDegree2D, 3}, spaceFrame{FrameDegree3D, 6};
inline constexpr TrussRule planeTruss{TrussDegree2D, 2}, spaceTruss{TrussDegree3D, 3};

// The verdict texts, code point for code point as the windows show them.
namespace verdict {
inline constexpr std::u16string_view externallyUnstable = u"سازه ناپایدار بیرونی است .";
inline constexpr std::u16string_view externallyDeterminate = u"سازه معین بیرونی است .";
inline constexpr std::u16string_view externallyIndeterminate =
    u"سازه نامعین بیرونی است و پایداری بیرونی دارد.";
inline constexpr std::u16string_view internallyUnstable = u"سازه ناپایداری داخلی دارد.";
inline constexpr std::u16string_view internallyDeterminate = u"سازه معین داخلی است.";
inline constexpr std::u16string_view internallyIndeterminate =
    u"سازه هم نامعینی درونی هم پایداری درونی دارد.";
} // namespace verdict

// Ra against r + Rc, and ma against 2j - (r + Rc), compared as exact values.
std::u16string_view ExternalVerdict(Count32 Ra, Count32 r, Count32 Rc);
std::u16string_view InternalVerdict(Count32 ma, Count32 j, Count32 r, Count32 Rc);

} // namespace frames
