// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "marking.h"

#include <string>
#include <vector>

// A student's answers as marked, in Persian (UTF-8): a line an answer, the first equation the
// student's values break, and how many are right.
namespace frames {

// What an answer is of: "نیروی محوری عضو 3", "برش عضو 2 در سر a", "واکنش x
// تکیه‌گاه 0".
std::string answerSubject(const Answer &answer);
std::string verdictText(Verdict verdict);
// The first equation broken, naming the student's values in it and those taken as exact.
std::string brokenText(const Broken &broken);

std::vector<std::string> markingLines(const Answers &answers, const Marking &marking);

} // namespace frames
