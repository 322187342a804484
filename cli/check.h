// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

// `--check [--json] ANSWERS... [SKETCH]`: students' answers marked against their sketch's
// exact solution, without the toolkit.
namespace frames {

// Marks each answers file against the sketch among the files (a file of the sketch's format),
// else the one its "sketch" names from its folder, each sketch solved once: lines of Persian
// for each file (or a JSON object), refusals on the error output. The status: 2 where any file
// was refused, else 3 where any answer is not right, else 0; 1 where the results could not be
// written.
int check(const std::vector<std::string> &files, bool json, bool outputOpen);

} // namespace frames
