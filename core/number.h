// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The exact numbers of a sketch (loads, stiffness, the grid's length), kept as they were
// written so that a file is written back as it was read.
namespace frames {

struct Number {
    std::string text;    // "-12", "12.5" or "7/3"
    bool quoted = false; // a JSON string in the file, else a JSON integer
    friend bool operator==(const Number &, const Number &) = default;
};

// The most digits in a run of them: in an integer, either side of a point, or either side of
// the fraction's stroke.
inline constexpr std::size_t numberDigits = 30;

// The value of a text of the form -?D+(.D+)? or -?D+/D+ (ASCII digits, no blanks, no plus
// sign, no exponent, a nonzero denominator, runs of at most numberDigits); nothing otherwise.
std::optional<mpq_class> exactValue(std::string_view text);

// The value of a text of at most 18 digits with a minus sign or none, as most numbers of a
// sketch are: read in a word, without big integers on the way; nothing otherwise.
std::optional<long> smallInteger(std::string_view text);

// The value of a number that exactValue takes; throws std::invalid_argument otherwise.
mpq_class valueOf(const Number &number);

// A whole number as the file writes an integer.
Number wholeNumber(std::int64_t n);

// A number as typed, where exactValue takes it: an integer that fits 64 bits as the file writes
// integers, anything else as a string.
std::optional<Number> typedNumber(std::string_view text);

} // namespace frames
