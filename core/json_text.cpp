// SPDX-License-Identifier: GPL-3.0-or-later
#include "json_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <vector>

namespace frames {

// Checks raw JSON bytes before or while they are read, and words what a refusal says about them.
// The scans each walk the text from its start and report faults as byte offsets, with npos for
// none; lineAndColumn turns an offset into a place a person can find. For quoted text, brief
// relies on trimmed and cutShort, and nearestKey ranks candidates by editsBetween. Only KnownKeys
// keeps state between calls.
std::vector<std::string> lineAndColumn(std::string_view bytes, std::size_t offset)
{
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            // Continuation bytes (10xxxxxx) belong to the character before them, so a two-byte é
            // moves the column by one.
            ++column;
        }
    }
    return {std::to_string(line), std::to_string(column)};
}

// Decodes each sequence and then checks its value; a fault within a sequence is reported at its
// lead byte, not at the byte that breaks it.
std::size_t invalidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t low = 0, value = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, low = 0x80, value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, low = 0x800, value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, low = 0x10000, value = lead & 0x07;
        } else {
            // A continuation byte with no lead, C0 or C1, which could only spell ASCII overlong,
            // or F5 and above, past U+10FFFF.
            return i;
        }
        if (i + length > bytes.size())
            return i;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return i;
            value = (value << 6) | (next & 0x3F);
        }
        // The lead alone cannot rule these out: E0 80 80 decodes to 0, below the 0x800 that three
        // bytes must reach, F4 90 80 80 gives 0x110000, and ED A0 80 is the surrogate D800.
        if (value < low || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return i;
        i += length;
    }
    return std::string_view::npos;
}

// Depth, inString and escaped carry over between the sixteen-byte blocks and the byte-by-byte
// walk, so either can take up where the other stopped.
Nesting nestingOf(std::string_view bytes, int limit)
{
    // Most bytes are digits, names and blanks: a table passes them by with one test.
    static constexpr auto marks = [] {
        std::array<bool, 256> marked{};
        for (const unsigned char c : std::string_view("\"\\[]{}"))
            marked[c] = true;
        return marked;
    }();
    Nesting nesting;
    int depth = 0;
    bool inString = false, escaped = false;
    const auto opened = [&](std::size_t at) {
        // Only the first offset past the limit is kept, but depth goes on counting, since
        // openAtEnd needs it.
        if (++depth > limit && nesting.tooDeepAt == std::string_view::npos)
            nesting.tooDeepAt = at;
    };
    const auto byBytes = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const char c = bytes[i];
            if (!marks[static_cast<unsigned char>(c)]) {
                // An escape covers one byte, so the n of \n ends it here without reaching the
                // branches below.
                escaped = false;
                continue;
            }
            if (inString) {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                opened(i);
            } else if (c == ']' || c == '}') {
                --depth;
            }
        }
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    // Bits set in a mask of sixteen, added in place: the processors this runs on need not
    // count them in one instruction.
    const auto ones = [](unsigned x) {
        // Adds neighbouring bits, then pairs, fours and bytes. For 0xFFFF the steps give 0xAAAA,
        // 0x4444, 0x0808 and last 16, which is why the final mask keeps five bits.
        x = x - ((x >> 1) & 0x5555);
        x = (x & 0x3333) + ((x >> 2) & 0x3333);
        x = (x + (x >> 4)) & 0x0F0F;
        return int((x + (x >> 8)) & 0x1F);
    };
    const auto mask = [](__m128i block, char c) {
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
    };
    // Sixteen bytes at a time where none is a backslash: a byte lies within a string where an
    // odd number of quotes come before it, and only brackets outside strings nest.
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes.data() + i));
        // A backslash ending the last block escapes this block's first byte, so that block too
        // goes byte by byte.
        if (escaped || mask(block, '\\') != 0) {
            byBytes(i, i + 16);
            continue;
        }
        const unsigned quotes = mask(block, '"');
        unsigned within = quotes; // each bit: the quotes up to it, an odd number
        // Each shift doubles the reach of the running parity. Quotes at bits 2 and 5 leave bits 2
        // to 4 set: the opening quote counts as within and the closing one does not, which is
        // harmless as only brackets are looked up.
        within ^= within << 1;
        within ^= within << 2;
        within ^= within << 4;
        within ^= within << 8;
        if (inString)
            within = ~within;
        // The parity at the last byte tells whether the next block starts inside a string.
        inString = (within >> 15) & 1;
        const unsigned opens = (mask(block, '[') | mask(block, '{')) & ~within & 0xFFFF,
                       closes = (mask(block, ']') | mask(block, '}')) & ~within & 0xFFFF;
        // Even if every opening came before every closing, the limit would hold, so the counts
        // suffice. Otherwise the order matters: at depth 3 with limit 4, "[][]" fails this test
        // yet never passes the limit, so the bits are walked in turn.
        if (depth + ones(opens) <= limit || nesting.tooDeepAt != std::string_view::npos) {
            depth += ones(opens) - ones(closes);
            continue;
        }
        for (unsigned k = 0; k < 16; ++k) {
            if (opens >> k & 1)
                opened(i + k);
            else if (closes >> k & 1)
                --depth;
        }
    }
#endif
    // The last bytes, fewer than sixteen, or the whole text where there is no SSE2.
    byBytes(i, bytes.size());
    nesting.openAtEnd = inString || depth > 0;
    return nesting;
}

std::size_t controlInString(std::string_view bytes)
{
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Unsigned, as a signed char would make the bytes of non-ASCII characters negative and so
        // below 0x20.
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (!inString) {
            inString = c == '"';
        } else if (escaped) {
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c == '"') {
            inString = false;
        } else if (c < 0x20) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::string_view trimmed(std::string_view token)
{
    // JSON's blanks, tested inline: every number of a sketch is trimmed.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!token.empty() && blank(token.back()))
        token.remove_suffix(1);
    return token;
}

std::string cutShort(std::string_view text)
{
    constexpr std::size_t most = 40;
    if (text.size() <= most)
        return std::string(text);
    std::size_t cut = most;
    // text[cut] is the first byte dropped; while it continues a character, the cut moves back. A
    // two-byte character at 39 and 40 leaves 39 bytes before the dots.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string brief(std::string_view token)
{
    if (token.starts_with('['))
        return "an array";
    if (token.starts_with('{'))
        return "an object";
    return cutShort(trimmed(token));
}

// Edit distance by the usual table, kept as one row: row[j] is the cost of turning the letters of
// a so far into the first j of b.
std::size_t editsBetween(std::string_view a, std::string_view b, std::size_t most)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // Each edit changes the length by at most one, so a wider gap already needs more than most.
    if (a.size() > b.size() + most || b.size() > a.size() + most)
        return most + 1;
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is saved before it is overwritten, as the next column needs it as its
            // diagonal.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                               diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string nearestKey(std::string_view key, std::span<const std::string_view> known)
{
    std::string_view best;
    std::size_t fewest = 3;
    for (const std::string_view candidate : known) {
        // A one-letter key allows no edits, two or three letters allow one, and longer keys two.
        // On equal edits the earlier candidate stays.
        const std::size_t most = std::min<std::size_t>(2, candidate.size() / 2);
        const std::size_t edits = editsBetween(key, candidate, most);
        if (edits <= most && edits < fewest)
            best = candidate, fewest = edits;
    }
    return std::string(best);
}

KnownKeys::Fault KnownKeys::take(std::string_view key)
{
    const auto found = std::find(known_.begin(), known_.end(), key);
    if (found == known_.end())
        return Fault::Unknown;
    // The key's position in known_ is its bit in seen_, so the list can hold at most 32 keys.
    const std::uint32_t bit = std::uint32_t(1) << (found - known_.begin());
    if (seen_ & bit)
        return Fault::Repeated;
    seen_ |= bit;
    return Fault::None;
}

} // namespace frames
