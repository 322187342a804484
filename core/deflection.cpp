// SPDX-License-Identifier: GPL-3.0-or-later
#include "deflection.h"

#include "interval.h"
#include "statics_parts.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace frames {
namespace {

// Finds where a member's deflection is largest in magnitude by comparing the two ends with the
// places where the slope w' changes sign. turningPoints brackets those places in floating point.
// The exact largestOf then tries nearby fractions from nearFractions and, where none makes the
// slope exactly zero, bounds the place and the value with intervals; the floating-point one takes
// the middle of each bracket. The polynomial helpers are templates, so the same steps run on
// doubles, Surds and Intervals.
template <class T> T valueAt(const std::array<T, 5> &w, const T &tau)
{
    T out = w[4];
    for (int k = 3; k >= 0; --k)
        out = out * tau + w[std::size_t(k)];
    return out;
}

// w' as a polynomial of the same shape, its last coefficient zero.
template <class T> std::array<T, 5> slopeOf(const std::array<T, 5> &w)
{
    std::array<T, 5> out{};
    // The term w[k] τ^k becomes k w[k] τ^(k-1): a w[2] of 3 gives an out[1] of 6.
    for (std::size_t k = 1; k < 5; ++k)
        out[k - 1] = w[k] * T(double(k));
    out[4] = T(0);
    return out;
}

// The places in (0, 1) where w' changes sign, each between two adjacent doubles.
std::vector<std::pair<double, double>> turningPoints(const std::array<double, 5> &w)
{
    const std::array<double, 5> slope = slopeOf(w);
    std::vector<std::pair<double, double>> out;
    if (slope[1] == 0 && slope[2] == 0 && slope[3] == 0)
        return out; // a straight line: its largest value is at an end
    // A cubic changes sign at most three times: steps finer than its roots' spacing in a
    // textbook member find each.
    constexpr int steps = 256;
    double lo = 0, before = valueAt(slope, 0.0);
    for (int k = 1; k <= steps; ++k) {
        const double hi = double(k) / steps, after = valueAt(slope, hi);
        // A root exactly on a step is counted once, by the step that ends there: the next one
        // starts from before == 0, which matches neither case.
        if ((before < 0 && after >= 0) || (before > 0 && after <= 0)) {
            double a = lo, b = hi, fa = before;
            // Halves the bracket, keeping the sign change inside, until no double lies between a
            // and b. The test on nextafter ends the loop where a width of zero might never be
            // reached.
            while (std::nextafter(a, b) < b) {
                const double m = a / 2 + b / 2, fm = valueAt(slope, m);
                if (fm == 0) {
                    a = b = m;
                    break;
                }
                if ((fm < 0) == (fa < 0)) {
                    a = m;
                    fa = fm;
                } else {
                    b = m;
                }
            }
            // Roots at the ends themselves are dropped, since the callers compare the ends anyway.
            if (a > 0 && b < 1)
                out.emplace_back(a, b);
        }
        lo = hi;
        before = after;
    }
    return out;
}

// A rational near x whose denominator stays small, by the continued fraction's convergents.
std::vector<mpq_class> nearFractions(double x)
{
    std::vector<mpq_class> out;
    // Each new convergent is a times the last plus the one before. For 0.375 they come out as 0,
    // 1/2, 1/3 and 3/8.
    mpz_class p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double rest = x;
    for (int step = 0; step < 40; ++step) {
        const double whole = std::floor(rest);
        const mpz_class a(whole);
        const mpz_class p = a * p1 + p0, q = a * q1 + q0;
        if (q > 1'000'000)
            break;
        out.emplace_back(p, q);
        out.back().canonicalize();
        p0 = p1;
        q0 = q1;
        p1 = p;
        q1 = q;
        // Stops once x is used up, which also keeps the division below from dividing by zero.
        if (rest - whole < 1e-12)
            break;
        rest = 1 / (rest - whole);
    }
    return out;
}

} // namespace

Deflection largestOf(const std::array<Surd, 5> &w, const Surd &length)
{
    const Surd one(mpq_class(1));
    Surd best = w[0], at;
    double size = std::fabs(nearestDouble(w[0]));
    // A strict comparison, here and below: on a tie the earlier candidate stays, so end a wins
    // over end b.
    if (const Surd end = valueAt(w, one); std::fabs(nearestDouble(end)) > size) {
        best = end;
        at = length;
        size = std::fabs(nearestDouble(end));
    }
    std::optional<Deflection> inside; // where the largest is at an irrational place
    std::array<double, 5> near{};
    for (std::size_t k = 0; k < 5; ++k)
        near[k] = nearestDouble(w[k]);
    const std::array<Surd, 5> slope = slopeOf(w);
    std::array<Interval, 5> wide{}, wideSlope{};
    for (std::size_t k = 0; k < 5; ++k) {
        wide[k] = enclosureOf(w[k]);
        wideSlope[k] = enclosureOf(slope[k]);
    }
    for (auto [lo, hi] : turningPoints(near)) {
        bool exact = false;
        for (const mpq_class &tau : nearFractions(lo / 2 + hi / 2)) {
            // The distance test is cheap and discards poor convergents; the exact slope then
            // decides. Only a true zero counts, as the bracket came from rounded coefficients.
            if (std::fabs(tau.get_d() - lo) > 1e-9 || valueAt(slope, Surd(tau)) != Surd())
                continue;
            exact = true;
            const Surd value = valueAt(w, Surd(tau));
            if (const double s = std::fabs(nearestDouble(value)); s > size) {
                best = value;
                at = length * Surd(tau);
                size = s;
                // This exact place beats the irrational one found earlier, which must go or it
                // would be returned instead.
                inside.reset();
            }
            break;
        }
        if (exact)
            continue;
        // The turning point lies where the slope, bounded, changes sign: widened until it
        // shows.
        double a = lo, b = hi;
        for (int widen = 0; widen < 60; ++widen) {
            const Interval sa = valueAt(wideSlope, Interval(a)),
                           sb = valueAt(wideSlope, Interval(b));
            // Slopes of certain and opposite sign at a and b prove that a turning point lies
            // between them. Otherwise the bracket grows about fivefold a round, kept within the
            // member.
            if ((sa.hi() < 0 && sb.lo() > 0) || (sa.lo() > 0 && sb.hi() < 0))
                break;
            const double step = std::ldexp(b - a + std::ldexp(1.0, -52), 1);
            a = std::max(0.0, a - step);
            b = std::min(1.0, b + step);
        }
        // Evaluated over the whole bracket, so the interval holds the value at the turning point
        // wherever in it that lies.
        const Interval tau = Interval::between(a, b), value = valueAt(wide, tau);
        if (const double s = std::fabs(double(value.mid())); s > size) {
            size = s;
            inside = Deflection{solving::amount(value), solving::amount(tau * enclosureOf(length))};
        }
    }
    if (inside)
        return *inside;
    return {Amount::exactly(best), Amount::exactly(at)};
}

Deflection largestOf(const std::array<double, 5> &w, double length)
{
    double best = w[0], at = 0;
    if (const double end = valueAt(w, 1.0); std::fabs(end) > std::fabs(best)) {
        best = end;
        at = length;
    }
    for (auto [lo, hi] : turningPoints(w)) {
        const double tau = lo / 2 + hi / 2, value = valueAt(w, tau);
        // Magnitudes are compared but the signed value is kept, so a deflection of -5 beats one of
        // 3 and is returned as -5.
        if (std::fabs(value) > std::fabs(best)) {
            best = value;
            at = tau * length;
        }
    }
    return {Amount::approximately(best), Amount::approximately(at)};
}

} // namespace frames
