// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "influence.h"

#include <string>
#include <vector>

namespace frames {

// The sketch's influence lines in Persian (UTF-8), a line each: what the line is of and its
// ordinates at the path's joints, an exact value with its decimal beside it; a train's
// extremes on a line of their own. Where the structure has a mechanism, one line says there is
// no influence line, and which mechanism a unit load on the path moves where that is known.
std::vector<std::string> influenceLines(const Sketch &sketch,
                                        const std::optional<std::vector<InfluenceResult>> &lines,
                                        const std::optional<PathMechanism> &moved = {});

} // namespace frames
