// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sketch.h"

#include <cstdint>
#include <string>

// How a sketch's degree, s and k came about, in Persian (UTF-8) with the rules' Latin symbols:
// the rule, the counts put in, and the outcome. Subtraction is written with U+2212, a negative
// count in parentheses, as the calculators write theirs.
namespace frames {

// A frame's degree by the plane frame calculator's rule; a truss's in the sketch's symbols (r
// and m for a truss too).
std::string degreeWorking(StructureKind kind, const SketchCounts &n);
// s and k from the rank: unknowns less the rank, equations less the rank.
std::string selfStressWorking(bool frame, std::int64_t m, std::int64_t r, std::int64_t rank);
std::string mechanismsWorking(bool frame, std::int64_t j, std::int64_t c, std::int64_t rank);

} // namespace frames
