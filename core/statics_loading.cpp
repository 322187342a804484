// SPDX-License-Identifier: GPL-3.0-or-later
#include "statics_parts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace frames {

bool hasLoads(const Sketch &sketch)
{
    return !sketch.loads.empty() || !sketch.memberLoads.empty() || hasImposed(sketch);
}

// Groups the loads by joint, in the order in which each joint is first loaded, and sums x, y and m
// apart. A part that no load gives stays empty in the result, which keeps it distinct from loads
// that sum to zero.
std::vector<JointLoad> loadsByJoint(const Sketch &sketch)
{
    // A part's running sum: exact until its fraction passes the bound, then in long double.
    struct Sum {
        bool given = false, exact = true;
        const Number *only = nullptr; // the one load's number, while there is one
        mpq_class rational;
        long double value = 0;
        void add(const Number &n)
        {
            // The second number clears the pointer for good, since given stays true from then on.
            // The pointer leads into the sketch's own load.
            only = given ? nullptr : &n;
            given = true;
            const mpq_class v = valueOf(n);
            if (exact) {
                rational += v;
                constexpr std::size_t most = 256;
                // Tested after the addition, so the term that passes the bound is already in the
                // value carried over. The numerator may have 64 bits more than the denominator.
                // Once exact is false it never returns, and rational is no longer read.
                if (mpz_sizeinbase(rational.get_den_mpz_t(), 2) > most ||
                    mpz_sizeinbase(rational.get_num_mpz_t(), 2) > most + 64) {
                    exact = false;
                    value = (long double)rational.get_d();
                }
            } else {
                value += (long double)v.get_d();
            }
        }
        std::optional<Amount> amount() const
        {
            if (!given)
                return std::nullopt;
            return exact ? Amount::exactly(rational) : Amount::approximately(double(value));
        }
    };
    std::vector<std::size_t> joints;
    std::vector<std::array<Sum, 3>> sums;
    std::unordered_map<std::size_t, std::size_t> at; // a joint's place in sums
    for (const Load &load : sketch.loads) {
        const auto [place, first] = at.try_emplace(load.joint, joints.size());
        if (first) {
            joints.push_back(load.joint);
            sums.emplace_back();
        }
        // Taken only after emplace_back, which may move the elements of sums. Joints and sums grow
        // together, so one index serves both.
        std::array<Sum, 3> &sum = sums[place->second];
        for (std::size_t k = 0; const std::optional<Number> *part : {&load.x, &load.y, &load.m}) {
            if (*part)
                sum[k].add(**part);
            ++k;
        }
    }
    std::vector<JointLoad> out(joints.size());
    for (std::size_t i = 0; i < joints.size(); ++i)
        out[i] = {joints[i],
                  sums[i][0].amount(),
                  sums[i][1].amount(),
                  sums[i][2].amount(),
                  {sums[i][0].only, sums[i][1].only, sums[i][2].only}};
    return out;
}

Surd rootOfSquare(std::int64_t square)
{
    const auto [k, n] = solving::squareFree(square);
    return Surd::root(mpq_class(k), n);
}

namespace solving {

// The primes up to the cube root of the largest squared length, 8 × 10^12.
const std::vector<std::int64_t> &smallPrimes()
{
    static const std::vector<std::int64_t> primes = [] {
        constexpr std::int64_t most = 20'000;
        // Two coordinates differ by at most twice the limit, so a squared length is at most 4 + 4
        // = 8 times the limit squared.
        static_assert(most * most * most >=
                      8 * sketchLimits::coordinate * sketchLimits::coordinate);
        std::vector<bool> composite(most + 1, false);
        std::vector<std::int64_t> out;
        for (std::int64_t n = 2; n <= most; ++n) {
            if (composite[std::size_t(n)])
                continue;
            out.push_back(n);
            // Smaller multiples of n have a smaller prime factor and are crossed out already.
            for (std::int64_t m = n * n; m <= most; m += n)
                composite[std::size_t(m)] = true;
        }
        return out;
    }();
    return primes;
}

// The integer square root of d, if d is a square.
std::optional<std::int64_t> squareRoot(std::int64_t d)
{
    const auto s = std::int64_t(std::llround(std::sqrt(double(d))));
    // The floating-point root is only a guess: it and its neighbours are checked in integers, so
    // rounding cannot yield a false root.
    for (std::int64_t r : {s - 1, s, s + 1}) {
        if (r >= 0 && r * r == d)
            return r;
    }
    return std::nullopt;
}

// D = k² n with n square-free. Primes up to the cube root are divided out: what remains has at
// most two prime factors, so it is 1, a prime, a product of two, or a square.
std::pair<std::int64_t, std::int64_t> squareFree(std::int64_t d)
{
    // Settles squares at once, zero among them, which gives {0, 1}. For 72, not a square: the
    // prime 2 gives k = 2, n = 2 and leaves 9; 3³ is over 9, so the loop ends, and the root 3
    // makes it {6, 2}, as 72 = 6² · 2.
    if (const auto root = squareRoot(d))
        return {*root, 1};
    std::int64_t k = 1, n = 1;
    for (std::int64_t f : smallPrimes()) {
        // d shrinks as factors leave it, so this bound tightens on the way.
        if (f * f * f > d)
            break;
        while (d % (f * f) == 0) {
            k *= f;
            d /= f * f;
        }
        if (d % f == 0) {
            n *= f;
            d /= f;
        }
    }
    if (const auto root = squareRoot(d); root && *root > 1)
        return {k * *root, n};
    // Each prime tried was divided out of d completely, so d shares no factor with n and the
    // product stays square-free.
    return {k, n * d};
}

std::vector<Surd> lengthsOf(const std::vector<Geometry> &geometry, Roots &roots)
{
    std::vector<Surd> out;
    out.reserve(geometry.size());
    for (const Geometry &d : geometry) {
        const auto [k, n] = roots.of(d.squared);
        out.push_back(Surd::root(Q(k), n));
    }
    return out;
}

std::vector<Geometry> geometryOf(const Sketch &sketch)
{
    std::vector<Geometry> out;
    out.reserve(sketch.members.size());
    for (const Member &m : sketch.members) {
        const std::int64_t dx = sketch.joints[m.b].x - sketch.joints[m.a].x,
                           dy = sketch.joints[m.b].y - sketch.joints[m.a].y;
        out.push_back({dx, dy, dx * dx + dy * dy});
    }
    return out;
}

// A null pointer stands for a rigid part. Without an entry, a frame member bends with EI = 1 and
// is rigid along its axis, and a truss bar has EA = 1.
Stiffnesses stiffnessOf(const Sketch &sketch)
{
    // Static because the result points to it after the call has returned.
    static const Q one(1);
    const bool frame = sketch.kind == StructureKind::Frame;
    Stiffnesses out;
    out.members.assign(sketch.members.size(),
                       frame ? Flexible{nullptr, &one} : Flexible{&one, nullptr});
    // Each entry adds at most two values, so push_back never reallocates and the pointers stay
    // valid.
    out.given.reserve(2 * sketch.stiffness.size()); // its places are pointed to
    const auto set = [&](const Q *&to, const std::optional<Rigidity> &from) {
        // An absent value leaves the default, or what an earlier entry for the same member set.
        if (!from)
            return;
        if (from->rigid) {
            to = nullptr;
            return;
        }
        out.given.push_back(valueOf(from->value));
        to = &out.given.back();
    };
    for (const Stiffness &entry : sketch.stiffness) {
        set(out.members[entry.member].EA, entry.EA);
        set(out.members[entry.member].EI, entry.EI);
    }
    return out;
}

// Gathers the loads as a sparse list with each row at most once; enclosedTrussForces relies on
// that, as it assigns each value to its row instead of adding.
Loading loadingOf(const Sketch &sketch, const EquilibriumMatrix &eq,
                  const std::vector<Geometry> &geometry, const Q &grid)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    Loading out;
    // Each loaded row's place in f, its loads added there: a rational is dear to move.
    constexpr std::size_t unloaded = std::size_t(-1);
    std::vector<std::size_t> place(eq.matrix.rows, unloaded);
    out.f.reserve(3 * sketch.loads.size() + 5 * sketch.memberLoads.size());
    const auto add = [&](std::size_t row, const Q &value) {
        if (place[row] == unloaded) {
            place[row] = out.f.size();
            out.f.emplace_back(row, value);
        } else {
            out.f[place[row]].second += value;
        }
    };
    for (const Load &load : sketch.loads) {
        const std::size_t row = eq.jointRow[load.joint];
        if (load.x)
            add(row, valueOf(*load.x));
        if (load.y)
            add(row + 1, valueOf(*load.y));
        // Geometry counts in grid steps, so moments are divided by the grid to match forces times
        // such arms.
        if (load.m)
            add(row + 2, valueOf(*load.m) / grid);
    }
    // For a truss total stays empty, and member loads are not read.
    if (!frame)
        return out;
    out.total.assign(sketch.members.size(), {Q(0), Q(0)});
    for (const MemberLoad &load : sketch.memberLoads) {
        const Geometry &d = geometry[load.member];
        const Q w = valueOf(load.w) * grid;
        std::array<Q, 2> &W = out.total[load.member];
        switch (load.direction) {
        case LoadDirection::Normal:
            // The load per length times the length, along the normal (-dy, dx) / L: L cancels, so
            // no root is needed. With dx = 4, dy = 3 and w = 2, W is (-6, 8), of size 10 = 2 · 5.
            W[0] -= w * d.dy;
            W[1] += w * d.dx;
            break;
        case LoadDirection::Y:
            // Spread over the horizontal projection, so a vertical member gets nothing; the
            // absolute value keeps the sign independent of which end is a.
            W[1] += w * std::abs(d.dx);
            break;
        case LoadDirection::X:
            W[0] += w * std::abs(d.dy);
            break;
        }
    }
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const std::array<Q, 2> &W = out.total[i];
        if (W[0] == 0 && W[1] == 0)
            continue;
        const Geometry &d = geometry[i];
        const std::size_t b = eq.jointRow[sketch.members[i].b];
        // The resultant acts at midspan; moved to end b it brings this moment. With dx = 4, dy = 0
        // and W = (0, -6), it is -(4 · -6) / 2 = 12.
        const Q about = -(d.dx * W[1] - d.dy * W[0]) / 2;
        add(b, W[0]);
        add(b + 1, W[1]);
        add(b + 2, about);
        for (const auto &[row, value] : eq.matrix.columns[3 * i + 2]) {
            if (value == -1 && row != b + 2)
                add(row, about); // end b's moment is freed: it is zero with the load's
        }
    }
    return out;
}

} // namespace solving

} // namespace frames
