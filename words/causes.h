// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "explanation.h"

#include <string>
#include <vector>

namespace frames {

// The verdict in Persian: stable and determinate, stable and indeterminate of degree s, or
// unstable with k mechanisms (saying so plainly where the count alone says it stands); empty
// for an empty sketch.
std::string verdictOf(const Analysis &analysis);

// The explanation in Persian, a sentence each: the generic verdict with the cause of any
// difference, the kinds of mechanism (where k > 0), what would make the structure stable and
// what could be released (where found).
std::string genericText(const Analysis &analysis, const Explanation &explanation);
// The cause alone, where the verdicts differ: the arrangement, the geometry or both.
std::string causeText(const Explanation &explanation);
std::string mechanismKindsText(const Analysis &analysis, const Explanation &explanation);
std::string additionText(const Addition &addition);
std::string releaseText(const Sketch &sketch, const Release &release);
std::string stabilizeText(const std::vector<Addition> &additions);
std::string removableText(const Sketch &sketch, const std::vector<Release> &releases);
// That no set of releases makes the structure determinate with its mechanisms kept.
std::string noRemovableText();

// What the drawing adds to the verdict: that its states are too large to draw; which of the
// mechanisms found is drawn (counted from 0); the suggestion shown ("پیشنهاد: …"), and with a
// release the members each removable alone.
std::string statesNotDrawnText();
std::string mechanismDrawnText(std::size_t drawn, std::size_t of);
std::string suggestedText(const Addition &addition);
std::string suggestedText(const Sketch &sketch, const Release &release);
std::string removableAloneText(const std::vector<std::size_t> &members);
// That the sketch is too large for its exact rank within the memory allowed.
std::string tooLargeToAnalyseText();

} // namespace frames
