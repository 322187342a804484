// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "surd.h"

#include <gmpxx.h>

#include <optional>
#include <string>
#include <string_view>

// A number as a student writes an answer: an integer, a decimal with any number of digits (and
// an exponent, as a JSON number may have), a fraction p/q, or p√n/q; in ASCII, Persian or
// Arabic-Indic digits, with a point or the Persian decimal separator, and a hyphen-minus or a
// minus sign.
namespace frames {

struct StudentNumber {
    std::string text; // as written
    Surd value;
    // A decimal (an integer is one) says how precisely it was written: its significant digits,
    // counted from the first that is not zero, and its last digit's place: one unit of it is
    // 10^-places. A fraction or a root is exact and has neither.
    struct Decimal {
        int significant = 0;
        long places = 0;
    };
    std::optional<Decimal> decimal;
};

// One unit of a decimal's last digit.
mpq_class unitOf(const StudentNumber::Decimal &decimal);

// The largest n of √n: a sketch's squared lengths are as large.
inline constexpr std::int64_t largestRadicand = 8'000'000'000'000;

// The number the text writes; nothing where it writes none (or a root past largestRadicand,
// an exponent past a thousand, a zero denominator).
std::optional<StudentNumber> studentNumber(std::string_view text);

} // namespace frames
