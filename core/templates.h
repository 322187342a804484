// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sketch.h"

// The textbook structures a student draws most, made whole on the integer grid.
namespace frames {

// A truss of `panels` panels `width` grid steps wide and `height` high, on a pin at its left end
// and a roller at its right, stable and determinate: Pratt (diagonals falling towards the
// middle, inclined end posts), Howe (rising towards the middle), Warren (triangles without
// verticals, top joints above the panels' middles: width even) and K (the verticals split at
// mid-height, two diagonals from each middle joint to the next vertical's ends, the middle
// vertical whole: panels and height even). Throws std::invalid_argument otherwise.
enum class TrussPattern { Pratt, Howe, Warren, K };
Sketch trussTemplate(TrussPattern pattern, int panels, int width, int height);

// A portal frame of `bays` bays `width` wide and `storeys` storeys `height` high, its columns'
// feet fixed or pinned.
Sketch portalTemplate(int bays, int storeys, int width, int height, bool fixedFeet);

} // namespace frames
