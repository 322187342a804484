// SPDX-License-Identifier: GPL-3.0-or-later
// Builds a sketch from any bytes, members between up to a few thousand joints, so that stars,
// long chords and random tangles reach the rank's elimination: it must answer or say that the
// sketch is too large, keep s - k equal to the count, and agree between its banded and sparse
// eliminations; on a small sketch, a load on its last joint must be solved, said to move a
// mechanism, or said to need stiffness; its general position never has a smaller rank, and
// the suggestions, applied, stop every mechanism and leave it determinate with k kept. Run
// with -rss_limit_mb so that memory past the budget fails the run.
#include "explanation.h"
#include "statics.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "analysis fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace frames;
    if (size < 4)
        return 0;
    // Two bytes: the kind and how many joints; the joints fill rows of 61 grid points, so that
    // members between them take many directions. Then four bytes a member (two joint indices),
    // every seventh member's first joint also getting a support of the kind its byte says.
    Sketch sketch;
    sketch.kind = data[0] & 1 ? StructureKind::Frame : StructureKind::Truss;
    const std::size_t joints = 2 + (std::size_t(data[1]) << 4) % 4000;
    for (std::size_t i = 0; i < joints; ++i)
        sketch.joints.push_back({std::int64_t(i % 61), std::int64_t(i / 61)});
    std::vector<bool> supported(joints, false);
    for (std::size_t at = 2; at + 4 <= size; at += 4) {
        const std::size_t a = (data[at] | std::size_t(data[at + 1]) << 8) % joints,
                          b = (data[at + 2] | std::size_t(data[at + 3]) << 8) % joints;
        if (a == b)
            continue;
        sketch.members.push_back({a, b});
        if (sketch.members.size() % 7 == 0 && !supported[a]) {
            supported[a] = true;
            const int type = data[at] % 3;
            sketch.supports.push_back({a,
                                       type == 0 ? SupportType::Roller
                                       : type == 1 || sketch.kind == StructureKind::Truss
                                           ? SupportType::Pin
                                           : SupportType::Fixed,
                                       std::int64_t(data[at + 1] % 3) - 1, 1});
        }
    }
    try {
        validate(sketch);
    } catch (const SketchError &) {
        return 0; // a member twice
    }
    try {
        const Analysis a = analyse(sketch);
        if (a.selfStress - a.mechanisms != a.counts.degree || a.selfStress < 0 || a.mechanisms < 0)
            broken("s - k is not the counting rule's degree");
        const SparseColumns &m = equilibriumMatrixOf(sketch).matrix;
        const std::uint64_t p = randomPrime();
        if (sparseRankModulo(m, p, eliminationBudget) != rankModulo(m, p, eliminationBudget))
            broken("the banded and sparse eliminations disagree");
        if (joints <= 200) {
            const EquilibriumMatrix eq = equilibriumMatrixOf(sketch);
            const Explanation e = explanationOf(sketch, eq, a, genericOf(sketch));
            if (e.generic.rank < a.rank)
                broken("the general position has a smaller rank than the drawing");
            if (e.stabilize && analyse(withAdditions(sketch, *e.stabilize)).mechanisms != 0)
                broken("the additions suggested leave a mechanism");
            if (e.removable) {
                const Analysis released = analyse(withReleases(sketch, *e.removable));
                if (released.selfStress != 0 || released.mechanisms != a.mechanisms)
                    broken("the releases suggested leave self-stress or change k");
            }
            sketch.loads.push_back({joints - 1, wholeNumber(3), wholeNumber(-7), std::nullopt});
            const Statics statics = staticsOf(sketch, a);
            const bool solved =
                statics.solution != Solution::None && statics.solution != Solution::NeedsStiffness;
            if (statics.forces.size() != (solved ? sketch.members.size() : 0))
                broken("a solution without every member's forces, or forces without one");
            if ((statics.solution == Solution::Unstable) != (solved && a.mechanisms > 0))
                broken("a solution of a mechanism not called unstable");
        }
    } catch (const TooLarge &) {
        // said so, within the budget
    }
    return 0;
}
