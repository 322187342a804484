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

// Until a result exists: how each window computes it.
std::u16string frameDegreeHow(FrameRule rule);
std::u16string trussDegreeHow(TrussRule rule);
std::u16string externalVerdictHow();
std::u16string internalVerdictHow();

} // namespace frames::derivation
