// SPDX-License-Identifier: GPL-3.0-or-later
#include "statics.h"

#include "band_cholesky.h"
#include "enclosure.h"
#include "interval.h"
#include "rational_solve.h"
#include "surd.h"

#include <Eigen/Cholesky>
#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <Eigen/SparseQR>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <unordered_map>

namespace frames {

namespace {

// A sum of roots to the nearest double, added in a few hundred bits: its terms may nearly
// cancel.
double nearest(const Surd &value)
{
    constexpr mp_bitcnt_t bits = 320;
    mpf_class sum(0, bits), root(0, bits);
    for (const auto &[d, q] : value.terms()) {
        root = mpf_class(d, bits);
        mpf_sqrt(root.get_mpf_t(), root.get_mpf_t());
        sum += mpf_class(q, bits) * root;
    }
    return sum.get_d();
}

} // namespace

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
    out.numerator_ = std::bit_cast<std::int64_t>(nearest(sum));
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
    const char *e = std::find(static_cast<const char *>(buffer), end, 'e');
    char digits[16];
    std::size_t count = 0;
    for (const char *c = buffer; c != e; ++c) {
        if (*c != '.')
            digits[count++] = *c;
    }
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    char *const start = at;
    if (v < 0)
        *at++ = '-';
    if (exponent < 0) {
        *at++ = '0';
        *at++ = '.';
        at = std::fill_n(at, -exponent - 1, '0');
        at = std::copy_n(digits, count, at);
    } else if (std::size_t(exponent) + 1 >= count) {
        at = std::copy_n(digits, count, at);
        return std::fill_n(at, std::size_t(exponent) + 1 - count, '0');
    } else {
        at = std::copy_n(digits, std::size_t(exponent) + 1, at);
        *at++ = '.';
        at = std::copy_n(digits + exponent + 1, count - std::size_t(exponent) - 1, at);
    }
    // A fraction's trailing zeros, and its point where nothing is left after it.
    while (at > start + 1 && at[-1] == '0')
        --at;
    if (at[-1] == '.')
        --at;
    return at;
}

// The digits of v that every value within bound of it shares, at most twelve significant,
// their trailing zeros kept ("-3.00000000000"): where v - bound and v + bound round alike to
// d digits, so does every value between, the true one too. "0" where the bound reaches zero.
char *writeCertain(char *at, double v, double bound)
{
    if (v == 0 || std::fabs(v) <= bound) {
        *at++ = '0';
        return at;
    }
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double lo = std::nextafter(std::fabs(v) - bound, -inf),
                 hi = std::nextafter(std::fabs(v) + bound, inf);
    char low[32], high[32];
    int d = 12;
    std::string_view shared;
    for (; d > 1; --d) {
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
    const std::size_t e = shared.find('e');
    char digits[16];
    std::size_t count = 0;
    for (std::size_t i = 0; i < e; ++i) {
        if (shared[i] != '.')
            digits[count++] = shared[i];
    }
    int exponent = 0;
    std::from_chars(shared.data() + e + (shared[e + 1] == '+' ? 2 : 1),
                    shared.data() + shared.size(), exponent);
    if (v < 0)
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

std::string decimalText(const Amount &amount)
{
    std::string text;
    appendDecimalText(text, amount);
    return text;
}

bool hasLoads(const Sketch &sketch)
{
    return !sketch.loads.empty() || !sketch.memberLoads.empty();
}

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
            only = given ? nullptr : &n;
            given = true;
            const mpq_class v = valueOf(n);
            if (exact) {
                rational += v;
                constexpr std::size_t most = 256;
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

namespace {

using Q = mpq_class;

// The primes up to the cube root of the largest squared length, 8 × 10^12.
const std::vector<std::int64_t> &smallPrimes()
{
    static const std::vector<std::int64_t> primes = [] {
        constexpr std::int64_t most = 20'000;
        static_assert(most * most * most >=
                      8 * sketchLimits::coordinate * sketchLimits::coordinate);
        std::vector<bool> composite(most + 1, false);
        std::vector<std::int64_t> out;
        for (std::int64_t n = 2; n <= most; ++n) {
            if (composite[std::size_t(n)])
                continue;
            out.push_back(n);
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
    if (const auto root = squareRoot(d))
        return {*root, 1};
    std::int64_t k = 1, n = 1;
    for (std::int64_t f : smallPrimes()) {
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
    return {k, n * d};
}

class Roots {
public:
    std::pair<std::int64_t, std::int64_t> of(std::int64_t d)
    {
        auto [at, fresh] = cache_.try_emplace(d);
        if (fresh)
            at->second = squareFree(d);
        return at->second;
    }

private:
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> cache_;
};

Amount amount(const Q &value)
{
    return Amount::exactly(value);
}
Amount amount(double value)
{
    return Amount::approximately(value);
}

Amount amount(const Surd &value)
{
    return Amount::exactly(value);
}

// The interval's middle to the nearest double, bounded with what that rounding moves.
Amount amount(const Interval &value)
{
    const long double middle = value.mid();
    const double near = double(middle);
    const long double reach = value.radius() + std::fabs(middle - (long double)near);
    const double bound = double(reach);
    return Amount::approximately(
        near, (long double)bound >= reach
                  ? bound
                  : std::nextafter(bound, std::numeric_limits<double>::infinity()));
}

// √n in the arithmetic of T, for the routes in floating point.
template <class T> T rootOf(std::int64_t n)
{
    if constexpr (std::is_same_v<T, Interval>)
        return sqrt(Interval((long double)n));
    else
        return std::sqrt(double(n));
}

// The order of two sums of roots, by their difference in a few hundred bits: exact where they
// are equal.
bool operator<(const Surd &x, const Surd &y)
{
    return nearest(x - y) < 0;
}
bool operator>(const Surd &x, const Surd &y)
{
    return y < x;
}

// What a member's geometry gives: its grid components and the square of its length.
struct Geometry {
    std::int64_t dx = 0, dy = 0, squared = 0;
};

// A member's stiffness with the kind's defaults; nothing for rigid.
// A member's stiffness, none where it is rigid: the sketch's own values, and one number 1 for
// every member that takes the default, so that a large sketch makes no rational a member.
struct Flexible {
    const Q *EA = nullptr, *EI = nullptr;
};
struct Stiffnesses {
    Stiffnesses() = default;
    // Moved, the values keep their places; a copy would point at the original's.
    Stiffnesses(Stiffnesses &&) = default;
    Stiffnesses(const Stiffnesses &) = delete;
    std::vector<Q> given; // in the order of the sketch's entries, EA then EI
    std::vector<Flexible> members;
};

Stiffnesses stiffnessOf(const Sketch &sketch)
{
    static const Q one(1);
    const bool frame = sketch.kind == StructureKind::Frame;
    Stiffnesses out;
    out.members.assign(sketch.members.size(),
                       frame ? Flexible{nullptr, &one} : Flexible{&one, nullptr});
    out.given.reserve(2 * sketch.stiffness.size()); // its places are pointed to
    const auto set = [&](const Q *&to, const std::optional<Rigidity> &from) {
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

// The loads of some rows: a large sketch has few loaded rows.
template <class T> using Loads = std::vector<std::pair<std::size_t, T>>;

// The loads as the equilibrium rows take them, on the left of A t = -f: forces in kN, moments
// in kN × grid steps. A member's uniform load, its total W, reaches joint b's rows (with the
// moment -d × W / 2 about b) and the condition row of a freed end b: the member's unknowns are
// its action on joint a.
struct Loading {
    Loads<Q> f;
    std::vector<std::array<Q, 2>> total; // each frame member's W, kN (a truss has none)
};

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
        if (load.m)
            add(row + 2, valueOf(*load.m) / grid);
    }
    if (!frame)
        return out;
    out.total.assign(sketch.members.size(), {Q(0), Q(0)});
    for (const MemberLoad &load : sketch.memberLoads) {
        const Geometry &d = geometry[load.member];
        const Q w = valueOf(load.w) * grid;
        std::array<Q, 2> &W = out.total[load.member];
        switch (load.direction) {
        case LoadDirection::Normal:
            W[0] -= w * d.dy;
            W[1] += w * d.dx;
            break;
        case LoadDirection::Y:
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

// Rows of rational coefficients, each scaled by the least common multiple of its coefficients'
// denominators into integers: nothing where a coefficient then passes 64 bits.
struct RationalRows {
    std::size_t unknowns = 0;
    std::vector<std::vector<std::pair<std::uint32_t, Q>>> rows;
    std::vector<Q> rhs;
};

// The right-hand sides are scaled apart too, all by the least common multiple D of their
// denominators, so that the unknowns come out times D: loads of long denominators leave the
// coefficients as short as they were.
std::optional<IntegerSystem> integral(const RationalRows &system, mpz_class &loadScale)
{
    IntegerSystem out;
    out.unknowns = system.unknowns;
    out.rhs.resize(system.rows.size());
    loadScale = 1;
    for (const Q &value : system.rhs)
        mpz_lcm(loadScale.get_mpz_t(), loadScale.get_mpz_t(), value.get_den_mpz_t());
    mpz_class scale, value;
    for (std::size_t r = 0; r < system.rows.size(); ++r) {
        scale = 1;
        for (const auto &entry : system.rows[r])
            mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), entry.second.get_den_mpz_t());
        out.rows.open();
        for (const auto &[unknown, coefficient] : system.rows[r]) {
            if (coefficient == 0)
                continue;
            value = coefficient * scale;
            if (!value.fits_slong_p())
                return std::nullopt;
            out.rows.add(unknown, value.get_si());
        }
        out.rhs[r] = mpz_class(system.rhs[r] * scale * loadScale);
    }
    return out;
}

// A t = -f in integers: A's rows as they are, the loads times the least common multiple D of
// their denominators, so that the unknowns come out times D.
IntegerSystem equilibriumSystem(const EquilibriumMatrix &eq, const Loads<Q> &f, mpz_class &scale)
{
    scale = 1;
    for (const auto &entry : f)
        mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), entry.second.get_den_mpz_t());
    IntegerSystem out;
    out.unknowns = eq.matrix.columns.size();
    out.rows = std::move(transposed(eq.matrix).columns);
    out.rhs.resize(out.rows.size());
    // -value × scale, an integer: the denominator divides the scale.
    mpz_class times;
    for (const auto &[r, value] : f) {
        const mpz_ptr b = out.rhs[r].get_mpz_t();
        if (scale == 1) {
            mpz_neg(b, value.get_num_mpz_t());
            continue;
        }
        mpz_divexact(times.get_mpz_t(), scale.get_mpz_t(), value.get_den_mpz_t());
        mpz_mul(b, value.get_num_mpz_t(), times.get_mpz_t());
        mpz_neg(b, b);
    }
    return out;
}

// A member's complementary energy ½ tᵀ F t + gᵀ t over its unknowns (a truss's force over
// length; a frame's action on joint a: Fx, Fy, Ma), with its length L as given (exact or not).
// Bending: M(τ) = α + βτ + γτ² along the member (τ from a to b), α = g Ma,
// β = g (dy Fx - dx Fy), γ = g (d × W) / 2, and ∫ M² ds / 2EI over it; axial: N(τ) =
// (δ - τ ω) / L with δ = d · F, ω = d · W, and ∫ N² ds / 2EA.
template <class T> struct Block {
    std::array<std::array<T, 3>, 3> F{};
    std::array<T, 3> g{};
};

template <class T>
Block<T> blockOf(bool frame, const Geometry &d, const T &length, const Flexible &stiff,
                 const T &grid, const std::array<T, 2> &W)
{
    Block<T> out;
    for (auto &row : out.F)
        row.fill(T(0));
    out.g.fill(T(0));
    const T dx = T(double(d.dx)), dy = T(double(d.dy)), squared = T(double(d.squared));
    const auto value = [](const Q &q) {
        if constexpr (std::is_same_v<T, double>)
            return q.get_d();
        else
            return T(q);
    };
    if (!frame) {
        if (stiff.EA)
            out.F[0][0] = grid * squared * length / value(*stiff.EA);
        return out;
    }
    if (stiff.EI) {
        const T c = grid * length / value(*stiff.EI);
        const T gamma = grid * (dx * W[1] - dy * W[0]) / T(2);
        // α and β as rows over (Fx, Fy, Ma).
        const std::array<T, 3> alpha{T(0), T(0), grid}, beta{grid * dy, -grid * dx, T(0)};
        const T h[2][2] = {{c, c / T(2)}, {c / T(2), c / T(3)}};
        const std::array<T, 3> *rows[2] = {&alpha, &beta};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                for (int a = 0; a < 2; ++a) {
                    for (int b = 0; b < 2; ++b)
                        out.F[i][j] += (*rows[a])[i] * h[a][b] * (*rows[b])[j];
                }
            }
            out.g[i] += alpha[i] * c * gamma / T(3) + beta[i] * c * gamma / T(4);
        }
    }
    if (stiff.EA) {
        const T c = grid * length / (value(*stiff.EA) * squared);
        const T omega = dx * W[0] + dy * W[1];
        const std::array<T, 3> delta{dx, dy, T(0)};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                out.F[i][j] += delta[i] * c * delta[j];
            out.g[i] -= delta[i] * c * omega / T(2);
        }
    }
    return out;
}

// Equilibrium with compatibility, the Lagrange multipliers u being the joints' displacements:
//   F t + Aᵀ u = -g,   A t = -f.
template <class T>
void saddle(const Sketch &sketch, const EquilibriumMatrix &eq,
            const std::vector<Geometry> &geometry, const std::vector<T> &lengths,
            const std::vector<bool> &counted, const std::vector<Flexible> &stiffness, const T &grid,
            const std::vector<std::array<T, 2>> &total, const Loads<T> &f,
            const std::function<void(std::size_t, std::size_t, const T &)> &entry,
            std::vector<T> &rhs)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    const std::size_t unknowns = eq.matrix.columns.size(), width = frame ? 3 : 1;
    rhs.assign(unknowns + eq.matrix.rows, T(0));
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        if (!counted[i])
            continue;
        const Block<T> block = blockOf<T>(frame, geometry[i], lengths[i], stiffness[i], grid,
                                          frame ? total[i] : std::array<T, 2>{T(0), T(0)});
        for (std::size_t a = 0; a < width; ++a) {
            for (std::size_t b = 0; b < width; ++b) {
                if (block.F[a][b] != T(0))
                    entry(width * i + a, width * i + b, block.F[a][b]);
            }
            rhs[width * i + a] = -block.g[a];
        }
    }
    for (std::size_t c = 0; c < unknowns; ++c) {
        for (const auto &[row, value] : eq.matrix.columns[c]) {
            entry(c, unknowns + row, T(double(value)));
            entry(unknowns + row, c, T(double(value)));
        }
    }
    for (const auto &[r, value] : f)
        rhs[unknowns + r] = -value;
}

// Where states of self-stress W do no work (members rigid in some way), the forces are the
// limit of those that equal, finite stiffnesses of the rigid parts give as they grow: of the
// saddle system's solutions, the one in which the rigid parts, given unit stiffness (their
// flexibility G, its load term h), store the least energy: Wᵀ (G t + h) = 0. The states border
// the saddle system, their multipliers y after its unknowns:
//   F t + Aᵀ u + G W y = -g,   A t = -f,   Wᵀ G t = -Wᵀ h,
// nonsingular where the structure has no mechanism (F W = 0, A W = 0 and Wᵀ g = 0, so y = 0).
template <class T>
void border(const Sketch &sketch, const std::vector<Geometry> &geometry,
            const std::vector<T> &lengths, const std::vector<bool> &counted,
            const std::vector<Flexible> &stiffness, const T &grid,
            const std::vector<std::array<T, 2>> &total,
            const std::vector<std::vector<mpz_class>> &idle, std::size_t first,
            const std::function<void(std::size_t, std::size_t, const T &)> &entry,
            std::vector<T> &rhs)
{
    static const Q one(1);
    const bool frame = sketch.kind == StructureKind::Frame;
    const std::size_t width = frame ? 3 : 1;
    rhs.resize(first + idle.size(), T(0));
    const auto value = [](const mpz_class &z) {
        if constexpr (std::is_same_v<T, double>)
            return z.get_d();
        else
            return T(Q(z));
    };
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const Flexible &own = stiffness[i];
        const Flexible rigid{own.EA ? nullptr : &one, frame && !own.EI ? &one : nullptr};
        if (!counted[i] || (!rigid.EA && !rigid.EI))
            continue;
        const Block<T> block = blockOf<T>(frame, geometry[i], lengths[i], rigid, grid,
                                          frame ? total[i] : std::array<T, 2>{T(0), T(0)});
        for (std::size_t k = 0; k < idle.size(); ++k) {
            for (std::size_t a = 0; a < width; ++a) {
                T gw(0);
                for (std::size_t b = 0; b < width; ++b) {
                    if (block.F[a][b] != T(0) && idle[k][width * i + b] != 0)
                        gw += block.F[a][b] * value(idle[k][width * i + b]);
                }
                if (gw != T(0)) {
                    entry(width * i + a, first + k, gw);
                    entry(first + k, width * i + a, gw);
                }
                if (idle[k][width * i + a] != 0)
                    rhs[first + k] -= value(idle[k][width * i + a]) * block.g[a];
            }
        }
    }
}

// A positive definite matrix whose entries all lie near its diagonal, factored within its
// band where that takes at most some tens of millions of multiply-adds (a structure whose
// joints are numbered along it); nothing otherwise, or where a pivot is not positive.
std::optional<BandCholesky> banded(std::size_t n,
                                   const std::vector<Eigen::Triplet<double>> &triplets)
{
    std::size_t band = 0;
    for (const Eigen::Triplet<double> &t : triplets)
        band = std::max(band, std::size_t(std::abs(t.row() - t.col())));
    constexpr double most = 5e7;
    if (double(n) * double(band) * double(band) / 2 > most)
        return std::nullopt;
    BandCholesky out(n, band);
    for (const Eigen::Triplet<double> &t : triplets) {
        if (t.row() >= t.col())
            out.add(std::size_t(t.row()), std::size_t(t.col()), t.value());
    }
    if (!out.factor())
        return std::nullopt;
    return out;
}

// The saddle system in floating point, solved by sparse LU (or QR where a mechanism leaves the
// displacements open), or a positive definite one by Cholesky's factors, within its band or
// sparse; each solution improved against residuals in long double, twice or until a
// correction is too small to matter.
std::vector<double> approximately(std::size_t n,
                                  const std::vector<Eigen::Triplet<double>> &triplets,
                                  const std::vector<double> &rhs, bool positiveDefinite,
                                  bool presumed, Stop stop)
{
    const auto size = Eigen::Index(n);
    const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(rhs.data(), size);
    std::function<Eigen::VectorXd(const Eigen::VectorXd &)> solve;
    const std::optional<BandCholesky> band = positiveDefinite ? banded(n, triplets) : std::nullopt;
    Eigen::SparseMatrix<double> m(size, size);
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> ldlt;
    Eigen::SparseLU<Eigen::SparseMatrix<double>, Eigen::COLAMDOrdering<int>> lu;
    Eigen::SparseQR<Eigen::SparseMatrix<double>, Eigen::COLAMDOrdering<int>> qr;
    if (band) {
        solve = [&](const Eigen::VectorXd &v) -> Eigen::VectorXd {
            Eigen::VectorXd x = v;
            band->solve(x.data());
            return x;
        };
    } else {
        m.setFromTriplets(triplets.begin(), triplets.end());
        m.makeCompressed();
        if (positiveDefinite && (ldlt.compute(m), ldlt.info() == Eigen::Success)) {
            solve = [&](const Eigen::VectorXd &v) -> Eigen::VectorXd { return ldlt.solve(v); };
        } else if (lu.compute(m), lu.info() == Eigen::Success) {
            solve = [&](const Eigen::VectorXd &v) -> Eigen::VectorXd { return lu.solve(v); };
        } else {
            // Singular, so not stable as presumed; else the least-squares route, long and not
            // to be stopped once begun.
            if (presumed)
                throw NotAsPresumed{};
            stopIfAsked(stop);
            qr.compute(m);
            solve = [&](const Eigen::VectorXd &v) -> Eigen::VectorXd { return qr.solve(v); };
        }
    }
    Eigen::VectorXd x = solve(b);
    for (int round = 0; round < 2; ++round) {
        std::vector<long double> r(rhs.begin(), rhs.end());
        for (const Eigen::Triplet<double> &t : triplets)
            r[std::size_t(t.row())] -= (long double)t.value() * x[t.col()];
        Eigen::VectorXd residual(size);
        for (std::size_t i = 0; i < n; ++i)
            residual[Eigen::Index(i)] = double(r[i]);
        const Eigen::VectorXd correction = solve(residual);
        x += correction;
        // Once a correction is below the thirteenth significant digit, the next would not
        // change the twelve that are shown.
        if (correction.lpNorm<Eigen::Infinity>() <= 1e-13 * x.lpNorm<Eigen::Infinity>())
            break;
    }
    return {x.data(), x.data() + n};
}

// Whether every member deforms under each of its forces: it has every stiffness it can have
// (α, β and d · F are independent forms of a frame member's forces), so that its flexibility
// block is positive definite.
bool everyMemberDeforms(const Sketch &sketch, const std::vector<Flexible> &stiffness)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    return std::all_of(stiffness.begin(), stiffness.end(),
                       [&](const Flexible &m) { return m.EA && (!frame || m.EI); });
}

// Where the structure has mechanisms that the load leaves still, freedoms to hold so that the
// displacements are unique and the forces as they were: a freedom no unknown enters (of a
// joint of no member and no support) is a mechanism of its own; else the rows outside a maximal
// independent set of the equilibrium rows (the pivot rows of an elimination modulo a prime,
// as many as the exact rank), each mechanism moving one of them. The stray freedoms alone past
// the elimination's budget, where the prime lowered the rank, and where the analysis is not yet
// known (the forces found while it is, the structure presumed stable).
std::vector<bool> rowsToHold(const EquilibriumMatrix &eq, const Analysis &analysis, Stop stop)
{
    std::vector<bool> held(eq.matrix.rows, true);
    for (std::size_t c = 0; c < eq.matrix.columns.size(); ++c) {
        for (const auto &[row, value] : eq.matrix.columns[c])
            held[row] = false;
    }
    if (std::int64_t(std::count(held.begin(), held.end(), true)) >= analysis.mechanisms)
        return held;
    const std::vector<bool> stray = held;
    FactorsModulo record;
    record.p = randomPrime();
    try {
        if (std::int64_t(rankAt(eq.matrix, record.p, stop, &record)) != analysis.rank)
            return stray;
    } catch (const TooLarge &) {
        return stray;
    }
    held.assign(eq.matrix.rows, true);
    for (const FactorsModulo::Pivot &pivot : record.pivots)
        held[pivot.row] = false;
    return held;
}

// Where every member deforms under each of its forces (its flexibility block F positive
// definite), its forces come from the joints' displacements u: with K = A_m F⁻¹ A_mᵀ,
//   K u - A_s t_s = f - A_m F⁻¹ g,   A_sᵀ u = 0 (the supports hold),
// a system of the joints' size and sparser than the saddle one; then t_m = -F⁻¹ (g + A_mᵀ u),
// and each support's reaction from its joint's balance. Nothing where some member is rigid in
// some way.
std::optional<std::vector<double>>
byDisplacements(const Sketch &sketch, const EquilibriumMatrix &eq,
                const std::vector<Geometry> &geometry, const std::vector<double> &lengths,
                const std::vector<Flexible> &stiffness, double grid,
                const std::vector<std::array<double, 2>> &total, const std::vector<double> &f,
                const std::vector<bool> &still, bool presumed, Stop stop)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    const std::size_t width = frame ? 3 : 1, members = sketch.members.size(), rows = eq.matrix.rows,
                      supports = eq.matrix.columns.size() - width * members;
    // A block is positive definite exactly when the member has every stiffness it can have
    // (α, β and d · F are independent forms of its forces); the floating-point Cholesky would
    // take a rigid part's zero for a small positive pivot.
    if (!std::all_of(stiffness.begin(), stiffness.end(),
                     [&](const Flexible &m) { return m.EA && (!frame || m.EI); }))
        return std::nullopt;
    // Blocks of three (a truss's one padded with ones), fixed in size: a truss has many.
    std::vector<Eigen::Matrix3d> inverses(members);
    std::vector<Eigen::Vector3d> linear(members);
    for (std::size_t i = 0; i < members; ++i) {
        const Block<double> block =
            blockOf<double>(frame, geometry[i], lengths[i], stiffness[i], grid,
                            frame ? total[i] : std::array<double, 2>{});
        Eigen::Matrix3d F = Eigen::Matrix3d::Identity();
        linear[i].setZero();
        for (std::size_t a = 0; a < width; ++a) {
            for (std::size_t b = 0; b < width; ++b)
                F(Eigen::Index(a), Eigen::Index(b)) = block.F[a][b];
            linear[i][Eigen::Index(a)] = block.g[a];
        }
        // A truss's block is one number.
        inverses[i] = frame ? Eigen::Matrix3d(F.llt().solve(Eigen::Matrix3d::Identity()))
                            : Eigen::Matrix3d(Eigen::Vector3d(1 / F(0, 0), 1, 1).asDiagonal());
    }
    // What the loads and the members' own loads leave for the displacements: f - A_m F⁻¹ g.
    std::vector<double> load(f.begin(), f.end());
    for (std::size_t i = 0; i < members; ++i) {
        const Eigen::Vector3d h = inverses[i] * linear[i];
        for (std::size_t a = 0; a < width; ++a) {
            for (const auto &[r, v] : eq.matrix.columns[width * i + a])
                load[r] -= double(v) * h[Eigen::Index(a)];
        }
    }
    // Supports that hold whole freedoms (pins, fixed supports, rollers square to an axis) take
    // them out, and what is left of K is positive definite; others border K with their rows.
    bool square = true;
    for (std::size_t c = width * members; c < eq.matrix.columns.size(); ++c)
        square = square && eq.matrix.columns[c].size() == 1;
    constexpr std::size_t held = std::size_t(-1);
    std::vector<std::size_t> place(rows);
    std::iota(place.begin(), place.end(), 0);
    if (square) {
        for (std::size_t s = 0; s < supports; ++s)
            place[eq.matrix.columns[width * members + s].front().first] = held;
    }
    // The freedoms held still where mechanisms are: the load was found not to move them.
    for (std::size_t r = 0; r < rows; ++r) {
        if (still[r])
            place[r] = held;
    }
    std::size_t size = 0;
    for (std::size_t &at : place) {
        if (at != held)
            at = size++;
    }
    std::vector<Eigen::Triplet<double>> triplets;
    triplets.reserve(members * width * width * 16);
    std::vector<double> rhs(size + (square ? 0 : supports), 0);
    for (std::size_t r = 0; r < rows; ++r) {
        if (place[r] != held)
            rhs[place[r]] = load[r];
    }
    for (std::size_t i = 0; i < members; ++i) {
        for (std::size_t a = 0; a < width; ++a) {
            for (const auto &[r1, v1] : eq.matrix.columns[width * i + a]) {
                if (place[r1] == held)
                    continue;
                for (std::size_t b = 0; b < width; ++b) {
                    const double k = inverses[i](Eigen::Index(a), Eigen::Index(b));
                    for (const auto &[r2, v2] : eq.matrix.columns[width * i + b]) {
                        if (place[r2] != held)
                            triplets.emplace_back(Eigen::Index(place[r1]), Eigen::Index(place[r2]),
                                                  double(v1) * k * double(v2));
                    }
                }
            }
        }
    }
    if (!square) {
        for (std::size_t s = 0; s < supports; ++s) {
            for (const auto &[r, v] : eq.matrix.columns[width * members + s]) {
                // A support's freedom held: its reaction is left to the saddle system.
                if (place[r] == held)
                    return std::nullopt;
                triplets.emplace_back(Eigen::Index(place[r]), Eigen::Index(size + s), -double(v));
                triplets.emplace_back(Eigen::Index(size + s), Eigen::Index(place[r]), -double(v));
            }
        }
    }
    const std::vector<double> x = approximately(rhs.size(), triplets, rhs, square, presumed, stop);
    const auto displacement = [&](std::size_t r) { return place[r] == held ? 0.0 : x[place[r]]; };
    std::vector<double> t(eq.matrix.columns.size());
    std::vector<double> balance(f.begin(), f.end()); // f + A_m t_m, for the held freedoms
    for (std::size_t i = 0; i < members; ++i) {
        Eigen::Vector3d strain = linear[i];
        for (std::size_t a = 0; a < width; ++a) {
            for (const auto &[r, v] : eq.matrix.columns[width * i + a])
                strain[Eigen::Index(a)] += double(v) * displacement(r);
        }
        const Eigen::Vector3d forces = -(inverses[i] * strain);
        for (std::size_t a = 0; a < width; ++a) {
            t[width * i + a] = forces[Eigen::Index(a)];
            for (const auto &[r, v] : eq.matrix.columns[width * i + a])
                balance[r] += double(v) * forces[Eigen::Index(a)];
        }
    }
    for (std::size_t s = 0; s < supports; ++s) {
        const auto &column = eq.matrix.columns[width * members + s];
        t[width * members + s] =
            square ? -balance[column.front().first] / double(column.front().second) : x[size + s];
    }
    return t;
}

// An exact unknown in two words, n / d in lowest terms, d positive: a large truss's unknowns
// mostly are.
struct Small {
    std::int64_t n = 0, d = 1;
};

// The results from the unknowns t (exact or not; a truss's exact ones may be Small).
template <class T> class Results {
public:
    Results(const Sketch &sketch, const std::vector<Geometry> &geometry, const T &grid,
            const std::vector<std::array<T, 2>> &total, Roots &roots)
        : sketch_(sketch), geometry_(geometry), grid_(grid), total_(total), roots_(roots)
    {
    }

    template <class U> void into(const std::vector<U> &t, Statics &out)
    {
        const bool frame = sketch_.kind == StructureKind::Frame;
        std::size_t column = frame ? 3 * sketch_.members.size() : sketch_.members.size();
        out.reactions.reserve(sketch_.supports.size());
        out.forces.reserve(sketch_.members.size());
        for (std::size_t i = 0; i < sketch_.supports.size(); ++i) {
            const Support &s = sketch_.supports[i];
            Reaction r{i, s.joint, {}, {}, std::nullopt};
            if (s.type == SupportType::Roller) {
                r.x = product(t[column], s.normalX);
                r.y = product(t[column], s.normalY);
                ++column;
            } else {
                r.x = product(t[column++], 1);
                r.y = product(t[column++], 1);
                if constexpr (std::is_same_v<U, T>) {
                    if (s.type == SupportType::Fixed)
                        r.m = amount(t[column++] * grid_);
                }
            }
            out.reactions.push_back(std::move(r));
        }
        for (std::size_t i = 0; i < sketch_.members.size(); ++i) {
            if constexpr (std::is_same_v<U, T>) {
                if (frame) {
                    out.forces.push_back(frameMember(i, t));
                    continue;
                }
            }
            bar(i, t[i], out.forces.emplace_back());
        }
    }

private:
    // r × the member's length in grid steps.
    template <class U> Amount timesLength(std::size_t member, const U &r)
    {
        const Geometry &d = geometry_[member];
        if constexpr (std::is_same_v<T, Q> || std::is_same_v<T, Surd>) {
            const auto [k, n] = roots_.of(d.squared);
            return product(r, k, n);
        } else {
            return amount(T(r * rootOf<T>(d.squared)));
        }
    }

    // r × factor (× √root), exact in two words where they hold it.
    Amount product(const T &r, std::int64_t factor, std::int64_t root = 1)
    {
        if constexpr (std::is_same_v<T, Q>) {
            const mpz_class &n = r.get_num(), &d = r.get_den();
            long times = 0;
            if (n.fits_slong_p() && d.fits_slong_p() &&
                !__builtin_mul_overflow(n.get_si(), long(factor), &times)) {
                // n / d in lowest terms: what divides n × factor and d divides factor.
                const long denominator = d.get_si(),
                           g = denominator == 1 ? 1 : std::gcd(long(factor), denominator);
                return Amount::exactly(times / g, denominator / g, root);
            }
            scratch_ = r * long(factor);
            return Amount::exactly(scratch_, root);
        } else if constexpr (std::is_same_v<T, Surd>) {
            return amount(r * Surd::root(Q(factor), root));
        } else {
            // Across a roller's normal, a reaction is zero whatever the solution's rounding.
            if (factor == 0)
                return Amount::exactly(0, 1, 1);
            return amount(T(r * T(double(factor)) * rootOf<T>(root)));
        }
    }

    Amount product(const Small &r, std::int64_t factor, std::int64_t root = 1)
    {
        long times = 0;
        if (!__builtin_mul_overflow(long(r.n), long(factor), &times)) {
            const long g = r.d == 1 ? 1 : std::gcd(long(factor), long(r.d));
            return Amount::exactly(times / g, r.d / g, root);
        }
        scratch_ = mpq_class(long(r.n), (unsigned long)r.d);
        scratch_ *= long(factor);
        return Amount::exactly(scratch_, root);
    }

    // -a, where a = r × factor: from a's two words where they hold it.
    template <class U> Amount opposite(const Amount &a, const U &r, std::int64_t factor)
    {
        if (const auto f = a.fraction(); f && f->first != std::numeric_limits<std::int64_t>::min())
            return Amount::exactly(-f->first, f->second, a.root());
        return product(r, factor);
    }

    // Filled in place: a truss of many bars makes many amounts.
    template <class U> void bar(std::size_t i, const U &q, MemberForces &m)
    {
        const Geometry &d = geometry_[i];
        m.member = i;
        m.xb = product(q, d.dx);
        m.yb = product(q, d.dy);
        m.xa = opposite(m.xb, q, -d.dx);
        m.ya = opposite(m.yb, q, -d.dy);
        m.axial = timesLength(i, q);
    }

    MemberForces frameMember(std::size_t i, const std::vector<T> &t)
    {
        const Geometry &d = geometry_[i];
        const T dx = T(double(d.dx)), dy = T(double(d.dy)), squared = T(double(d.squared));
        const T &fx = t[3 * i], &fy = t[3 * i + 1], &ma = t[3 * i + 2];
        const std::array<T, 2> &W = total_[i];
        const T alpha = grid_ * ma, beta = grid_ * (dy * fx - dx * fy),
                gamma = grid_ * (dx * W[1] - dy * W[0]) / T(2);
        MemberForces m;
        m.member = i;
        m.xa = amount(T(-fx));
        m.ya = amount(T(-fy));
        m.xb = amount(T(fx - W[0]));
        m.yb = amount(T(fy - W[1]));
        m.ma = amount(T(-alpha));
        m.mb = amount(T(alpha + beta + gamma));
        // N = d · (F - τ W) / L and V = -d × (F - τ W) / L: rationals over L², times L.
        m.axial = timesLength(i, T((dx * fx + dy * fy) / squared));
        const T crossA = dx * fy - dy * fx, crossB = dx * (fy - W[1]) - dy * (fx - W[0]);
        m.shear = std::array<Amount, 2>{timesLength(i, T(-crossA / squared)),
                                        timesLength(i, T(-crossB / squared))};
        m.moment = std::array<Amount, 2>{amount(alpha), amount(T(alpha + beta + gamma))};
        if (gamma != T(0)) {
            // The largest |M| of the ends and of the vertex τ* = -β / 2γ where it lies inside.
            T best = alpha, at = T(0);
            const T atB = alpha + beta + gamma;
            if (abs(atB) > abs(best)) {
                best = atB;
                at = T(1);
            }
            const T vertex = -beta / (T(2) * gamma);
            if (vertex > T(0) && vertex < T(1)) {
                const T peak = alpha - beta * beta / (T(4) * gamma);
                if (abs(peak) > abs(best)) {
                    best = peak;
                    at = vertex;
                }
            }
            m.maxMoment = MemberForces::Peak{amount(best), timesLength(i, T(at * grid_))};
        }
        return m;
    }

    static T abs(const T &v) { return v < T(0) ? T(-v) : v; }

    const Sketch &sketch_;
    const std::vector<Geometry> &geometry_;
    T grid_;
    const std::vector<std::array<T, 2>> &total_;
    Roots &roots_;
    Q scratch_; // one rational reused for each amount
};

Q dot(const std::vector<mpz_class> &u, const Loads<Q> &f)
{
    Q sum = 0;
    for (const auto &[i, value] : f) {
        if (u[i] != 0)
            sum += u[i] * value;
    }
    return sum;
}

// Rows that make a state of self-stress do complementary work: a flexible member's force over
// length (truss), or its end moment and d × F (EI) and d · F (EA) in a frame. A state of A
// that these rows leave nonzero does none.
SparseColumns withWorkRows(const Sketch &sketch, const EquilibriumMatrix &eq,
                           const std::vector<Geometry> &geometry,
                           const std::vector<Flexible> &stiffness)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    std::size_t rows = eq.matrix.rows;
    std::vector<std::pair<std::size_t, SparseColumns::Entry>> added; // column, (row, value)
    const auto row = [&](std::initializer_list<std::pair<std::size_t, std::int64_t>> entries) {
        const auto r = std::uint32_t(rows++);
        for (auto [c, v] : entries) {
            if (v != 0)
                added.emplace_back(c, SparseColumns::Entry(r, v));
        }
    };
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const Geometry &d = geometry[i];
        if (!frame) {
            if (stiffness[i].EA)
                row({{i, 1}});
            continue;
        }
        if (stiffness[i].EI) {
            row({{3 * i + 2, 1}});
            row({{3 * i, d.dy}, {3 * i + 1, -d.dx}});
        }
        if (stiffness[i].EA)
            row({{3 * i, d.dx}, {3 * i + 1, d.dy}});
    }
    // Each column's own entries, then those of the rows added, in their order.
    const std::size_t columns = eq.matrix.columns.size();
    std::vector<std::size_t> lengths(columns);
    for (std::size_t c = 0; c < columns; ++c)
        lengths[c] = eq.matrix.columns[c].size();
    for (const auto &entry : added)
        ++lengths[entry.first];
    SparseColumns out{rows, EntryLists::ofLengths(lengths)};
    for (std::size_t c = 0; c < columns; ++c) {
        const std::span<const SparseColumns::Entry> own = eq.matrix.columns[c];
        std::copy(own.begin(), own.end(), out.columns[c].begin());
        lengths[c] = own.size(); // where the column's added entries go
    }
    for (const auto &[c, entry] : added)
        out.columns[c][lengths[c]++] = entry;
    return out;
}

} // namespace

namespace {

// The forces; where they are found exactly, the rank modulo a prime of the system that gave
// them goes to *exactRank.
// The bars a truss's joint balance alone proves unloaded, made exact zeros: at a joint of no
// load and no support, a bar alone, two bars not in line, or a third beside two in line carry
// nothing, whatever the stiffnesses; again with those bars set aside, until none is left.
void zeroByJoints(const Sketch &sketch, const std::vector<Geometry> &geometry, Statics &out)
{
    std::vector<bool> free(sketch.joints.size(), true), zero(sketch.members.size());
    for (const Support &s : sketch.supports)
        free[s.joint] = false;
    for (const Load &load : sketch.loads) {
        for (const std::optional<Number> *part : {&load.x, &load.y, &load.m}) {
            if (*part && valueOf(**part) != 0)
                free[load.joint] = false;
        }
    }
    std::vector<std::vector<std::size_t>> meeting(sketch.joints.size());
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        meeting[sketch.members[i].a].push_back(i);
        meeting[sketch.members[i].b].push_back(i);
    }
    const auto inLine = [&](std::size_t i, std::size_t k) {
        return geometry[i].dx * geometry[k].dy == geometry[i].dy * geometry[k].dx;
    };
    for (bool found = true; found;) {
        found = false;
        for (std::size_t joint = 0; joint < meeting.size(); ++joint) {
            if (!free[joint])
                continue;
            std::vector<std::size_t> bars;
            for (std::size_t i : meeting[joint]) {
                if (!zero[i])
                    bars.push_back(i);
            }
            std::vector<std::size_t> unloaded;
            if (bars.size() == 1 || (bars.size() == 2 && !inLine(bars[0], bars[1]))) {
                unloaded = bars;
            } else if (bars.size() == 3) {
                for (std::size_t odd = 0; odd < 3; ++odd) {
                    const std::size_t a = bars[(odd + 1) % 3], b = bars[(odd + 2) % 3];
                    if (inLine(a, b) && !inLine(a, bars[odd]))
                        unloaded = {bars[odd]};
                }
            }
            for (std::size_t i : unloaded) {
                zero[i] = found = true;
            }
        }
    }
    const Amount none = Amount::exactly(0, 1, 1);
    for (MemberForces &m : out.forces) {
        if (zero[m.member])
            m.xa = m.ya = m.xb = m.yb = m.axial = none;
    }
}

// Whether every number of the solution is exact.
bool everyAmountExact(const Statics &statics)
{
    const auto exact = [](const Amount &a) { return a.exact(); };
    for (const Reaction &r : statics.reactions) {
        if (!exact(r.x) || !exact(r.y) || (r.m && !exact(*r.m)))
            return false;
    }
    for (const MemberForces &m : statics.forces) {
        for (const Amount *a : {&m.xa, &m.ya, &m.xb, &m.yb, &m.axial}) {
            if (!exact(*a))
                return false;
        }
        for (const Apart<Amount> *a : {&m.ma, &m.mb}) {
            if (*a && !exact(**a))
                return false;
        }
        for (const Apart<std::array<Amount, 2>> *pair : {&m.shear, &m.moment}) {
            if (*pair && (!exact((**pair)[0]) || !exact((**pair)[1])))
                return false;
        }
        if (m.maxMoment && (!exact(m.maxMoment->value) || !exact(m.maxMoment->at)))
            return false;
    }
    return true;
}

// The saddle system (bordered as the rigid limit asks) over sums of the lengths' square roots,
// solved exactly as rational equations in the parts: each unknown x = Σ x_f √f over the
// square-free products f of the lengths' roots (a basis of the field they make), each
// coefficient v = Σ v_e √e, and √e √f = g √h:
//   Σ (v x)_h √h = r  ⇔  for every h, Σ v_e g x_f = r_h.
// Nothing where the roots make a field of more than eight parts, or the fractions are too
// long.
inline constexpr std::size_t mostFieldParts = 8;
std::optional<std::vector<Surd>>
inRootsField(const Sketch &sketch, const EquilibriumMatrix &eq,
             const std::vector<Geometry> &geometry, Roots &roots, const std::vector<bool> &counted,
             const std::vector<Flexible> &stiffness, const Q &grid, const Loading &loading,
             const std::vector<std::array<Surd, 2>> &total,
             const std::vector<std::vector<mpz_class>> &idle, Stop stop)
{
    std::vector<std::int64_t> basis{1};
    std::vector<Surd> lengths(sketch.members.size());
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const auto [k, n] = roots.of(geometry[i].squared);
        if (!counted[i])
            continue;
        lengths[i] = Surd::root(Q(k), n);
        if (std::find(basis.begin(), basis.end(), n) != basis.end())
            continue;
        const std::size_t before = basis.size();
        for (std::size_t j = 0; j < before && basis.size() <= mostFieldParts; ++j)
            basis.push_back(Surd::product(basis[j], n).second);
        if (basis.size() > mostFieldParts)
            return std::nullopt;
    }
    std::sort(basis.begin(), basis.end());
    const auto part = [&](std::int64_t d) {
        return std::size_t(std::lower_bound(basis.begin(), basis.end(), d) - basis.begin());
    };
    const std::size_t unknowns = eq.matrix.columns.size(),
                      n = unknowns + eq.matrix.rows + idle.size(), parts = basis.size();
    RationalRows rows;
    rows.unknowns = parts * n;
    rows.rows.resize(parts * n);
    const auto add = [&](std::size_t r, std::size_t c, const Surd &v) {
        for (const auto &[e, value] : v.terms()) {
            for (std::size_t f = 0; f < parts; ++f) {
                const auto [g, h] = Surd::product(e, basis[f]);
                rows.rows[part(h) * n + r].emplace_back(std::uint32_t(f * n + c), value * g);
            }
        }
    };
    Loads<Surd> f;
    for (const auto &[r, value] : loading.f)
        f.emplace_back(r, Surd(value));
    std::vector<Surd> rhs;
    saddle<Surd>(sketch, eq, geometry, lengths, counted, stiffness, Surd(grid), total, f, add, rhs);
    border<Surd>(sketch, geometry, lengths, counted, stiffness, Surd(grid), total, idle,
                 unknowns + eq.matrix.rows, add, rhs);
    rows.rhs.assign(parts * n, Q(0));
    for (std::size_t r = 0; r < n; ++r) {
        for (const auto &[e, value] : rhs[r].terms())
            rows.rhs[part(e) * n + r] = value;
    }
    for (auto &row : rows.rows) {
        std::sort(row.begin(), row.end(),
                  [](const auto &x, const auto &y) { return x.first < y.first; });
        // One coefficient a column: the saddle and its border give each entry once, but two
        // parts of one may meet.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (kept > 0 && row[kept - 1].first == row[i].first)
                row[kept - 1].second += row[i].second;
            else
                row[kept++] = std::move(row[i]);
        }
        row.resize(kept);
    }
    mpz_class scale = 1;
    const std::optional<IntegerSystem> system = integral(rows, scale);
    if (!system)
        return std::nullopt;
    std::optional<RationalSolution> solved;
    try {
        solved = solveRational(*system, stop);
    } catch (const FractionsTooLong &) {
        return std::nullopt;
    }
    if (!solved->consistent)
        return std::nullopt;
    std::vector<Q> x = std::move(*solved).fractions();
    std::vector<Surd> out(unknowns);
    for (std::size_t c = 0; c < unknowns; ++c) {
        for (std::size_t p = 0; p < parts; ++p)
            out[c] += Surd::root(x[p * n + c] / scale, basis[p]);
    }
    return out;
}

// The saddle system (bordered, its held freedoms' equations left out) over intervals that
// hold the lengths, loads and stiffnesses exactly, solved with each unknown's error proven:
// the first unknowns, the members' and supports'. Nothing where the system is too large for
// the proof or the proof fails.
std::optional<std::vector<Interval>> enclosedForces(
    const Sketch &sketch, const EquilibriumMatrix &eq, const std::vector<Geometry> &geometry,
    const std::vector<bool> &counted, const std::vector<Flexible> &stiffness, const Interval &grid,
    const std::vector<std::array<Interval, 2>> &total, const Loads<Q> &f,
    const std::vector<std::vector<mpz_class>> &idle, const std::vector<bool> &still, Stop stop)
{
    const std::size_t unknowns = eq.matrix.columns.size();
    std::vector<std::size_t> place(unknowns + eq.matrix.rows + idle.size());
    std::size_t size = 0;
    for (std::size_t i = 0; i < place.size(); ++i) {
        const bool kept = i < unknowns || i >= unknowns + eq.matrix.rows || !still[i - unknowns];
        place[i] = kept ? size++ : place.size();
    }
    if (size > enclosedMost)
        return std::nullopt;
    std::vector<Interval> lengths(sketch.members.size());
    for (std::size_t i = 0; i < lengths.size(); ++i)
        lengths[i] = rootOf<Interval>(geometry[i].squared);
    Loads<Interval> loads;
    for (const auto &[r, value] : f)
        loads.emplace_back(r, Interval(value));
    std::vector<IntervalEntry> entries;
    std::vector<Interval> rhs, kept(size);
    const auto add = [&](std::size_t r, std::size_t c, const Interval &v) {
        if (place[r] < size && place[c] < size)
            entries.push_back({place[r], place[c], v});
    };
    saddle<Interval>(sketch, eq, geometry, lengths, counted, stiffness, grid, total, loads, add,
                     rhs);
    border<Interval>(sketch, geometry, lengths, counted, stiffness, grid, total, idle,
                     unknowns + eq.matrix.rows, add, rhs);
    for (std::size_t i = 0; i < place.size(); ++i) {
        if (place[i] < size)
            kept[place[i]] = rhs[i];
    }
    std::optional<std::vector<Interval>> x = enclosedSolution(size, entries, kept, stop);
    if (x)
        x->resize(unknowns);
    return x;
}

// A truss whose every bar deforms, on supports that hold whole freedoms, by its joints'
// displacements over intervals (K u = f, K = A k Aᵀ with k = EA / (grid L³) of each bar), with
// each displacement's error proven; then each bar's q = -k Aᵀ u and each support's reaction
// from its joint's balance, in interval arithmetic: the unknowns of the saddle system. Nothing
// where a support holds a freedom aslant, or the proof fails.
std::optional<std::vector<Interval>> enclosedTrussForces(const Sketch &sketch,
                                                         const EquilibriumMatrix &eq,
                                                         const std::vector<Geometry> &geometry,
                                                         const std::vector<Flexible> &stiffness,
                                                         const Interval &grid, const Loads<Q> &f,
                                                         const std::vector<bool> &still, Stop stop)
{
    const std::size_t members = sketch.members.size(), rows = eq.matrix.rows,
                      unknowns = eq.matrix.columns.size();
    constexpr std::size_t held = std::size_t(-1);
    std::vector<std::size_t> place(rows);
    for (std::size_t r = 0; r < rows; ++r)
        place[r] = still[r] ? held : r;
    for (std::size_t c = members; c < unknowns; ++c) {
        if (eq.matrix.columns[c].size() != 1)
            return std::nullopt;
        place[eq.matrix.columns[c].front().first] = held;
    }
    std::size_t size = 0;
    for (std::size_t &at : place) {
        if (at != held)
            at = size++;
    }
    std::vector<Interval> k(members);
    std::vector<IntervalEntry> entries;
    for (std::size_t i = 0; i < members; ++i) {
        const Geometry &d = geometry[i];
        k[i] = Interval(*stiffness[i].EA) /
               (grid * Interval((long double)d.squared) * rootOf<Interval>(d.squared));
        for (const auto &[r1, v1] : eq.matrix.columns[i]) {
            for (const auto &[r2, v2] : eq.matrix.columns[i]) {
                if (place[r1] != held && place[r2] != held)
                    entries.push_back(
                        {place[r1], place[r2], k[i] * Interval((long double)v1 * (long double)v2)});
            }
        }
    }
    std::vector<Interval> rhs(size, Interval(0)), balance(rows, Interval(0));
    for (const auto &[r, value] : f) {
        balance[r] = Interval(value);
        if (place[r] != held)
            rhs[place[r]] = balance[r];
    }
    const std::optional<std::vector<Interval>> u =
        enclosedPositiveSolution(size, entries, rhs, stop);
    if (!u)
        return std::nullopt;
    std::vector<Interval> t(unknowns);
    for (std::size_t i = 0; i < members; ++i) {
        Interval strain(0);
        for (const auto &[r, v] : eq.matrix.columns[i]) {
            if (place[r] != held)
                strain += Interval((long double)v) * (*u)[place[r]];
        }
        t[i] = -(k[i] * strain);
        for (const auto &[r, v] : eq.matrix.columns[i])
            balance[r] += Interval((long double)v) * t[i];
    }
    for (std::size_t c = members; c < unknowns; ++c) {
        const auto &[r, v] = eq.matrix.columns[c].front();
        t[c] = -balance[r] / Interval((long double)v);
    }
    return t;
}

Statics forcesOf(const Sketch &sketch, const EquilibriumMatrix &eq, const Analysis &analysis,
                 Stop stop, std::size_t *exactRank)
{
    const Q grid = gridOf(sketch);
    std::vector<Geometry> geometry;
    for (const Member &m : sketch.members) {
        const std::int64_t dx = sketch.joints[m.b].x - sketch.joints[m.a].x,
                           dy = sketch.joints[m.b].y - sketch.joints[m.a].y;
        geometry.push_back({dx, dy, dx * dx + dy * dy});
    }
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
        if (!t && sketch.kind == StructureKind::Truss && held && everyMember &&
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
    if (held && everyMember)
        t = byDisplacements(sketch, eq, geometry, lengthsD, stiffness, grid.get_d(), total, f,
                            still, analysis.presumed, stop);
    if (!t) {
        // A freedom held keeps its equation out, its balance following from the others'.
        std::vector<std::size_t> place(unknowns + eq.matrix.rows + idle.size());
        std::size_t size = 0;
        for (std::size_t i = 0; i < place.size(); ++i) {
            const bool kept =
                i < unknowns || i >= unknowns + eq.matrix.rows || !still[i - unknowns];
            place[i] = kept ? size++ : place.size();
        }
        std::vector<Eigen::Triplet<double>> triplets;
        std::vector<double> rhs, kept(size);
        const auto add = [&](std::size_t r, std::size_t c, const double &v) {
            if (place[r] < size && place[c] < size)
                triplets.emplace_back(Eigen::Index(place[r]), Eigen::Index(place[c]), v);
        };
        saddle<double>(sketch, eq, geometry, lengthsD, counted, stiffness, grid.get_d(), total,
                       loads, add, rhs);
        border<double>(sketch, geometry, lengthsD, counted, stiffness, grid.get_d(), total, idle,
                       unknowns + eq.matrix.rows, add, rhs);
        for (std::size_t i = 0; i < place.size(); ++i) {
            if (place[i] < size)
                kept[place[i]] = rhs[i];
        }
        const std::vector<double> x =
            approximately(size, triplets, kept, false, analysis.presumed, stop);
        t.emplace(x.begin(), x.begin() + std::ptrdiff_t(unknowns));
    }
    Results<double>(sketch, geometry, grid.get_d(), total, roots).into(*t, out);
    if (sketch.kind == StructureKind::Truss)
        zeroByJoints(sketch, geometry, out);
    return out;
}

} // namespace

Statics staticsOf(const Sketch &sketch, const Analysis &analysis, Stop stop)
{
    return staticsOf(sketch, equilibriumMatrixOf(sketch), analysis, stop);
}

Statics staticsOf(const Sketch &sketch, const EquilibriumMatrix &eq, const Analysis &analysis,
                  Stop stop)
{
    return forcesOf(sketch, eq, analysis, stop, nullptr);
}

std::optional<std::pair<Analysis, Statics>>
determinateStatics(const Sketch &sketch, const EquilibriumMatrix &eq, Stop stop)
{
    const std::optional<Analysis> presumed = presumedStable(sketch, eq);
    if (!presumed || presumed->selfStress != 0 || !hasLoads(sketch))
        return std::nullopt;
    std::size_t rank = 0;
    try {
        Statics statics = forcesOf(sketch, eq, *presumed, stop, &rank);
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
