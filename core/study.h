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
    std::optional<PathMechanism> influenceMoved; // where there is no line, the mechanism why
};

// The study, staged as fast as it goes: a loaded sketch whose one elimination shows it
// determinate is solved by it; otherwise the rank in general position is found on a processor
// of its own, and a loaded sketch is solved as if stable while its exact rank is found beside
// it (kept where the rank bears that out). Throws TooLarge past the budgets.
Study studyOf(const Sketch &sketch);

// The study in stages, for a caller that shows each stage as it arrives (the sketch window,
// aside from its events), by the same rules as studyOf, the stages sharing one equilibrium
// matrix. Each throws TooLarge past the budgets and Stopped when stop is set.
struct Staging {
    Sketch sketch;
    EquilibriumMatrix equilibrium;
};
Staging stagingOf(Sketch sketch);
// The counts and the exact rank, s and k.
Analysis analysisWith(const Staging &staging, Stop stop = nullptr);
// Under the sketch's loads: the forces, and where they need no stiffness the sketch lacks, how
// far it moves; the influence lines it asks for.
struct Loaded {
    std::optional<Statics> statics; // where it is loaded
    std::optional<Displacements> moves;
    std::optional<std::vector<InfluenceResult>> influence;
    std::optional<PathMechanism> influenceMoved; // where there is no line, the mechanism why
};
Loaded loadedWith(const Staging &staging, const Analysis &analysis, Stop stop = nullptr);
// The verdict in general position (from the exact rank where that tells it), its causes and
// the suggestions.
Explanation explainedWith(const Staging &staging, const Analysis &analysis, Stop stop = nullptr);
// Whether the states of self-stress and the mechanisms are found to be drawn: not where their
// exact bases are past reach, as the sizes alone say.
bool drawsStates(const Analysis &analysis);
// The states, to draw: nothing where their exact bases are past reach.
std::optional<States> statesInReach(const Staging &staging, const Analysis &analysis,
                                    Stop stop = nullptr);
// The forces under another loading of the staged structure (a unit load's, for the virtual
// work), where it is loaded.
Statics forcesUnder(const Staging &staging, const Sketch &loaded, const Analysis &analysis);

} // namespace frames
