// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "surd.h"

// The sign of a sum of roots, decided exactly: its roots in ever more bits until the sum's
// bounds leave zero out, as they do for every sum but zero (distinct square-free roots are
// independent over the rationals).
namespace frames {

int signOf(const Surd &value);

} // namespace frames
