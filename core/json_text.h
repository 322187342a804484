// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A JSON file's text as its readers check and refuse it: where a fault is, what a value looked
// like, which known key a mistyped one meant.
namespace frames {

// Line and column (both from 1, the column in characters) of a byte offset into UTF-8 text.
std::vector<std::string> lineAndColumn(std::string_view bytes, std::size_t offset);
// The offset of the first byte that is not part of well-formed UTF-8, or npos.
std::size_t invalidUtf8(std::string_view bytes);
// How the text's arrays and objects nest, brackets in strings not counting: the offset where
// they first nest deeper than the limit (or npos), and whether one, or a string, is still open
// at the end.
struct Nesting {
    std::size_t tooDeepAt = std::string_view::npos;
    bool openAtEnd = false;
};
Nesting nestingOf(std::string_view bytes, int limit);
// The offset of the first raw control character inside a string, or npos: JSON wants them
// escaped, and an editor's tab or a pasted line break is the usual cause.
std::size_t controlInString(std::string_view bytes);
// The token without the blanks JSON allows after it.
std::string_view trimmed(std::string_view token);
// The start of a text for a refusal, cut short at a character's boundary.
std::string cutShort(std::string_view text);
// The start of a value's text for a refusal: a scalar as written, a container by its kind.
std::string brief(std::string_view token);
// How many single-letter edits turn a into b, letters compared without their case; past `most`
// it is only known to be more.
std::size_t editsBetween(std::string_view a, std::string_view b, std::size_t most);
// The known key a mistyped one most likely meant: the same but for case, else the nearest
// within two edits (one for the shortest keys); nothing where none is near.
std::string nearestKey(std::string_view key, std::span<const std::string_view> known);

// The keys of one object as they are read: each one of those known, and given once.
class KnownKeys {
public:
    explicit KnownKeys(std::span<const std::string_view> known) : known_(known) {}
    enum class Fault { None, Unknown, Repeated };
    Fault take(std::string_view key);

private:
    std::span<const std::string_view> known_;
    std::uint32_t seen_ = 0; // a bit for each known key
};

} // namespace frames
