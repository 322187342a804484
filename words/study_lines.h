// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis.h"
#include "explanation.h"

#include <string>
#include <vector>

// A sketch's study in Persian lines (UTF-8), as the command line and the report give it.
namespace frames {

// The kind, the counts with the calculators' symbols, the rank, s and k, and the verdict.
std::string summaryText(const Sketch &sketch, const Analysis &analysis);

// What the explanation adds: the verdict in general position and its cause, the kinds of
// mechanism, and what to add or release; none for an empty sketch.
std::vector<std::string> explanationText(const Sketch &sketch, const Analysis &analysis,
                                         const Explanation &explanation);

} // namespace frames
