// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversions.h"
#include "rules.h"

#include <string>

// How a result came about, in Persian words with the rules' Latin symbols: the rule, the
// counts as converted, and the outcome, exact for every count. Subtraction is written with the
// minus sign U+2212, a negative count in parentheses with a hyphen-minus, as the fields show it.
namespace frames::derivation {

std::u16string frameDegree(FrameRule rule, Count64 r, Count64 m, Count64 j, Count64 c);
std::u16string trussDegree(TrussRule rule, Count64 Ra, Count64 ma, Count64 j);
std::u16string externalVerdict(Count32 Ra, Count32 r, Count32 Rc);
std::u16string internalVerdict(Count32 ma, Count32 j, Count32 r, Count32 Rc);

// The sketch's degree, in the sketch window's symbols (r and m for a truss too).
std::u16string sketchTrussDegree(Count64 r, Count64 m, Count64 j);

// The sketch's s and k from the rank: unknowns less the rank, equations less the rank.
std::u16string selfStress(bool frame, std::int64_t m, std::int64_t r, std::int64_t rank);
std::u16string mechanisms(bool frame, std::int64_t j, std::int64_t c, std::int64_t rank);

// Until a result exists: how each window computes it.
std::u16string frameDegreeHow(FrameRule rule);
std::u16string trussDegreeHow(TrussRule rule);
std::u16string externalVerdictHow();
std::u16string internalVerdictHow();

} // namespace frames::derivation
