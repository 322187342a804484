// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amount.h"
#include "statics.h"

#include <optional>
#include <string>
#include <string_view>

// What the command line's reports share: file names in a line, amounts in JSON, and failing
// where the results cannot be written.
namespace frames {

// Whether the command line asks for nothing but the command (--analyze or --check), --json,
// files and "--", and then whether as JSON. Anything else, a toolkit option among them, is the
// windows' parser's.
std::optional<bool> commandAlone(int argc, char *argv[], std::string_view command);

// A file name as a line of text shows it: as it is, or quoted as a JSON string where it holds
// a control character (a newline would split the line) or bytes that are not UTF-8.
std::string shownName(const std::string &path);

// An amount in JSON: its exact text, or twelve significant digits.
void appendAmount(std::string &out, const Amount &amount);

// Why the forces need stiffness the sketch does not give, in English after "FILE: ".
const char *stiffnessWanted(const Statics &statics);

// Says that the standard output cannot be written, and gives the status 1: the results would be
// lost unseen.
int outputFailed();

} // namespace frames
