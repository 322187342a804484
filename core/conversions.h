// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace frames {

using Count64 = std::int64_t;
using Count32 = std::int32_t;

// The exact value of a degree rule on 64-bit counts; it needs up to 67 bits, so it never wraps.
using Degree = __int128;

// A field's text that is not a whole number of the count's width. The message quotes the text
// as it was read, between two apostrophes on each side: ''abc'' is not a valid integer value
class EConvertError : public std::exception {
public:
    explicit EConvertError(std::u16string_view text);

    const std::u16string &message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.c_str(); }

private:
    std::u16string message_;
    std::string utf8_;
};

// Converts a count field's text as it stands (nothing trimmed): any number of leading U+0020
// blanks, one optional sign, then either decimal ASCII digits within the signed range of the
// width, or a hexadecimal number after "$", "x", "X" or "0x"/"0X" with at most 16 (64-bit) or
// 8 (32-bit) significant digits, taken as a two's-complement bit pattern and negated after "-".
// The digits must reach the end of the text. Anything else throws EConvertError.
Count64 ReadCount64(std::u16string_view text);
Count32 ReadCount32(std::u16string_view text);

// The text in UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8Text(std::u16string_view text);

// Decimal digits of the exact value, a leading "-" when negative; zero is "0".
std::u16string CountText(Degree value);

} // namespace frames
