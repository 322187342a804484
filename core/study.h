// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "analysis.h"
#include "displacements.h"
#include "explanation.h"
#include "influence.h"
#include "statics.h"

#include <optional>
#include <vector>

// One sketch studied to its end over one equilibrium matrix: its rank and verdicts, why and
// what would mend them, the forces under its loads, how far it moves and its influence lines.
namespace frames {

struct Study {
    Analysis analysis;
    Explanation explanation;
    std::optional<Statics> statics; // where it is loaded
    // After forces that need no stiffness the sketch lacks: its displacements, and the
    // influence lines it asks for.
    std::optional<Displacements> moves;
    std::optional<std::vector<InfluenceResult>> influence;
};

// The study, staged as fast as it goes: a loaded sketch whose one elimination shows it
// determinate is solved by it; otherwise the rank in general position is found on a processor
// of its own, and a loaded sketch is solved as if stable while its exact rank is found beside
// it (kept where the rank bears that out). Throws TooLarge past the budgets.
Study studyOf(const Sketch &sketch);

} // namespace frames
