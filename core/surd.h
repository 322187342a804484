// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <cstdint>

// A number a + b√d of one quadratic field, d square-free: exact arithmetic where every length
// is a rational multiple of one square root. A rational carries no d, and takes the other's
// in a sum or product.
namespace frames {

class Surd {
public:
    Surd() = default;
    Surd(const mpq_class &rational) : a_(rational) {}
    Surd(mpq_class rational, mpq_class root, std::int64_t d)
        : a_(std::move(rational)), b_(std::move(root)), d_(d)
    {
    }
    explicit Surd(double whole) : a_(whole) {}

    const mpq_class &rational() const { return a_; }
    const mpq_class &root() const { return b_; } // the multiple of √d
    std::int64_t radicand() const { return d_; } // 0 for a rational

    friend Surd operator+(const Surd &x, const Surd &y)
    {
        return {x.a_ + y.a_, x.b_ + y.b_, field(x, y)};
    }
    friend Surd operator-(const Surd &x, const Surd &y)
    {
        return {x.a_ - y.a_, x.b_ - y.b_, field(x, y)};
    }
    friend Surd operator-(const Surd &x) { return {-x.a_, -x.b_, x.d_}; }
    friend Surd operator*(const Surd &x, const Surd &y)
    {
        const std::int64_t d = field(x, y);
        return {x.a_ * y.a_ + mpq_class(d) * x.b_ * y.b_, x.a_ * y.b_ + x.b_ * y.a_, d};
    }
    // By the conjugate: (a + b√d)(c − e√d) / (c² − d e²); the denominator is 0 only for 0.
    friend Surd operator/(const Surd &x, const Surd &y)
    {
        if (y.b_ == 0)
            return {x.a_ / y.a_, x.b_ / y.a_, x.d_};
        const mpq_class norm = y.a_ * y.a_ - mpq_class(y.d_) * y.b_ * y.b_;
        const Surd top = x * Surd(y.a_, -y.b_, y.d_);
        return {top.a_ / norm, top.b_ / norm, top.d_};
    }
    Surd &operator+=(const Surd &y) { return *this = *this + y; }
    Surd &operator-=(const Surd &y) { return *this = *this - y; }
    friend bool operator==(const Surd &x, const Surd &y) { return x.a_ == y.a_ && x.b_ == y.b_; }

private:
    static std::int64_t field(const Surd &x, const Surd &y) { return x.d_ ? x.d_ : y.d_; }

    mpq_class a_, b_;
    std::int64_t d_ = 0;
};

} // namespace frames
