// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversions.h"

#include <optional>

namespace frames {
namespace {

// Reads counts from UTF-16 text and writes results back as text. ReadCount64 and ReadCount32 share
// one parser, which works on an unsigned bit pattern of the target width and reports failure as an
// empty optional; they turn that into a signed count or throw EConvertError with the original
// text. The exception builds its message once in UTF-16 and keeps a UTF-8 copy for what().
// CountText goes the other way, from a 128-bit degree to decimal digits.
int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The bit pattern of the count in an unsigned type of its width, or nothing when the text is
// not a count of that width.
template <typename Bits> std::optional<Bits> parse(std::u16string_view text)
{
    constexpr int width = sizeof(Bits) * 8;
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }

    const auto rest = text.substr(i);
    // The sign is already consumed, so "-$1" is accepted, while "$-1" fails at the digit check.
    const bool dollarOrX = !rest.empty() && (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X');
    const bool zeroX = rest.size() >= 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X');
    if (dollarOrX || zeroX) {
        i += zeroX ? 2 : 1;
        if (i == text.size())
            return std::nullopt;
        Bits pattern = 0;
        for (; i < text.size(); ++i) {
            const int digit = hexDigit(text[i]);
            // A nonzero top digit would be shifted out by the next one, so it ends the parse;
            // leading zeros pass however many there are. In 32 bits "$FFFFFFFF" fits and reads as
            // -1.
            if (digit < 0 || (pattern >> (width - 4)) != 0)
                return std::nullopt;
            pattern = Bits(pattern << 4) | Bits(digit);
        }
        return negative ? Bits(Bits(0) - pattern) : pattern;
    }

    if (i == text.size())
        return std::nullopt;
    // The negative side reaches one further: in 32 bits 2147483647 without a minus, 2147483648
    // after one.
    const std::uint64_t limit = (std::uint64_t(1) << (width - 1)) - (negative ? 0 : 1);
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const unsigned digit = c - u'0';
        // Tested before multiplying, so magnitude never passes limit. With limit 2147483647 and
        // digit 8 the quotient is 214748363, so 214748364 followed by 8 is refused.
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    return negative ? Bits(Bits(0) - Bits(magnitude)) : Bits(magnitude);
}

} // namespace

std::string utf8Text(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        const bool pairs = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
                           text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (pairs) {
            // Each half carries ten bits, and ++i consumes the second: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate cannot be written in UTF-8
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

EConvertError::EConvertError(std::u16string_view text)
    : message_(u"''" + std::u16string(text) + u"'' is not a valid integer value"),
      utf8_(utf8Text(message_))
{
}

Count64 ReadCount64(std::u16string_view text)
{
    // Tests whether a value is present, not the value itself, so "0" is returned rather than
    // thrown.
    if (const auto bits = parse<std::uint64_t>(text))
        return Count64(*bits);
    throw EConvertError(text);
}

Count32 ReadCount32(std::u16string_view text)
{
    if (const auto bits = parse<std::uint32_t>(text))
        return Count32(*bits);
    throw EConvertError(text);
}

std::u16string CountText(Degree value)
{
    using Magnitude = unsigned __int128;
    // Negated as unsigned, because the lowest 128-bit value has no positive counterpart.
    Magnitude magnitude = value < 0 ? Magnitude(0) - Magnitude(value) : Magnitude(value);
    std::u16string digits;
    // Runs at least once, so zero still yields a digit.
    do {
        digits.insert(digits.begin(), char16_t(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    return value < 0 ? u"-" + digits : digits;
}

} // namespace frames
