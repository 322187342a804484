// SPDX-License-Identifier: GPL-3.0-or-later
#include "amount.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

namespace frames {

double nearestDouble(const Surd &value)
{
    constexpr mp_bitcnt_t bits = 320;
    // A structure's many values share a few roots, each found once a thread.
    thread_local std::map<std::int64_t, mpf_class> roots;
    mpf_class sum(0, bits);
    for (const auto &[d, q] : value.terms()) {
        auto [at, fresh] = roots.try_emplace(d, mpf_class(d, bits));
        if (fresh)
            mpf_sqrt(at->second.get_mpf_t(), at->second.get_mpf_t());
        sum += mpf_class(q, bits) * at->second;
    }
    return sum.get_d();
}

Interval enclosureOf(const Surd &value)
{
    Interval out(0);
    for (const auto &[d, q] : value.terms())
        out += Interval(q) * (d == 1 ? Interval(1) : sqrt(Interval((long double)d)));
    return out;
}

Surd surdOf(const Amount &amount)
{
    return amount.sum() ? *amount.sum() : Surd::root(amount.rational(), amount.root());
}

Interval enclosureOf(const Amount &amount)
{
    if (amount.exact())
        return enclosureOf(surdOf(amount));
    const double bound = amount.bound();
    if (!std::isfinite(bound))
        return Interval::whole();
    return Interval(amount.value()) + Interval::between(-bound, bound);
}

Amount Amount::exactly(const mpq_class &rational, std::int64_t root)
{
    Amount out;
    out.root_ = root;
    if (rational.get_num().fits_slong_p() && rational.get_den().fits_slong_p()) {
        out.numerator_ = rational.get_num().get_si();
        out.denominator_ = rational.get_den().get_si();
    } else {
        out.big_ = std::make_shared<const mpq_class>(rational);
    }
    return out;
}

Amount Amount::exactly(std::int64_t numerator, std::int64_t denominator, std::int64_t root)
{
    Amount out;
    out.numerator_ = numerator;
    out.denominator_ = denominator;
    out.root_ = root;
    return out;
}

Amount Amount::approximately(double value)
{
    return approximately(value, std::numeric_limits<double>::quiet_NaN());
}

Amount Amount::approximately(double value, double bound)
{
    Amount out;
    out.denominator_ = 0;
    // Within its bound of zero, it may be zero: it is written so.
    out.numerator_ = std::bit_cast<std::int64_t>(std::fabs(value) <= bound ? 0.0 : value);
    out.root_ = std::bit_cast<std::int64_t>(bound);
    return out;
}

double Amount::bound() const
{
    return exact() ? 0.0 : std::bit_cast<double>(root_);
}

Amount Amount::exactly(const Surd &sum)
{
    const auto &terms = sum.terms();
    if (terms.empty())
        return exactly(0, 1, 1);
    if (terms.size() == 1)
        return exactly(terms[0].second, terms[0].first);
    Amount out;
    out.sum_ = std::make_shared<const Surd>(sum);
    out.numerator_ = std::bit_cast<std::int64_t>(nearestDouble(sum));
    return out;
}

bool Amount::zero() const
{
    if (!exact())
        return value() == 0;
    return !sum_ && (big_ ? *big_ == 0 : numerator_ == 0);
}

Amount Amount::negated() const
{
    if (!exact())
        return approximately(-value(), bound());
    if (sum_)
        return exactly(-*sum_);
    return exactly(mpq_class(-rational()), root_);
}

mpq_class Amount::rational() const
{
    return big_ ? *big_ : mpq_class(long(numerator_), (unsigned long)denominator_);
}

std::optional<std::pair<std::int64_t, std::int64_t>> Amount::fraction() const
{
    if (!exact() || big_ || sum_)
        return std::nullopt;
    return std::pair(numerator_, denominator_);
}

bool Amount::whole() const
{
    return exact() && !sum_ && root_ == 1 && (big_ ? big_->get_den() == 1 : denominator_ == 1);
}

double Amount::value() const
{
    if (!exact() || sum_)
        return std::bit_cast<double>(numerator_);
    const double r = big_ ? big_->get_d() : double(numerator_) / double(denominator_);
    return r * std::sqrt(double(root_));
}

namespace {

// "p", "p/q", "p√n/q" or "√n/q" of a fraction of 64-bit words, written at `at`: at most 63
// bytes (a sign, 20 digits, the root's 3 bytes and 19 digits, a stroke and 19 digits).
char *writeFraction(char *at, std::int64_t p, std::int64_t q, std::int64_t root)
{
    const auto number = [&](auto n) { at = std::to_chars(at, at + 24, n).ptr; };
    if (root == 1 || p == 0) {
        number(p);
    } else {
        if (p < 0)
            *at++ = '-';
        const std::uint64_t size = p < 0 ? std::uint64_t(0) - std::uint64_t(p) : std::uint64_t(p);
        if (size != 1)
            number(size);
        constexpr std::string_view radical = "\u221A";
        at = std::copy(radical.begin(), radical.end(), at);
        number(root);
    }
    if (q != 1 && p != 0) {
        *at++ = '/';
        number(q);
    }
    return at;
}

// A number given in scientific form ("d.ddde±x", no sign) written at `at` without an exponent,
// its digits as given: a fraction's leading zeros, or a whole number's trailing ones, added.
char *placed(char *at, bool negative, std::string_view scientific)
{
    const std::size_t e = scientific.find('e');
    char digits[16];
    std::size_t count = 0;
    for (std::size_t i = 0; i < e; ++i) {
        if (scientific[i] != '.')
            digits[count++] = scientific[i];
    }
    int exponent = 0;
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1),
                    scientific.data() + scientific.size(), exponent);
    if (negative)
        *at++ = '-';
    if (exponent < 0) {
        *at++ = '0';
        *at++ = '.';
        at = std::fill_n(at, -exponent - 1, '0');
        return std::copy_n(digits, count, at);
    }
    if (std::size_t(exponent) + 1 >= count) {
        at = std::copy_n(digits, count, at);
        return std::fill_n(at, std::size_t(exponent) + 1 - count, '0');
    }
    at = std::copy_n(digits, std::size_t(exponent) + 1, at);
    *at++ = '.';
    return std::copy_n(digits + exponent + 1, count - std::size_t(exponent) - 1, at);
}

// Twelve significant digits placed by the exponent, without one in the text, written at `at`:
// at most amountTextChars bytes, the zeros of the smallest and largest doubles included.
char *writeDecimal(char *at, double v)
{
    if (v == 0) {
        *at++ = '0';
        return at;
    }
    char buffer[32];
    const char *end = std::to_chars(buffer, buffer + sizeof buffer, std::abs(v),
                                    std::chars_format::scientific, 11)
                          .ptr;
    char *const start = at;
    at = placed(at, v < 0, std::string_view(buffer, std::size_t(end - buffer)));
    if (std::find(start, at, '.') == at)
        return at;
    // A fraction's trailing zeros, and its point where nothing is left after it.
    while (at > start + 1 && at[-1] == '0')
        --at;
    if (at[-1] == '.')
        --at;
    return at;
}

// The digits of v that every value within bound of it shares, at most `most` significant,
// their trailing zeros kept ("-3.00000000000"): where v - bound and v + bound round alike to
// d digits, so does every value between, the true one too. "0" where the bound reaches zero.
char *writeCertain(char *at, double v, double bound, int most = 12)
{
    if (v == 0 || std::fabs(v) <= bound) {
        *at++ = '0';
        return at;
    }
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double lo = std::nextafter(std::fabs(v) - bound, -inf),
                 hi = std::nextafter(std::fabs(v) + bound, inf);
    char low[32], high[32];
    std::string_view shared;
    for (int d = most; d >= 1; --d) {
        const std::string_view a(
            low,
            std::to_chars(low, low + sizeof low, lo, std::chars_format::scientific, d - 1).ptr -
                low),
            b(high,
              std::to_chars(high, high + sizeof high, hi, std::chars_format::scientific, d - 1)
                      .ptr -
                  high);
        if (a == b) {
            shared = a;
            break;
        }
    }
    // No digit is shared: the bound is as large as the value, whose first digit is given.
    if (shared.empty())
        shared = std::string_view(low, std::to_chars(low, low + sizeof low, std::fabs(v),
                                                     std::chars_format::scientific, 0)
                                               .ptr -
                                           low);
    return placed(at, v < 0, shared);
}

// An approximate amount's text: its proven digits, or twelve where no bound is known.
char *writeApproximate(char *at, const Amount &amount)
{
    const double bound = amount.bound();
    return std::isnan(bound) ? writeDecimal(at, amount.value())
                             : writeCertain(at, amount.value(), bound);
}

} // namespace

char *writeAmountText(char *at, const Amount &amount)
{
    if (!amount.exact())
        return writeApproximate(at, amount);
    const auto fraction = amount.fraction();
    return fraction ? writeFraction(at, fraction->first, fraction->second, amount.root()) : nullptr;
}

void appendExactText(std::string &out, const Amount &amount)
{
    if (const Surd *sum = amount.sum()) {
        bool first = true;
        for (const auto &[d, q] : sum->terms()) {
            const std::string term = exactText(Amount::exactly(q, d));
            if (!first && term.front() != '-')
                out += '+';
            out += term;
            first = false;
        }
        return;
    }
    if (const auto fraction = amount.fraction()) {
        // Written without temporaries: a truss of many bars has many of them.
        char text[amountTextChars];
        out.append(text, writeFraction(text, fraction->first, fraction->second, amount.root()));
        return;
    }
    const mpq_class rational = amount.rational();
    const mpz_class &p = rational.get_num(), &q = rational.get_den();
    if (amount.root() == 1 || p == 0) {
        out += p.get_str();
    } else {
        const mpz_class size = abs(p);
        out += std::string(p < 0 ? "-" : "") + (size == 1 ? "" : size.get_str()) + "\u221A" +
               std::to_string(amount.root());
    }
    if (q != 1 && p != 0)
        out += "/" + q.get_str();
}

std::string exactText(const Amount &amount)
{
    std::string text;
    appendExactText(text, amount);
    return text;
}

void appendDecimalText(std::string &out, const Amount &amount)
{
    char text[amountTextChars];
    out.append(text, amount.exact() ? writeDecimal(text, amount.value())
                                    : writeApproximate(text, amount));
}

std::string decimalText(const Amount &amount, int most)
{
    char text[amountTextChars];
    const double bound = amount.exact() || std::isnan(amount.bound()) ? 0.0 : amount.bound();
    return std::string(text, writeCertain(text, amount.value(), bound, most));
}

std::string decimalText(const Amount &amount)
{
    std::string text;
    appendDecimalText(text, amount);
    return text;
}

} // namespace frames
