// SPDX-License-Identifier: GPL-3.0-or-later
#include "student_number.h"

#include "statics.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace frames {
namespace {

// The text in ASCII: other digits as their ASCII ones, the Persian decimal separator as a
// point, the minus sign as a hyphen-minus, the root sign as 'r'; nothing where another
// character stands in it.
std::optional<std::string> inAscii(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // ASCII bytes pass unfiltered, so a typed 'r' reads as the root sign, and stray letters
        // are refused later, by the parsers.
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        const auto at = [&](std::size_t k) { return static_cast<unsigned char>(rest[k]); };
        // The size is tested first because at() does not check its index. The second byte carries
        // the digit: DB B5 gives '0' + 0xB5 - 0xB0, that is '5'.
        if (rest.size() >= 2 && at(0) == 0xDB && at(1) >= 0xB0 && at(1) <= 0xB9) {
            out += char('0' + at(1) - 0xB0); // ۰ … ۹
            i += 2;
        } else if (rest.size() >= 2 && at(0) == 0xD9 && at(1) >= 0xA0 && at(1) <= 0xA9) {
            out += char('0' + at(1) - 0xA0); // ٠ … ٩
            i += 2;
        } else if (rest.starts_with("\u066B")) {
            out += '.';
            i += 2;
        } else if (rest.starts_with("\u2212")) {
            out += '-';
            i += 3;
        } else if (rest.starts_with("\u221A")) {
            out += 'r';
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// A run of digits at the front of text, taken off it.
std::string_view digitsOff(std::string_view &text)
{
    std::size_t n = 0;
    while (n < text.size() && digit(text[n]))
        ++n;
    // The run is taken before the prefix goes; it stays valid, since remove_prefix moves only the
    // start of the view and leaves the characters alone.
    const std::string_view run = text.substr(0, n);
    text.remove_prefix(n);
    return run;
}

// Most answers' digits fit a word, and are read without a string on the way.
mpz_class integerOf(std::string_view digits)
{
    unsigned long n = 0;
    // Eighteen digits stay below 10^18 and fit 64 bits; where unsigned long is narrower,
    // from_chars reports the overflow and the string route takes over. Callers pass at least one
    // digit.
    if (digits.size() <= 18 &&
        std::from_chars(digits.data(), digits.data() + digits.size(), n).ec == std::errc())
        return mpz_class(n);
    // Base 10 is stated because GMP's default would read a leading 0 as octal.
    return mpz_class(std::string(digits), 10);
}

mpz_class tenTo(unsigned long k)
{
    mpz_class out;
    mpz_ui_pow_ui(out.get_mpz_t(), 10, k);
    return out;
}

std::optional<StudentNumber> decimal(std::string_view text, bool negative)
{
    // Each part is taken off the front of text in turn, so whatever is left after the exponent
    // makes the text no number.
    const std::string_view whole = digitsOff(text);
    if (whole.empty())
        return std::nullopt;
    std::string_view fraction;
    if (text.starts_with('.')) {
        text.remove_prefix(1);
        fraction = digitsOff(text);
        if (fraction.empty())
            return std::nullopt;
    }
    long exponent = 0;
    if (text.starts_with('e') || text.starts_with('E')) {
        text.remove_prefix(1);
        const bool down = text.starts_with('-');
        if (down || text.starts_with('+'))
            text.remove_prefix(1);
        const std::string_view power = digitsOff(text);
        // Four digits at most keep strtol from overflowing; the limit below then bounds the power
        // of ten to be built.
        if (power.empty() || power.size() > 4)
            return std::nullopt;
        exponent = std::strtol(std::string(power).c_str(), nullptr, 10);
        if (exponent > 1000)
            return std::nullopt;
        exponent = down ? -exponent : exponent;
    }
    if (!text.empty())
        return std::nullopt;
    // Zeros in front do not count: "012.50" has 3 - 1 + 2 = 4 significant digits, and "0.050" has
    // 3 - 1 = 2. For a plain zero the search finds nothing, and std::min turns npos into the
    // fraction's length, giving 0.
    std::size_t first = whole.find_first_not_of('0');
    const std::size_t significant =
        first != std::string_view::npos
            ? whole.size() - first + fraction.size()
            : fraction.size() - std::min(fraction.size(), fraction.find_first_not_of('0'));
    // One unit of the last digit: 10^(exponent - digits after the point).
    const long places = long(fraction.size()) - exponent;
    StudentNumber out;
    out.decimal = StudentNumber::Decimal{int(significant), places};
    // Whole and fraction are joined into one integer, then scaled by the unit: "1.25e3" has places
    // 2 - 3 = -1, so 125 times 10 is 1250.
    mpz_class digits = integerOf(whole);
    if (!fraction.empty())
        digits = digits * tenTo(fraction.size()) + integerOf(fraction);
    mpq_class value = digits * unitOf(*out.decimal);
    value.canonicalize();
    out.value = Surd(negative ? mpq_class(-value) : value);
    return out;
}

// One term: a decimal, p/q or [p]√n[/q], signed.
std::optional<StudentNumber> term(std::string_view text)
{
    // A sum that ends in a sign, such as "1+", arrives here with an empty last term and is
    // refused.
    if (text.empty())
        return std::nullopt;
    const bool negative = text.starts_with('-');
    if (negative)
        text.remove_prefix(1);
    std::optional<StudentNumber> out;
    const std::size_t root = text.find('r'), stroke = text.find('/');
    if (root == std::string_view::npos && stroke == std::string_view::npos) {
        out = decimal(text, negative);
    } else {
        // [p]√n[/q] or p/q.
        std::string_view rest = text;
        // p may be empty only before a root, where it counts as 1.
        const std::string_view p = digitsOff(rest);
        std::string_view n;
        if (root != std::string_view::npos) {
            if (!rest.starts_with('r'))
                return std::nullopt;
            rest.remove_prefix(1);
            n = digitsOff(rest);
            // largestRadicand has 13 digits, so this length limit lets the radicand be read into
            // 64 bits without overflow before it is compared.
            if (n.empty() || n.size() > 13)
                return std::nullopt;
        } else if (p.empty()) {
            return std::nullopt;
        }
        std::string_view q = "1";
        if (rest.starts_with('/')) {
            rest.remove_prefix(1);
            q = digitsOff(rest);
        }
        // The order matters: integerOf needs a digit, and a zero denominator must be refused
        // before the fraction is canonicalized.
        if (!rest.empty() || q.empty() || integerOf(q) == 0)
            return std::nullopt;
        mpq_class multiple(p.empty() ? mpz_class(1) : integerOf(p), integerOf(q));
        // GMP's rational arithmetic expects lowest terms: 6/4 becomes 3/2.
        multiple.canonicalize();
        if (negative)
            multiple = -multiple;
        Surd value(multiple);
        if (!n.empty()) {
            std::int64_t radicand = 0;
            std::from_chars(n.data(), n.data() + n.size(), radicand);
            if (radicand > largestRadicand)
                return std::nullopt;
            // √radicand = k √d, d square-free: the multiple times k, of √d.
            const Surd root = rootOfSquare(radicand);
            // For 3√8, k is 2 and d is 2, giving 6√2. With no terms the value is zero, and front()
            // is not called.
            value = root.terms().empty() ? Surd()
                                         : Surd::root(multiple * root.terms().front().second,
                                                      root.terms().front().first);
        }
        out = StudentNumber{{}, std::move(value), std::nullopt};
    }
    return out;
}

} // namespace

mpq_class unitOf(const StudentNumber::Decimal &decimal)
{
    // The power takes an unsigned exponent, so the sign of places picks the side instead: 2 gives
    // 1/100, -1 gives 10.
    const mpz_class scale = tenTo((unsigned long)std::labs(decimal.places));
    return decimal.places >= 0 ? mpq_class(1, scale) : mpq_class(scale);
}

std::optional<StudentNumber> studentNumber(std::string_view written)
{
    const std::optional<std::string> ascii = inAscii(written);
    if (!ascii || ascii->empty())
        return std::nullopt;
    // A sum of roots, as the exact results write one ("3/4-√2/4"), is split at the signs that
    // follow a digit: its terms are exact forms.
    const std::string_view text = *ascii;
    // These views point into ascii, which must outlive them.
    std::vector<std::string_view> terms;
    std::size_t from = 0;
    // Starting at 1 leaves a leading minus with the first term. Asking for a digit before the sign
    // keeps "1e-5" whole.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if ((text[i] == '+' || text[i] == '-') && digit(text[i - 1])) {
            terms.push_back(text.substr(from, i - from));
            // A plus is dropped but a minus stays as its term's sign: "3/4-r2/4" splits into "3/4"
            // and "-r2/4".
            from = text[i] == '+' ? i + 1 : i;
        }
    }
    terms.push_back(text.substr(from));
    std::optional<StudentNumber> out = term(terms.front());
    if (terms.size() > 1) {
        // An integer may stand in a sum; a decimal fraction may not.
        const auto exactForm = [](const std::optional<StudentNumber> &t) {
            return t && (!t->decimal || t->decimal->places == 0);
        };
        // This also catches a first term that failed to parse, before out is dereferenced below.
        if (!exactForm(out))
            return std::nullopt;
        for (std::size_t i = 1; i < terms.size(); ++i) {
            const std::optional<StudentNumber> next = term(terms[i]);
            if (!exactForm(next))
                return std::nullopt;
            out->value += next->value;
        }
        // A sum has no last digit, so even "1+2" counts as exact.
        out->decimal.reset();
    }
    if (out)
        out->text = std::string(written);
    return out;
}

} // namespace frames
