// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "explanation.h"

#include <optional>
#include <vector>

// What would make a sketch stable, or determinate: the explanation's suggestions, searched.
namespace frames {

// The rank of a few rows of big integers, by fraction-free elimination.
std::size_t rankOf(std::vector<std::vector<mpz_class>> rows);
// What k > 0 needs: members first (between nearby joints), then supports, each kept where it
// removes a mechanism of those left; the mechanisms' basis follows each one kept.
std::optional<std::vector<Addition>> stabilizing(const Sketch &sketch, const EquilibriumMatrix &eq,
                                                 Stop stop);
// What s > 0 allows: in a truss members alone; in a frame supports weakened first (fixed →
// pin → roller → none, a step at a time), then members, then hinges; each kept where it lowers s,
// that is where a state of self-stress of those left is nonzero on what it removes, so that the
// rank and k stay.
std::optional<std::vector<Release>> releasing(const Sketch &sketch, const EquilibriumMatrix &eq,
                                              const Analysis &analysis,
                                              std::vector<bool> &removableAlone, Stop stop);
// Where the greedy search found nothing: every set of at most s releases (each lowers s by
// one at least where k stays), smallest first, each tried by the exact rank of the sketch it
// makes, while the sets to try are few enough. A set found; an empty one where every set was
// tried and none does; nothing past the budget.
std::optional<std::vector<Release>> searchingReleases(const Sketch &sketch,
                                                      const Analysis &analysis, Stop stop);

} // namespace frames
