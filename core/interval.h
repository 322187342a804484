// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <limits>

// A real number known to lie between two long doubles. Each operation rounds its bounds
// outward by one unit in the last place, past the half unit that rounding to nearest may
// lose, so that the true value stays inside whatever the operations' rounding.
namespace frames {

class Interval {
public:
    Interval() = default;
    Interval(long double point) : lo_(point), hi_(point) {}
    // A rational: its nearest double and what that leaves, to within the remainder's last bit.
    explicit Interval(const mpq_class &q)
    {
        const double first = q.get_d();
        if (!std::isfinite(first)) {
            *this = whole();
            return;
        }
        const mpq_class rest = q - first;
        const double second = rest.get_d();
        constexpr double inf = std::numeric_limits<double>::infinity();
        lo_ = down((long double)first + std::nextafter(second, -inf));
        hi_ = up((long double)first + std::nextafter(second, inf));
    }
    static Interval between(long double lo, long double hi)
    {
        Interval out;
        out.lo_ = lo;
        out.hi_ = hi;
        return out;
    }
    static Interval whole()
    {
        constexpr long double inf = std::numeric_limits<long double>::infinity();
        return between(-inf, inf);
    }

    long double lo() const { return lo_; }
    long double hi() const { return hi_; }
    long double mid() const { return lo_ / 2 + hi_ / 2; }
    // A bound of the distance from mid() to either end.
    long double radius() const { return up(std::max(hi_ - mid(), mid() - lo_)); }
    // The largest magnitude within.
    long double magnitude() const { return std::max(std::fabs(lo_), std::fabs(hi_)); }
    bool point() const { return lo_ == hi_; }

    friend Interval operator+(const Interval &x, const Interval &y)
    {
        return between(down(x.lo_ + y.lo_), up(x.hi_ + y.hi_));
    }
    friend Interval operator-(const Interval &x, const Interval &y)
    {
        return between(down(x.lo_ - y.hi_), up(x.hi_ - y.lo_));
    }
    friend Interval operator-(const Interval &x) { return between(-x.hi_, -x.lo_); }
    friend Interval operator*(const Interval &x, const Interval &y)
    {
        if (x.point() && y.point()) {
            const long double p = x.lo_ * y.lo_;
            return p == 0 && (x.lo_ == 0 || y.lo_ == 0) ? Interval(0) : between(down(p), up(p));
        }
        const long double a = x.lo_ * y.lo_, b = x.lo_ * y.hi_, c = x.hi_ * y.lo_,
                          d = x.hi_ * y.hi_;
        return between(down(std::min({a, b, c, d})), up(std::max({a, b, c, d})));
    }
    friend Interval operator/(const Interval &x, const Interval &y)
    {
        if (y.lo_ <= 0 && y.hi_ >= 0)
            return whole();
        const long double a = x.lo_ / y.lo_, b = x.lo_ / y.hi_, c = x.hi_ / y.lo_,
                          d = x.hi_ / y.hi_;
        return between(down(std::min({a, b, c, d})), up(std::max({a, b, c, d})));
    }
    Interval &operator+=(const Interval &y) { return *this = *this + y; }
    Interval &operator-=(const Interval &y) { return *this = *this - y; }

    // Equal as the same set: a zero known to be zero is a point.
    friend bool operator==(const Interval &x, const Interval &y)
    {
        return x.lo_ == y.lo_ && x.hi_ == y.hi_;
    }
    // The order of the midpoints: choices among values (the largest moment) may take either of
    // two that overlap, each still bounded.
    friend bool operator<(const Interval &x, const Interval &y) { return x.mid() < y.mid(); }
    friend bool operator>(const Interval &x, const Interval &y) { return y < x; }

    friend Interval sqrt(const Interval &x)
    {
        if (x.lo_ < 0)
            return whole();
        return between(x.lo_ == 0 ? 0 : down(std::sqrt(x.lo_)), up(std::sqrt(x.hi_)));
    }

private:
    static long double down(long double v)
    {
        return std::nextafter(v, -std::numeric_limits<long double>::infinity());
    }
    static long double up(long double v)
    {
        return std::nextafter(v, std::numeric_limits<long double>::infinity());
    }

    long double lo_ = 0, hi_ = 0;
};

} // namespace frames
