// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A reference model of the count syntax, written apart from the core, for the fuzz target and
// the monkey test to check the core and the windows against.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace frames::model {

using Wide = unsigned __int128;

inline bool isDecimal(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
inline bool isHex(char16_t c)
{
    return isDecimal(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
inline unsigned hexValue(char16_t c)
{
    return isDecimal(c) ? c - u'0' : (c | 0x20) - u'a' + 10;
}

// The bit pattern of the count at `bits` width (64 or 32), or nothing when the text is not a
// count of that width.
inline std::optional<std::uint64_t> bitPattern(const std::u16string &text, int bits)
{
    const std::size_t start = text.find_first_not_of(u' ');
    if (start == std::u16string::npos)
        return std::nullopt;
    std::u16string rest = text.substr(start);
    bool minus = false;
    if (rest[0] == u'+' || rest[0] == u'-') {
        minus = rest[0] == u'-';
        rest.erase(0, 1);
    }
    bool hex = false;
    if (rest.rfind(u"0x", 0) == 0 || rest.rfind(u"0X", 0) == 0) {
        hex = true;
        rest.erase(0, 2);
    } else if (!rest.empty() && (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X')) {
        hex = true;
        rest.erase(0, 1);
    }
    if (rest.empty())
        return std::nullopt;
    for (char16_t c : rest) {
        if (hex ? !isHex(c) : !isDecimal(c))
            return std::nullopt;
    }
    const std::size_t firstSignificant = rest.find_first_not_of(u'0');
    const std::u16string digits =
        firstSignificant == std::u16string::npos ? std::u16string() : rest.substr(firstSignificant);
    const Wide modulus = Wide(1) << bits;
    Wide value = 0;
    if (hex) {
        if (digits.size() > std::size_t(bits / 4))
            return std::nullopt;
        for (char16_t c : digits)
            value = value * 16 + hexValue(c);
    } else {
        if (digits.size() > 20)
            return std::nullopt;
        for (char16_t c : digits)
            value = value * 10 + (c - u'0');
        const Wide limit = (modulus / 2) - (minus ? 0 : 1);
        if (value > limit)
            return std::nullopt;
    }
    if (minus)
        value = (modulus - value) % modulus;
    return std::uint64_t(value);
}

// The count as a signed value of its width.
inline std::optional<std::int64_t> count64(const std::u16string &text)
{
    const auto bits = bitPattern(text, 64);
    return bits ? std::optional<std::int64_t>(std::int64_t(*bits)) : std::nullopt;
}

inline std::optional<std::int32_t> count32(const std::u16string &text)
{
    const auto bits = bitPattern(text, 32);
    return bits ? std::optional<std::int32_t>(std::int32_t(std::uint32_t(*bits))) : std::nullopt;
}

// The sum of two decimal texts of non-negative numbers, digit by digit with a carry.
inline std::string addDecimals(const std::string &a, const std::string &b)
{
    std::string sum;
    int carry = 0;
    for (std::size_t k = 0; k < a.size() || k < b.size() || carry; ++k) {
        const int digit = carry + (k < a.size() ? a[a.size() - 1 - k] - '0' : 0) +
                          (k < b.size() ? b[b.size() - 1 - k] - '0' : 0);
        sum.insert(sum.begin(), char('0' + digit % 10));
        carry = digit / 10;
    }
    return sum;
}

// Decimal text of an exact value: the magnitude's high 64 bits in decimal, doubled 64 times
// and added to its low 64 bits, on texts only, so that it shares no step with the core's own.
inline std::u16string decimal(__int128 value)
{
    const Wide magnitude = value < 0 ? Wide(0) - Wide(value) : Wide(value);
    std::string digits = std::to_string(std::uint64_t(magnitude >> 64));
    for (int doubling = 0; doubling < 64; ++doubling)
        digits = addDecimals(digits, digits);
    digits = addDecimals(digits, std::to_string(std::uint64_t(magnitude)));
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    const std::u16string text(digits.begin(), digits.end());
    return value < 0 ? u"-" + text : text;
}

} // namespace frames::model
