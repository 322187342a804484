// SPDX-License-Identifier: GPL-3.0-or-later
#include "number.h"

#include <charconv>
#include <stdexcept>

namespace frames {
namespace {

// The length of the run of ASCII digits at the start of text.
std::size_t digitsAt(std::string_view text)
{
    // Compares the bytes themselves, so no locale counts. Text that is empty or starts with
    // another character gives 0, which exactValue refuses.
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    return n;
}

mpz_class integerOf(std::string_view digits)
{
    // Most numbers of a sketch fit a word: read without a string of their own.
    if (digits.size() <= 18) {
        // At most 10^18 - 1, below 2^63, so the word can't overflow. The callers have already
        // checked that there are digits and nothing else; the result of from_chars is not looked
        // at.
        unsigned long n = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), n);
        return mpz_class(n);
    }
    return mpz_class(std::string(digits), 10);
}

} // namespace

std::optional<long> smallInteger(std::string_view text)
{
    long n = 0;
    // 19 characters leave room for a minus sign and 18 digits.
    if (text.size() > 19 || text.starts_with('+'))
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The order matters: from_chars fails on empty text, so front() is read only where there is a
    // character. "12.5" stops at the point, short of the end, and is refused. "-" with 18 digits
    // counts 19 - 1 = 18 and passes; 19 digits without a sign do not.
    if (error != std::errc() || end != text.data() + text.size() ||
        std::size_t(end - text.data()) - (text.front() == '-') > 18)
        return std::nullopt;
    return n;
}

std::optional<mpq_class> exactValue(std::string_view text)
{
    if (const std::optional<long> n = smallInteger(text))
        return std::make_optional<mpq_class>(*n);
    const bool negative = text.starts_with('-');
    // The sign comes off here and goes back on at the end: in "-0.5" the whole part is 0 and could
    // not carry it.
    if (negative)
        text.remove_prefix(1);
    const std::size_t whole = digitsAt(text);
    if (whole == 0 || whole > numberDigits)
        return std::nullopt;
    mpq_class value;
    const std::string_view rest = text.substr(whole);
    if (rest.empty()) {
        value = integerOf(text);
    } else if (rest.front() == '.' || rest.front() == '/') {
        const std::string_view after = rest.substr(1);
        const std::size_t digits = digitsAt(after);
        // The second run must reach the end of the text, so "1/2/3" and "1.5e3" are refused.
        if (digits == 0 || digits != after.size() || digits > numberDigits)
            return std::nullopt;
        const mpz_class left = integerOf(text.substr(0, whole)), right = integerOf(after);
        if (rest.front() == '/') {
            // Tested before the fraction is made, as canonicalize would divide by zero.
            if (right == 0)
                return std::nullopt;
            value = mpq_class(left, right);
        } else {
            // The scale comes from the count of digits, not from their value, so leading zeros
            // count: "1.05" gives left 1, right 5, scale 100, thus 105/100, then 21/20.
            mpz_class scale;
            mpz_ui_pow_ui(scale.get_mpz_t(), 10, digits);
            value = mpq_class(left * scale + right, scale);
        }
        // GMP's arithmetic and comparisons on fractions expect lowest terms.
        value.canonicalize();
    } else {
        return std::nullopt;
    }
    if (negative)
        mpq_neg(value.get_mpq_t(), value.get_mpq_t());
    return value;
}

mpq_class valueOf(const Number &number)
{
    if (const std::optional<long> n = smallInteger(number.text))
        return mpq_class(*n);
    const std::optional<mpq_class> value = exactValue(number.text);
    if (!value)
        throw std::invalid_argument("not an exact number: " + number.text);
    return *value;
}

Number wholeNumber(std::int64_t n)
{
    return {std::to_string(n), false};
}

std::optional<Number> typedNumber(std::string_view text)
{
    const std::optional<mpq_class> value = exactValue(text);
    if (!value)
        return std::nullopt;
    // The text is tested as well as the value: "4/2" is worth 2 but is not written as an integer,
    // so it becomes a string.
    const bool integer =
        text.find_first_of("./") == std::string_view::npos && value->get_num().fits_slong_p();
    return Number{std::string(text), !integer};
}

} // namespace frames
