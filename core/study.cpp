// SPDX-License-Identifier: GPL-3.0-or-later
#include "study.h"

#include <atomic>
#include <exception>
#include <future>

namespace frames {
namespace {

// Forces found on the presumption that a sketch is stable, while its exact rank is found beside
// them: kept where the rank bears the presumption out, with what they threw; stopped where it
// has refuted it.
struct Presumed {
    Analysis analysis;
    std::optional<Statics> statics;
    std::exception_ptr failure;
    bool singular = false; // found not stable in floating point
};

Presumed solvedAsStable(const Sketch &sketch, const EquilibriumMatrix &equilibrium,
                        const Analysis &presumed, Stop refuted)
{
    Presumed out{presumed, std::nullopt, nullptr, false};
    try {
        out.statics = staticsOf(sketch, equilibrium, presumed, refuted);
    } catch (const NotAsPresumed &) {
        out.singular = true;
    } catch (...) {
        out.failure = std::current_exception();
    }
    return out;
}

// What follows the forces: how far it moves, where they need no stiffness the sketch lacks,
// and the influence lines it asks for.
void finish(Loaded &loaded, const Sketch &sketch, const EquilibriumMatrix &equilibrium,
            const Analysis &analysis, Stop stop)
{
    if (loaded.statics && loaded.statics->solution != Solution::NeedsStiffness)
        loaded.moves = displacementsOf(sketch, equilibrium, analysis, *loaded.statics, stop);
    if (!sketch.influence.empty()) {
        loaded.influence = influenceOf(sketch, equilibrium, analysis, stop);
        if (!loaded.influence)
            loaded.influenceMoved = pathMechanismOf(sketch, equilibrium, analysis, stop);
    }
}

} // namespace

Staging stagingOf(Sketch sketch)
{
    Staging staging{std::move(sketch), {}};
    staging.equilibrium = equilibriumMatrixOf(staging.sketch);
    return staging;
}

Analysis analysisWith(const Staging &staging, Stop stop)
{
    return analyse(staging.sketch, staging.equilibrium, stop);
}

Loaded loadedWith(const Staging &staging, const Analysis &analysis, Stop stop)
{
    const Sketch &sketch = staging.sketch;
    Loaded loaded;
    if (hasLoads(sketch))
        loaded.statics = staticsOf(sketch, staging.equilibrium, analysis, stop);
    finish(loaded, sketch, staging.equilibrium, analysis, stop);
    return loaded;
}

Explanation explainedWith(const Staging &staging, const Analysis &analysis, Stop stop)
{
    const std::optional<GenericVerdict> known = genericFromExact(analysis);
    const GenericVerdict general = known ? *known : genericOf(staging.sketch, stop);
    return explanationOf(staging.sketch, staging.equilibrium, analysis, general, stop);
}

bool drawsStates(const Analysis &analysis)
{
    return basesWithinReach(analysis);
}

std::optional<States> statesInReach(const Staging &staging, const Analysis &analysis, Stop stop)
{
    if (!drawsStates(analysis))
        return std::nullopt;
    return statesOf(staging.sketch, staging.equilibrium, stop);
}

Statics forcesUnder(const Staging &staging, const Sketch &loaded, const Analysis &analysis)
{
    return staticsOf(loaded, staging.equilibrium, analysis);
}

Study studyOf(const Sketch &sketch)
{
    const EquilibriumMatrix equilibrium = equilibriumMatrixOf(sketch);
    // A loaded sketch whose rank the solution shows takes one elimination, not two.
    std::optional<std::pair<Analysis, Statics>> determinate =
        determinateStatics(sketch, equilibrium);
    // Otherwise the rank in general position takes a processor of its own beside the exact
    // one, and is called off where the exact rank leaves it nothing to add.
    std::atomic<bool> needless = false;
    std::future<std::optional<GenericVerdict>> generic;
    if (!determinate) {
        generic = std::async(std::launch::async, [&] {
            try {
                return std::optional(genericOf(sketch, &needless));
            } catch (const Stopped &) {
                return std::optional<GenericVerdict>();
            }
        });
    }
    // A loaded sketch is solved as if stable while its exact rank is found beside it.
    std::optional<Presumed> presumed;
    std::atomic<bool> refuted{false};
    std::future<Analysis> exact;
    if (const std::optional<Analysis> stable =
            !determinate && hasLoads(sketch) ? presumedStable(sketch, equilibrium) : std::nullopt) {
        // The presumed rank by value: the presumption ends with this block, the rank's search
        // may not.
        exact = std::async(std::launch::async, [&, rank = stable->rank] {
            Analysis found = analyse(sketch, equilibrium);
            refuted = found.rank != rank;
            return found;
        });
        presumed = solvedAsStable(sketch, equilibrium, *stable, &refuted);
    }
    Study study;
    study.analysis = determinate ? determinate->first
                     : presumed  ? exact.get()
                                 : analyse(sketch, equilibrium);
    const std::optional<GenericVerdict> known = genericFromExact(study.analysis);
    needless = known.has_value();
    const GenericVerdict general = known ? *known : *generic.get();
    study.explanation = explanationOf(sketch, equilibrium, study.analysis, general);
    if (determinate) {
        study.statics = std::move(determinate->second);
    } else if (presumed && !presumed->singular && presumed->analysis.rank == study.analysis.rank) {
        if (presumed->failure)
            std::rethrow_exception(presumed->failure);
        study.statics = std::move(presumed->statics);
    } else if (hasLoads(sketch)) {
        study.statics = staticsOf(sketch, equilibrium, study.analysis);
    }
    // Forces that need a stiffness the sketch lacks refuse the whole study.
    if (study.statics && study.statics->solution == Solution::NeedsStiffness)
        return study;
    Loaded loaded{std::move(study.statics), {}, {}, {}};
    finish(loaded, sketch, equilibrium, study.analysis, nullptr);
    study.statics = std::move(loaded.statics);
    study.moves = std::move(loaded.moves);
    study.influence = std::move(loaded.influence);
    study.influenceMoved = loaded.influenceMoved;
    return study;
}

} // namespace frames
