// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

// `--analyze [--json] FILE...`, answered without the toolkit: the program starts in a few
// milliseconds for scripts that analyse many files, and for one large one.
namespace frames {

// The arguments that name files, as the file system's bytes: every word that is not an option,
// and every word after "--". (No option of ours takes a value.)
std::vector<std::string> fileArguments(int argc, char *argv[]);

// Analyses each file and writes a line (or a JSON object) for it, then its explanation and
// forces; refusals go to the error output. The status: 0 where every file was analysed, 2
// where any was refused, 1 where the results could not be written (outputOpen false: the
// standard output was closed at the start).
int analyze(const std::vector<std::string> &files, bool json, bool outputOpen);

} // namespace frames
