// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

// A sum of rational multiples of square roots, q₁√d₁ + q₂√d₂ + …, each d square-free (1 for the
// rational part): exact arithmetic over the members' lengths, each a rational times a root.
// Kept as its terms in increasing d, none zero.
namespace frames {

class Surd {
public:
    using Term = std::pair<std::int64_t, mpq_class>; // d and its multiple

    Surd() = default;
    Surd(const mpq_class &rational)
    {
        if (rational != 0)
            terms_.emplace_back(1, rational);
    }
    explicit Surd(double whole) : Surd(mpq_class(whole)) {}
    // q√d, d square-free.
    static Surd root(const mpq_class &q, std::int64_t d)
    {
        Surd out;
        if (q != 0)
            out.terms_.emplace_back(d, q);
        return out;
    }

    // Of terms in increasing d, none zero.
    static Surd ofTerms(std::vector<Term> terms)
    {
        Surd out;
        out.terms_ = std::move(terms);
        return out;
    }

    const std::vector<Term> &terms() const { return terms_; }
    bool rational() const { return terms_.empty() || (terms_.size() == 1 && terms_[0].first == 1); }
    mpq_class rationalPart() const
    {
        return !terms_.empty() && terms_[0].first == 1 ? terms_[0].second : mpq_class(0);
    }

    friend Surd operator+(const Surd &x, const Surd &y) { return x.combined(y, 1); }
    friend Surd operator-(const Surd &x, const Surd &y) { return x.combined(y, -1); }
    friend Surd operator-(const Surd &x)
    {
        Surd out = x;
        for (Term &t : out.terms_)
            t.second = -t.second;
        return out;
    }
    friend Surd operator*(const Surd &x, const Surd &y)
    {
        Surd out;
        for (const Term &a : x.terms_) {
            for (const Term &b : y.terms_) {
                const auto [g, d] = product(a.first, b.first);
                out = out + root(a.second * b.second * g, d);
            }
        }
        return out;
    }
    // By a rational only: the lengths enter the forces' equations as multiples, never as
    // divisors.
    friend Surd operator/(const Surd &x, const mpq_class &y)
    {
        Surd out = x;
        for (Term &t : out.terms_)
            t.second /= y;
        return out;
    }
    friend Surd operator/(const Surd &x, const Surd &y)
    {
        if (!y.rational())
            throw std::logic_error("a sum of roots divided by an irrational number");
        return x / y.rationalPart();
    }
    Surd &operator+=(const Surd &y) { return *this = *this + y; }
    Surd &operator-=(const Surd &y) { return *this = *this - y; }
    friend bool operator==(const Surd &x, const Surd &y) { return x.terms_ == y.terms_; }

    // √a × √b = g √d for square-free a and b: g their common factor, d the rest's product.
    static std::pair<std::int64_t, std::int64_t> product(std::int64_t a, std::int64_t b)
    {
        const std::int64_t g = std::gcd(a, b);
        return {g, (a / g) * (b / g)};
    }

private:
    Surd combined(const Surd &y, int sign) const
    {
        Surd out;
        std::size_t i = 0, j = 0;
        while (i < terms_.size() || j < y.terms_.size()) {
            if (j == y.terms_.size() ||
                (i < terms_.size() && terms_[i].first < y.terms_[j].first)) {
                out.terms_.push_back(terms_[i++]);
            } else if (i == terms_.size() || y.terms_[j].first < terms_[i].first) {
                out.terms_.emplace_back(y.terms_[j].first, sign * y.terms_[j].second);
                ++j;
            } else {
                mpq_class sum = terms_[i].second + sign * y.terms_[j].second;
                if (sum != 0)
                    out.terms_.emplace_back(terms_[i].first, std::move(sum));
                ++i;
                ++j;
            }
        }
        return out;
    }

    std::vector<Term> terms_;
};

} // namespace frames
