// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "interval.h"
#include "surd.h"

#include <gmpxx.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// The numbers of the results and their one writer, for the window, the command line and the
// working alike.
namespace frames {

// One number of the results, in kN, kN·m or m: exact as a rational times the square root of a
// square-free integer (1 for a rational), or as a sum of such terms of distinct roots, or
// approximate. Small rationals are kept in two words, as a truss of many bars has many numbers.
class Amount {
public:
    Amount() = default;
    static Amount exactly(const mpq_class &rational, std::int64_t root = 1);
    // numerator / denominator in lowest terms, denominator positive.
    static Amount exactly(std::int64_t numerator, std::int64_t denominator, std::int64_t root);
    // Of no known bound: computed in floating point, its digits not proven.
    static Amount approximately(double value);
    // Within bound of value, proven; zero where the bound reaches it.
    static Amount approximately(double value, double bound);
    // Of one term or several: a sum keeps its terms, and its value to the nearest double.
    static Amount exactly(const Surd &sum);

    bool exact() const { return denominator_ != 0; }
    bool zero() const;
    Amount negated() const;
    // The terms of an exact sum of two roots or more; nothing for one term.
    const Surd *sum() const { return sum_.get(); }
    mpq_class rational() const; // of an exact amount of one term
    // The rational as numerator and denominator where they fit 64 bits.
    std::optional<std::pair<std::int64_t, std::int64_t>> fraction() const;
    std::int64_t root() const { return exact() ? root_ : 1; }
    // How far an approximate amount may be from the true value: 0 for an exact one, NaN where
    // unknown.
    double bound() const;
    bool whole() const; // an exact integer
    double value() const;

private:
    // An approximate amount has denominator 0, its value's bits in the numerator and its
    // bound's in the root: a truss of many bars keeps many amounts.
    std::int64_t numerator_ = 0, denominator_ = 1, root_ = 1;
    std::shared_ptr<const mpq_class> big_; // where the rational passes 64 bits
    std::shared_ptr<const Surd> sum_;      // a sum's terms, its value's bits in the numerator
};
// "p", "p/q", "p√n/q" or "√n/q" with ASCII minus, a sum's terms in increasing roots joined by
// their signs ("3/4-√2/4"); for an exact amount only.
std::string exactText(const Amount &amount);
// Twelve significant digits, ASCII minus, no exponent for the sizes of a sketch; of an
// approximate amount of known bound, only the digits the bound proves (at most twelve, trailing
// zeros kept; "0" where the bound reaches zero).
std::string decimalText(const Amount &amount);
// At most `most` significant digits, as the drawing writes a value: of an approximate amount
// only those its bound proves, trailing zeros kept.
std::string decimalText(const Amount &amount, int most);
// The same, added to the end of out: a truss of many bars writes many.
void appendExactText(std::string &out, const Amount &amount);
void appendDecimalText(std::string &out, const Amount &amount);
// The text of either, as the amount is exact or not, written at `at` where the exact one's
// fraction has 64-bit words: the end of what was written, at most amountTextChars bytes on
// (a decimal of the largest or smallest doubles), or nullptr for a longer rational.
inline constexpr std::size_t amountTextChars = 400;
char *writeAmountText(char *at, const Amount &amount);

// A sum of roots to the nearest double, added in a few hundred bits: its terms may nearly
// cancel.
double nearestDouble(const Surd &value);

// An exact amount's value as a sum of roots.
Surd surdOf(const Amount &amount);

// An interval that holds the value: a sum of roots term by term; an approximate amount within
// its bound (the whole line where the bound is unknown).
Interval enclosureOf(const Surd &value);
Interval enclosureOf(const Amount &amount);

} // namespace frames
