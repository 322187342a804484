// SPDX-License-Identifier: GPL-3.0-or-later
#include "statics.h"

#include "statics_parts.h"

#include <algorithm>

namespace frames {

namespace solving {

// The forces; where they are found exactly, the rank modulo a prime of the system that gave
// them goes to *exactRank.
Statics forcesOf(const Sketch &sketch, const EquilibriumMatrix &eq, const Analysis &analysis,
                 Stop stop, std::size_t *exactRank)
{
    const Q grid = gridOf(sketch);
    const std::vector<Geometry> geometry = geometryOf(sketch);
    const Loading loading = loadingOf(sketch, eq, geometry, grid);
    // Flexibility matters only where self-stress makes the structure indeterminate.
    const Stiffnesses stiffnesses = analysis.selfStress > 0 ? stiffnessOf(sketch) : Stiffnesses();
    const std::vector<Flexible> &stiffness = stiffnesses.members;
    Statics out;
    const bool inReach = basesWithinReach(analysis);

    // A load that does work on a mechanism has no equilibrium.
    if (analysis.mechanisms > 0) {
        if (inReach) {
            const auto mechanisms = mechanismsOf(eq, stop);
            for (std::size_t i = 0; i < mechanisms.size(); ++i) {
                if (dot(mechanisms[i], loading.f) != 0) {
                    out.solution = Solution::None;
                    out.movedBy = i;
                    return out;
                }
            }
        } else if (mpz_class scale; !consistent(equilibriumSystem(eq, loading.f, scale), stop)) {
            out.solution = Solution::None;
            return out;
        }
    }

    // Exact bases and the exact route over square roots are worth it for a small sketch only.
    constexpr std::size_t smallSketch = 300;
    // Which members carry self-stress, so that only their flexibility counts.
    std::vector<bool> counted(sketch.members.size(), analysis.selfStress > 0);
    std::vector<std::vector<mpz_class>> idle; // states of self-stress that do no work
    if (analysis.selfStress > 0) {
        const std::size_t unknowns = eq.matrix.columns.size();
        // Where every member deforms, a state without work has no member forces, and the
        // supports' reactions, each at a joint of its own, cannot balance alone.
        const SparseColumns work = everyMemberDeforms(sketch, stiffness)
                                       ? SparseColumns()
                                       : withWorkRows(sketch, eq, geometry, stiffness);
        if (!work.columns.empty() && rank(work, stop) < unknowns) {
            // The states that do no work are found exactly, in big integers: within a few
            // seconds for a thousand unknowns (a 200-span beam), past a minute for five
            // thousand. A larger sketch is asked for the stiffness.
            if (unknowns > 1'000) {
                out.solution = Solution::NeedsStiffness;
                out.exact = false;
                return out;
            }
            idle = nullSpace(work, basesBudget / 2, stop);
        }
        // A misfit or settlement that a state without work takes up strains a rigid part:
        // its forces grow without bound as the part grows stiffer.
        if (!idle.empty() && hasImposed(sketch)) {
            Roots roots;
            const std::vector<Surd> lengths = lengthsOf(geometry, roots);
            const std::optional<Loads<Surd>> imposed =
                imposedOf<Surd>(sketch, geometry, lengths, Surd(grid));
            for (const std::vector<mpz_class> &state : idle) {
                Surd work;
                for (const auto &[c, e] : *imposed)
                    work += e * Surd(Q(state[c]));
                if (work != Surd()) {
                    out.solution = Solution::NeedsStiffness;
                    out.strainsRigid = true;
                    out.exact = false;
                    return out;
                }
            }
        }
        // A member whose length is irrational makes the forces approximate only where it
        // carries self-stress: worth exact bases for a small sketch only.
        const bool irrational =
            std::any_of(geometry.begin(), geometry.end(),
                        [](const Geometry &d) { return !squareRoot(d.squared); });
        if (irrational && inReach && unknowns <= smallSketch) {
            const Stressed stressed =
                stressedBy(sketch, eq, {nullSpace(eq.matrix, basesBudget / 2, stop), {}});
            counted = stressed.members;
        }
    }
    Roots roots;
    // The lengths enter only the flexibilities of an indeterminate structure, exactly where
    // every member that counts has a rational one.
    bool exact = true;
    for (std::size_t i = 0; i < sketch.members.size() && analysis.selfStress > 0; ++i) {
        if (counted[i] && roots.of(geometry[i].squared).second != 1)
            exact = false;
    }
    std::vector<Q> lengths(exact && analysis.selfStress > 0 ? sketch.members.size() : 0);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (const auto [k, n] = roots.of(geometry[i].squared); n == 1)
            lengths[i] = k;
    }
    // Misfits and settlements enter the rational route only where they are rational too.
    if (exact && analysis.selfStress > 0 && !imposedOf<Q>(sketch, geometry, lengths, grid))
        exact = false;
    const Solution stable = exact ? Solution::Exact : Solution::Approximate;
    out.solution = analysis.mechanisms > 0 ? Solution::Unstable : stable;
    out.exact = exact;
    const std::size_t unknowns = eq.matrix.columns.size();

    if (exact) {
        std::optional<IntegerSystem> system;
        mpz_class scale = 1; // the unknowns come out times it
        if (analysis.selfStress == 0) {
            system = equilibriumSystem(eq, loading.f, scale);
        } else {
            RationalRows rows;
            rows.unknowns = unknowns + eq.matrix.rows + idle.size();
            rows.rows.resize(rows.unknowns);
            const auto add = [&](std::size_t r, std::size_t c, const Q &v) {
                rows.rows[r].emplace_back(std::uint32_t(c), v);
            };
            saddle<Q>(sketch, eq, geometry, lengths, counted, stiffness, grid, loading.total,
                      loading.f, add, rows.rhs);
            border<Q>(sketch, geometry, lengths, counted, stiffness, grid, loading.total, idle,
                      unknowns + eq.matrix.rows, add, rows.rhs);
            system = integral(rows, scale);
        }
        std::optional<RationalSolution> solved;
        try {
            if (system)
                solved = solveRational(*system, stop);
        } catch (const FractionsTooLong &) {
            out.fractionsTooLong = true;
        }
        if (solved) {
            RationalSolution &solution = *solved;
            if (exactRank)
                *exactRank = solution.rank;
            if (!solution.consistent) {
                out.solution = Solution::None;
                return out;
            }
            Results<Q> results(sketch, geometry, grid, loading.total, roots);
            // A truss's small fractions go to its amounts in two words each.
            long denominator = 0;
            if (solution.denominator != 0 && sketch.kind == StructureKind::Truss &&
                scale.fits_slong_p() &&
                !__builtin_mul_overflow(long(solution.denominator), scale.get_si(), &denominator)) {
                std::vector<Small> t(unknowns);
                for (std::size_t i = 0; i < unknowns; ++i) {
                    const std::int64_t n = solution.numerators[i],
                                       g = std::gcd(n, std::int64_t(denominator));
                    t[i] = {n / g, denominator / g};
                }
                results.into(t, out);
                return out;
            }
            std::vector<Q> t = std::move(solution).fractions();
            t.resize(unknowns);
            if (scale != 1) {
                for (Q &value : t)
                    value /= scale;
            }
            results.into(t, out);
            return out;
        }
        // Stiffness of more digits than 64-bit coefficients hold, or fractions longer than a
        // student could use: in floating point instead.
        out.exact = false;
        out.solution = analysis.mechanisms > 0 ? Solution::Unstable : Solution::Approximate;
    }

    // Lengths of a few square roots: exact where the forces come out rational, else the exact
    // values to the nearest double.
    if (analysis.selfStress > 0 && !out.fractionsTooLong && unknowns <= smallSketch) {
        std::vector<std::array<Surd, 2>> total(loading.total.size());
        for (std::size_t i = 0; i < total.size(); ++i)
            total[i] = {Surd(loading.total[i][0]), Surd(loading.total[i][1])};
        if (const auto t = inRootsField(sketch, eq, geometry, roots, counted, stiffness, grid,
                                        loading, total, idle, stop)) {
            Results<Surd>(sketch, geometry, Surd(grid), total, roots).into(*t, out);
            out.exact = everyAmountExact(out);
            const Solution stands = out.exact ? Solution::Exact : Solution::Approximate;
            out.solution = analysis.mechanisms > 0 ? Solution::Unstable : stands;
            return out;
        }
    }
    // Mechanisms the load leaves still are held, not solved through: each system stays
    // nonsingular.
    const std::vector<bool> still = rowsToHold(eq, analysis, stop);
    const bool held =
        std::int64_t(std::count(still.begin(), still.end(), true)) == analysis.mechanisms;
    // A stable structure whose every member counts and deforms is solved by displacements.
    const bool everyMember = std::all_of(counted.begin(), counted.end(), [](bool c) { return c; });
    // In floating point with every value's error proven, where the system is small enough.
    {
        const Interval g(grid);
        std::vector<std::array<Interval, 2>> total(loading.total.size());
        for (std::size_t i = 0; i < total.size(); ++i)
            total[i] = {Interval(loading.total[i][0]), Interval(loading.total[i][1])};
        std::optional<std::vector<Interval>> t = enclosedForces(
            sketch, eq, geometry, counted, stiffness, g, total, loading.f, idle, still, stop);
        // The displacement method takes loads only, not what the sketch imposes.
        const bool loadsOnly = !hasImposed(sketch);
        if (!t && sketch.kind == StructureKind::Truss && held && everyMember && loadsOnly &&
            everyMemberDeforms(sketch, stiffness))
            t = enclosedTrussForces(sketch, eq, geometry, stiffness, g, loading.f, still, stop);
        if (t) {
            Results<Interval>(sketch, geometry, g, total, roots).into(*t, out);
            if (sketch.kind == StructureKind::Truss)
                zeroByJoints(sketch, geometry, out);
            return out;
        }
    }
    std::vector<double> lengthsD(sketch.members.size()), f(eq.matrix.rows);
    for (std::size_t i = 0; i < sketch.members.size(); ++i)
        lengthsD[i] = std::sqrt(double(geometry[i].squared));
    Loads<double> loads;
    for (const auto &[r, value] : loading.f) {
        f[r] = value.get_d();
        loads.emplace_back(r, f[r]);
    }
    std::vector<std::array<double, 2>> total(loading.total.size());
    for (std::size_t i = 0; i < total.size(); ++i)
        total[i] = {loading.total[i][0].get_d(), loading.total[i][1].get_d()};
    std::optional<std::vector<double>> t;
    if (held && everyMember && !hasImposed(sketch))
        t = byDisplacements(sketch, eq, geometry, lengthsD, stiffness, grid.get_d(), total, f,
                            still, analysis.presumed, stop);
    if (!t) {
        std::vector<Eigen::Triplet<double>> triplets;
        const std::vector<double> kept =
            heldOut<double>(sketch, eq, geometry, lengthsD, counted, stiffness, grid.get_d(), total,
                            loads, idle, still, [&](std::size_t r, std::size_t c, const double &v) {
                                triplets.emplace_back(Eigen::Index(r), Eigen::Index(c), v);
                            });
        const std::vector<double> x =
            approximately(kept.size(), triplets, kept, false, analysis.presumed, stop);
        t.emplace(x.begin(), x.begin() + std::ptrdiff_t(unknowns));
    }
    // Past the proofs' reach: twelve digits as computed, said to be unproven.
    out.proven = false;
    Results<double>(sketch, geometry, grid.get_d(), total, roots).into(*t, out);
    if (sketch.kind == StructureKind::Truss)
        zeroByJoints(sketch, geometry, out);
    return out;
}

} // namespace solving

Statics staticsOf(const Sketch &sketch, const Analysis &analysis, Stop stop)
{
    return staticsOf(sketch, equilibriumMatrixOf(sketch), analysis, stop);
}

Statics staticsOf(const Sketch &sketch, const EquilibriumMatrix &eq, const Analysis &analysis,
                  Stop stop)
{
    return solving::forcesOf(sketch, eq, analysis, stop, nullptr);
}

std::optional<std::pair<Analysis, Statics>>
determinateStatics(const Sketch &sketch, const EquilibriumMatrix &eq, Stop stop)
{
    const std::optional<Analysis> presumed = presumedStable(sketch, eq);
    if (!presumed || presumed->selfStress != 0 || !hasLoads(sketch))
        return std::nullopt;
    std::size_t rank = 0;
    try {
        Statics statics = solving::forcesOf(sketch, eq, *presumed, stop, &rank);
        if (rank == std::size_t(presumed->rank)) {
            Analysis borneOut = *presumed;
            borneOut.presumed = false;
            return std::pair(borneOut, std::move(statics));
        }
    } catch (const TooLarge &) {
        // The rank's own elimination says so, in its own words.
    } catch (const NotAsPresumed &) {
        // Singular: the two steps apart say what there is.
    }
    return std::nullopt;
}

} // namespace frames
