// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis.h"
#include "sketch_file.h"

#include "Lattice.h"
#include "TestNames.h"
#include "TestSketches.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace frames {
namespace {

// Checks the analysis of sketches by two routes: the counts, rank, self-stress and mechanisms from
// analyse, and the exact integer bases that basesOf draws from the equilibrium matrix. Structures
// with answers known from mechanics come first, then random small sketches, where both routes must
// agree and the basis vectors must multiply to zero. The last tests take matrices directly,
// compare banded with sparse elimination modulo a prime, and make both give up on a small budget
// or a raised stop flag.
constexpr auto truss = StructureKind::Truss;
constexpr auto frame = StructureKind::Frame;
constexpr auto roller = SupportType::Roller;
constexpr auto pin = SupportType::Pin;
constexpr auto fixed = SupportType::Fixed;

// The normal (nx, ny) is the direction of the roller's reaction; the default (0, 1) holds the
// joint vertically and lets it slide sideways.
Support rollerAt(std::size_t joint, std::int64_t nx = 0, std::int64_t ny = 1)
{
    return {joint, roller, nx, ny};
}
Support pinAt(std::size_t joint)
{
    return {joint, pin};
}
Support fixedAt(std::size_t joint)
{
    return {joint, fixed};
}

using test::sketchOf;

// Structures whose s and k are known from the mechanics, several where the count misleads.
struct Textbook {
    const char *name;
    Sketch sketch;
    // s counts the independent self-stress states and k the mechanisms, tied by n = s − k. With n
    // = m + r − 2j for a truss and 3m + r − 3j − c for a frame, the unsupported frame ring has 3×4
    // + 0 − 3×4 − 0 = 0 = 3 − 3.
    std::int64_t j, m, r, c, n, s, k;
};

// These vectors are built at start-up and copied into the table below, so they must stay above it:
// within one source file such objects are initialised in order of definition.
const std::vector<Joint> triangle{{0, 0}, {4, 0}, {2, 3}};
const std::vector<Member> triangleBars{{0, 1}, {1, 2}, {2, 0}};
// A portal: columns 0-1 and 4-3, a beam 1-2-3 with joint 2 at its middle.
const std::vector<Joint> portal{{0, 0}, {0, 4}, {2, 4}, {4, 4}, {4, 0}};
const std::vector<Member> portalMembers{{0, 1}, {1, 2}, {2, 3}, {3, 4}};

// The first three rows share n = 3 + 3 − 2×3 = 0, yet only the first stands, so s and k are given
// apart from n. The part of a row's name before a colon becomes the test's name and must differ
// between rows.
const Textbook textbook[] = {
    {"triangle on a pin and a roller",
     sketchOf(truss, triangle, triangleBars, {pinAt(0), rollerAt(1)}), 3, 3, 3, 0, 0, 0, 0},
    {"triangle on three parallel rollers: slides sideways",
     sketchOf(truss, triangle, triangleBars, {rollerAt(0), rollerAt(1), rollerAt(2)}), 3, 3, 3, 0,
     0, 1, 1},
    {"roller whose reaction passes through the pin: turns about it",
     sketchOf(truss, triangle, triangleBars, {pinAt(0), rollerAt(1, 1, 0)}), 3, 3, 3, 0, 0, 1, 1},
    {"collinear bars between two pins: the middle joint drops",
     sketchOf(truss, {{0, 0}, {2, 0}, {4, 0}}, {{0, 1}, {1, 2}}, {pinAt(0), pinAt(2)}), 3, 2, 4, 0,
     0, 1, 1},
    {"square panel with both diagonals on a pin and a roller",
     sketchOf(truss, {{0, 0}, {3, 0}, {3, 3}, {0, 3}},
              {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}}, {pinAt(0), rollerAt(1)}),
     4, 6, 3, 0, 1, 1, 0},
    {"square truss ring with no support",
     sketchOf(truss, {{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {}), 4, 4,
     0, 0, -4, 0, 4},
    {"rigid square frame ring with no support: three times indeterminate, three rigid motions",
     sketchOf(frame, {{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {}), 4, 4,
     0, 0, 0, 3, 3},
    {"propped cantilever", sketchOf(frame, {{0, 0}, {4, 0}}, {{0, 1}}, {fixedAt(0), rollerAt(1)}),
     2, 1, 4, 0, 1, 1, 0},
    {"three-hinged portal", sketchOf(frame, portal, portalMembers, {pinAt(0), pinAt(4)}, {2}), 5, 4,
     4, 1, 0, 0, 0},
    {"portal fixed at both feet", sketchOf(frame, portal, portalMembers, {fixedAt(0), fixedAt(4)}),
     5, 4, 6, 0, 3, 3, 0},
    {"beam fixed at one end with a hinge and a roller beyond it",
     sketchOf(frame, {{0, 0}, {4, 0}, {8, 0}}, {{0, 1}, {1, 2}}, {fixedAt(0), rollerAt(2)}, {1}), 3,
     2, 4, 1, 0, 0, 0},
    {"simple beam with a hinge: folds at the hinge",
     sketchOf(frame, {{0, 0}, {4, 0}, {8, 0}}, {{0, 1}, {1, 2}}, {pinAt(0), rollerAt(2)}, {1}), 3,
     2, 3, 1, -1, 0, 1},
    {"hinge at the free end of a cantilever frees nothing",
     sketchOf(frame, {{0, 0}, {4, 0}}, {{0, 1}}, {fixedAt(0)}, {1}), 2, 1, 3, 0, 0, 0, 0},
    {"a lone joint", sketchOf(truss, {{5, 5}}, {}, {}), 1, 0, 0, 0, -2, 0, 2},
    {"nothing drawn", sketchOf(truss, {}, {}, {}), 0, 0, 0, 0, 0, 0, 0},
};

class TextbookTest : public testing::TestWithParam<Textbook> {};

// The rank route and the exact bases are each compared with the row, not with one another, so a
// mistake they shared would still show.
TEST_P(TextbookTest, CountsAndExactAnalysis)
{
    const Textbook &t = GetParam();
    validate(t.sketch);
    const Analysis a = analyse(t.sketch);
    EXPECT_EQ(a.counts.j, t.j);
    EXPECT_EQ(a.counts.m, t.m);
    EXPECT_EQ(a.counts.r, t.r);
    EXPECT_EQ(a.counts.c, t.c);
    EXPECT_EQ(a.counts.degree, t.n);
    EXPECT_EQ(a.selfStress, t.s);
    EXPECT_EQ(a.mechanisms, t.k);
    const Bases bases = basesOf(equilibriumMatrixOf(t.sketch));
    EXPECT_EQ(std::int64_t(bases.selfStress.size()), t.s);
    EXPECT_EQ(std::int64_t(bases.mechanisms.size()), t.k);
}

INSTANTIATE_TEST_SUITE_P(Structures, TextbookTest, testing::ValuesIn(textbook), test::byRowName);

TEST(SelfStressTest, MarksTheRedundantPanelAndNotTheRest)
{
    // A square panel braced by both diagonals, with a triangle of two bars built onto it; the
    // whole on a pin and a roller. Only the panel's six bars can hold a force among themselves.
    const Sketch sketch = sketchOf(truss, {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {6, 0}},
                                   {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}, {1, 4}, {2, 4}},
                                   {pinAt(0), rollerAt(4)});
    const EquilibriumMatrix equilibrium = equilibriumMatrixOf(sketch);
    const Bases bases = basesOf(equilibrium);
    // The count gives 8 + 3 − 2×5 = 1, and the structure is stable, so one state is expected.
    ASSERT_EQ(bases.selfStress.size(), 1u);
    const Stressed stressed = stressedBy(sketch, equilibrium, bases);
    EXPECT_EQ(stressed.members,
              (std::vector<bool>{true, true, true, true, true, true, false, false}));
    // One entry per support. Equilibrium alone fixes the three reactions of the pin and the
    // roller, and without a load they are zero, so no self-stress reaches them.
    EXPECT_EQ(stressed.supports, (std::vector<bool>{false, false}));
}

TEST(MechanismTest, ParallelRollersSlideEveryJointAlikeSideways)
{
    const Sketch sketch =
        sketchOf(truss, triangle, triangleBars, {rollerAt(0), rollerAt(1), rollerAt(2)});
    const EquilibriumMatrix equilibrium = equilibriumMatrixOf(sketch);
    const Bases bases = basesOf(equilibrium);
    ASSERT_EQ(bases.mechanisms.size(), 1u);
    // A mechanism is indexed by the matrix's rows: jointRow gives a joint's x displacement and the
    // row after it the y displacement.
    const auto &u = bases.mechanisms[0];
    const mpz_class dx = u[equilibrium.jointRow[0]];
    // A basis vector may have any scale and sign, so the others are compared with joint 0's
    // movement. Zero must be ruled out, or a vector of zeros would pass.
    EXPECT_NE(dx, 0);
    for (std::size_t joint = 0; joint < 3; ++joint) {
        EXPECT_EQ(u[equilibrium.jointRow[joint]], dx);
        EXPECT_EQ(u[equilibrium.jointRow[joint] + 1], 0);
    }
}

// The matrix times x, exactly, where x is indexed by columns.
std::vector<mpz_class> times(const SparseColumns &a, const std::vector<mpz_class> &x)
{
    // One sum per row, starting at zero; x must hold a value for each column. The mpz_class sums
    // cannot overflow, so a zero result is an exact zero.
    std::vector<mpz_class> y(a.rows, 0);
    for (std::size_t c = 0; c < a.columns.size(); ++c) {
        for (const auto &[row, value] : a.columns[c])
            y[row] += mpz_class(long(value)) * x[c];
    }
    return y;
}

// A random small sketch: joints on a small grid, members and supports drawn at random.
Sketch randomSketch(std::mt19937_64 &random)
{
    Sketch sketch;
    sketch.kind = random() % 2 ? truss : frame;
    // One to seven joints on a grid of 25 points, so the loop below can always find a free one.
    // With a single joint a and b are equal and no member is drawn.
    const std::size_t j = 1 + random() % 7;
    std::set<std::pair<std::int64_t, std::int64_t>> used;
    while (sketch.joints.size() < j) {
        // The cast comes before the subtraction to keep it signed: a remainder of 0 gives −2, and
        // the range is −2 to 2.
        const std::int64_t x = std::int64_t(random() % 5) - 2, y = std::int64_t(random() % 5) - 2;
        if (used.emplace(x, y).second)
            sketch.joints.push_back({x, y});
    }
    std::set<std::pair<std::size_t, std::size_t>> joined;
    for (std::size_t tries = random() % 14; tries > 0; --tries) {
        const std::size_t a = random() % j, b = random() % j;
        // minmax puts the smaller index first, so (3, 1) is recognised as the member (1, 3)
        // already drawn.
        if (a != b && joined.insert(std::minmax(a, b)).second)
            sketch.members.push_back({a, b});
    }
    for (std::size_t joint = 0; joint < j; ++joint) {
        // One draw per joint gives it a support, a hinge or nothing, so no joint has both a
        // support and a hinge.
        switch (random() % 6) {
        case 0:
            // The normal's y part is 1 or 2, so the normal is never the zero vector, even when its
            // x part is 0.
            sketch.supports.push_back(
                rollerAt(joint, std::int64_t(random() % 5) - 2, std::int64_t(random() % 2) + 1));
            break;
        case 1:
            sketch.supports.push_back(pinAt(joint));
            break;
        case 2:
            // Fixed supports and hinges go to frames only; in a truss these draws leave the joint
            // free.
            if (sketch.kind == frame)
                sketch.supports.push_back(fixedAt(joint));
            break;
        case 3:
            if (sketch.kind == frame)
                sketch.hinges.push_back(joint);
            break;
        default:
            break;
        }
    }
    return sketch;
}

TEST(RandomSketchTest, RankAgreesWithTheExactBasesAndTheCountingRule)
{
    // A fixed seed repeats the sequence of draws on each run; the failure messages print the
    // sketch, so a failing one can be studied alone.
    std::mt19937_64 random(20261221);
    for (int round = 0; round < 400; ++round) {
        const Sketch sketch = randomSketch(random);
        validate(sketch);
        const Analysis a = analyse(sketch);
        // Self-stress is columns minus rank and mechanisms are rows minus rank. The rank cancels
        // in the difference, so this holds even for a wrong rank; the checks below pin the rank
        // itself.
        EXPECT_EQ(a.selfStress - a.mechanisms, a.counts.degree) << writeSketch(sketch);
        const EquilibriumMatrix equilibrium = equilibriumMatrixOf(sketch);
        const Bases bases = basesOf(equilibrium);
        // The sparse elimination, for sketches no band fits, gives the same rank.
        EXPECT_EQ(std::int64_t(sparseRankModulo(equilibrium.matrix, randomPrime(), 1u << 30)),
                  a.rank)
            << writeSketch(sketch);
        ASSERT_EQ(std::int64_t(bases.selfStress.size()), a.selfStress) << writeSketch(sketch);
        ASSERT_EQ(std::int64_t(bases.mechanisms.size()), a.mechanisms) << writeSketch(sketch);
        const SparseColumns rows = transposed(equilibrium.matrix);
        // Forces in self-stress balance at the joints without a load, so the matrix times the
        // state is zero.
        for (const auto &state : bases.selfStress) {
            for (const mpz_class &y : times(equilibrium.matrix, state))
                ASSERT_EQ(y, 0) << writeSketch(sketch);
        }
        // Displacements of a mechanism strain no member and move no support against its reaction,
        // so the transposed matrix sends them to zero.
        for (const auto &mechanism : bases.mechanisms) {
            for (const mpz_class &y : times(rows, mechanism))
                ASSERT_EQ(y, 0) << writeSketch(sketch);
        }
    }
}

TEST(RankTest, EveryPrimeAgreesOnASmallIntegerMatrix)
{
    // Columns (1, 2), (2, 4), (0, 3): rank 2 over the rationals and modulo any large prime.
    const SparseColumns m{2, {{{0, 1}, {1, 2}}, {{0, 2}, {1, 4}}, {{1, 3}}}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rankModulo(m, randomPrime()), 2u);
    // Modulo 3 the third column vanishes: a rank modulo p may fall short, never exceed.
    EXPECT_EQ(rankModulo(m, 3), 1u);
    // Columns (-4, 1) and (-1, 2), of determinant -7: modulo 7 they fall together, modulo 3
    // (where -4 and -1 are 2) they do not.
    const SparseColumns negative{2, {{{0, -4}, {1, 1}}, {{0, -1}, {1, 2}}}};
    // Modulo 7 the columns are (3, 1) and (6, 2), the second twice the first.
    EXPECT_EQ(rankModulo(negative, 7), 1u);
    // Modulo 3 they are (2, 1) and (2, 2), of determinant 2. In C++ −4 % 3 is −1, so negative
    // entries need care when reduced.
    EXPECT_EQ(rankModulo(negative, 3), 2u);
    EXPECT_EQ(sparseRankModulo(negative, 7, 1u << 20), 1u);
    EXPECT_EQ(sparseRankModulo(negative, 3, 1u << 20), 2u);
    EXPECT_EQ(rank(m), 2u);
}

TEST(RankTest, BandedAndSparseAgreeOnLargeSketchesAndKeepToTheirBudgets)
{
    // A 30 × 30 lattice truss (banded, past 1,000 columns: the primes side by side) and a
    // frame star whose members all meet at one joint (no band fits it).
    Sketch lattice = test::lattice(30, 30);
    Sketch star{StructureKind::Frame, {{0, 0}}, {}, {fixedAt(0)}, {}, {}, {}, {}, {}};
    // Points run from (1, 1) to (50, 40), all distinct and clear of the hub at the origin. The hub
    // is joint 0, so member i ends at joint i + 1.
    for (std::int64_t i = 0; i < 2000; ++i) {
        star.joints.push_back({i % 50 + 1, i / 50 + 1});
        star.members.push_back({0, std::size_t(i + 1)});
    }
    // Both stand and are indeterminate: the lattice by its extra diagonals' count, the star
    // not at all (each member a cantilever).
    const Analysis l = analyse(lattice), st = analyse(star);
    EXPECT_EQ(l.mechanisms, 0);
    EXPECT_EQ(l.selfStress, l.counts.degree);
    EXPECT_EQ(st.mechanisms, 0);
    EXPECT_EQ(st.selfStress, 0);
    for (const Sketch *sketch : {&lattice, &star}) {
        // Binding to a member of the returned temporary keeps the whole of it alive for the rest
        // of the loop body.
        const SparseColumns &m = equilibriumMatrixOf(*sketch).matrix;
        const std::uint64_t p = randomPrime();
        // Both eliminations get the same prime, so their ranks must match even if that prime made
        // the rank fall short.
        EXPECT_EQ(rankModulo(m, p), sparseRankModulo(m, p, 1u << 30));
        EXPECT_THROW(
            {
                try {
                    sparseRankModulo(m, p, 1 << 10);
                } catch (const TooLarge &error) {
                    EXPECT_STREQ(error.what(), "too large to analyse within 0 MiB");
                    // Passed on so that the outer macro, which checks only the type, still sees
                    // the exception.
                    throw;
                }
            },
            TooLarge);
        EXPECT_THROW(rankModulo(m, p, 1 << 10), TooLarge);
        // Work that is called off stops at its next step.
        const std::atomic<bool> stop = true;
        // The largest possible budget rules out TooLarge, and the flag is raised before the call,
        // so the outcome does not depend on timing.
        EXPECT_THROW(rankModulo(m, p, std::size_t(-1), &stop), Stopped);
        EXPECT_THROW(sparseRankModulo(m, p, std::size_t(-1), &stop), Stopped);
        EXPECT_THROW(nullSpace(m, std::size_t(-1), &stop), Stopped);
    }
}

} // namespace
} // namespace frames
