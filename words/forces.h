// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "statics.h"

#include <string>
#include <vector>

namespace frames {

// The loads' solution as a student reads it, in Persian (UTF-8), a line each: what kind of
// solution it is, then each support's reaction and each member's forces (naming its joints a
// and b), an exact value with its decimal beside it; a load that moves a mechanism in one line.
std::vector<std::string> forcesLines(const Sketch &sketch, const Statics &statics);
// An amount as a student reads it: an integer as it is, another exact value with its decimal
// beside it, an approximate one as a decimal after "≈".
std::string shown(const Amount &amount);
// That line for a load that does work on a mechanism (the first one it moves, counted from 1,
// where it is known).
std::string notCarried(const Statics &statics);
// What the solution says in a sentence beside its numbers, where it says more: a load the
// structure cannot carry, one it carries only as it stands, the stiffness the forces need, why
// they are approximate and whether their digits are proven. Nothing for an exact solution.
std::string forcesNote(const Statics &statics);

} // namespace frames
