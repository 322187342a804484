// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch_file.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <span>

namespace frames {
namespace {

namespace od = simdjson::ondemand;

std::string str(std::size_t n)
{
    return std::to_string(n);
}

[[noreturn]] void refuse(Reason reason, std::vector<std::string> values = {})
{
    throw SketchError({reason, std::nullopt, std::move(values)});
}

[[noreturn]] void refuse(Reason reason, Part part, std::vector<std::string> values = {})
{
    throw SketchError({reason, part, std::move(values)});
}

[[noreturn]] void refuseSystem()
{
    const int error = errno;
    refuse(Reason::System, {std::strerror(error), std::to_string(error)});
}

// Line and column (both from 1, the column in characters) of a byte offset into UTF-8 text.
std::vector<std::string> place(std::string_view bytes, std::size_t offset)
{
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {str(line), str(column)};
}

// The offset of the first byte that is not part of well-formed UTF-8, or npos.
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
        if (value < low || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return i;
        i += length;
    }
    return std::string_view::npos;
}

// How the text's arrays and objects nest, brackets in strings not counting: the offset where
// they first nest deeper than the limit (or npos), and whether one, or a string, is still open
// at the end.
struct Nesting {
    std::size_t tooDeepAt = std::string_view::npos;
    bool openAtEnd = false;
};
Nesting nestingOf(std::string_view bytes)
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
        if (++depth > sketchLimits::nesting && nesting.tooDeepAt == std::string_view::npos)
            nesting.tooDeepAt = at;
    };
    const auto byBytes = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const char c = bytes[i];
            if (!marks[static_cast<unsigned char>(c)]) {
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
        if (escaped || mask(block, '\\') != 0) {
            byBytes(i, i + 16);
            continue;
        }
        const unsigned quotes = mask(block, '"');
        unsigned within = quotes; // each bit: the quotes up to it, an odd number
        within ^= within << 1;
        within ^= within << 2;
        within ^= within << 4;
        within ^= within << 8;
        if (inString)
            within = ~within;
        inString = (within >> 15) & 1;
        const unsigned opens = (mask(block, '[') | mask(block, '{')) & ~within & 0xFFFF,
                       closes = (mask(block, ']') | mask(block, '}')) & ~within & 0xFFFF;
        if (depth + ones(opens) <= sketchLimits::nesting ||
            nesting.tooDeepAt != std::string_view::npos) {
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
    byBytes(i, bytes.size());
    nesting.openAtEnd = inString || depth > 0;
    return nesting;
}

// The offset of the first raw control character inside a string, or npos: JSON wants them
// escaped, and an editor's tab or a pasted line break is the usual cause.
std::size_t controlInString(std::string_view bytes)
{
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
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

// The start of a text for a refusal, cut short at a character's boundary.
std::string cutShort(std::string_view text)
{
    constexpr std::size_t most = 40;
    if (text.size() <= most)
        return std::string(text);
    std::size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

// The start of a value's text for a refusal: a scalar as written, a container by its kind.
std::string brief(std::string_view token)
{
    if (token.starts_with('['))
        return "an array";
    if (token.starts_with('{'))
        return "an object";
    return cutShort(trimmed(token));
}

// The reading of one text: each step either gives its value or refuses with the reason, a
// syntax error with its place.
class Reader {
public:
    // The text's buffer must hold simdjson's padding after it.
    explicit Reader(simdjson::padded_string_view text)
        : bytes_(text.data(), text.length()), padded_(text)
    {
        if (const auto error = parser_.iterate(padded_).get(document_)) {
            if (error == simdjson::UNESCAPED_CHARS) {
                if (const std::size_t at = controlInString(bytes_); at != std::string_view::npos)
                    refuse(Reason::Control, place(bytes_, at));
            }
            endsOrBroken(bytes_.size());
        }
    }

    od::document &document() { return document_; }

    template <class T> T take(simdjson::simdjson_result<T> result)
    {
        T value;
        if (std::move(result).get(value))
            broken();
        return value;
    }

    od::json_type type(od::value &value) { return take(value.type()); }

    std::string brief(od::value &value) { return frames::brief(value.raw_json_token()); }

    // A whole number, or nothing where the value is another; Beyond where it is one past 64 bits.
    enum class Integer { Whole, NotWhole, Beyond };
    Integer integer(od::value &value, std::int64_t &out)
    {
        // Most are plain integers, which the parser reads as fast as they come; anything it
        // refuses (a fraction, an exponent, a leading zero, past 64 bits) is left where it was
        // and classified below, and so is -2^63, whose size is past the 63 bits below.
        if (value.get_int64().get(out) == simdjson::SUCCESS &&
            out != std::numeric_limits<std::int64_t>::min())
            return Integer::Whole;
        if (type(value) != od::json_type::number)
            return Integer::NotWhole;
        const std::string_view token = trimmed(value.raw_json_token());
        const bool negative = token.starts_with('-');
        const std::string_view digits = token.substr(negative ? 1 : 0);
        if (digits.empty() ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return Integer::NotWhole;
        if (digits.size() > 1 && digits.front() == '0')
            broken();
        // Within 64 bits or not, every integer past the limits is simply out of range.
        constexpr std::uint64_t most = std::uint64_t(std::numeric_limits<std::int64_t>::max());
        std::uint64_t n = 0;
        for (char c : digits) {
            if (n > (most - std::uint64_t(c - '0')) / 10)
                return Integer::Beyond;
            n = n * 10 + std::uint64_t(c - '0');
        }
        out = negative ? -std::int64_t(n) : std::int64_t(n);
        return Integer::Whole;
    }

    std::int64_t wholeNumber(od::value &value, Part part)
    {
        std::int64_t n = 0;
        switch (integer(value, n)) {
        case Integer::NotWhole:
            refuse(Reason::NotWhole, part);
        case Integer::Beyond:
            refuse(Reason::OutOfRange, part);
        case Integer::Whole:
            break;
        }
        return n;
    }

    od::object object(od::value &value, Part part)
    {
        if (type(value) != od::json_type::object)
            refuse(Reason::NotObject, part);
        return take(value.get_object());
    }

    od::array array(od::value &value, const char *key)
    {
        if (type(value) != od::json_type::array)
            refuse(Reason::NotArray, {key});
        return take(value.get_array());
    }

    std::optional<std::string_view> string(od::value &value)
    {
        if (type(value) != od::json_type::string)
            return std::nullopt;
        return take(value.get_string());
    }

    // Refuses text that is not JSON at the reader's place.
    [[noreturn]] void broken()
    {
        const char *at = nullptr;
        if (document_.current_location().get(at) || at < padded_.data() ||
            at >= padded_.data() + bytes_.size())
            endsOrBroken(bytes_.size());
        endsOrBroken(std::size_t(at - padded_.data()));
    }

    // Refuses anything after the sketch's closing brace (the place of a next token is known
    // only where there is one).
    void nothingFollows()
    {
        const char *at = nullptr;
        if (document_.current_location().get(at))
            return;
        refuse(Reason::Follows, place(bytes_, std::size_t(at - padded_.data())));
    }

private:
    [[noreturn]] void endsOrBroken(std::size_t offset)
    {
        if (offset >= bytes_.size() || nestingOf(bytes_).openAtEnd)
            refuse(Reason::EndsTooSoon, place(bytes_, bytes_.size()));
        refuse(Reason::Syntax, place(bytes_, offset));
    }

    std::string_view bytes_;
    simdjson::padded_string_view padded_;
    od::parser parser_;
    od::document document_;
};

std::int64_t coordinate(Reader &in, od::value &value, Part part)
{
    const std::int64_t n = in.wholeNumber(value, part);
    if (n < -sketchLimits::coordinate || n > sketchLimits::coordinate)
        refuse(Reason::OutOfLimit, part, {std::to_string(sketchLimits::coordinate)});
    return n;
}

// A joint index as the file gives it; its existence is checked with the whole sketch.
std::size_t jointIndex(Reader &in, od::value &value, Part part)
{
    const std::int64_t n = in.wholeNumber(value, part);
    if (n < 0)
        refuse(Reason::Negative, part);
    return std::size_t(n);
}

// Calls read(key, value) for each key of the object, in the file's order.
template <class Read> void eachField(Reader &in, od::object object, Read read)
{
    for (auto field : object) {
        od::field f = in.take(std::move(field));
        // A key without escapes, as nearly every key is, is read where it lies: the parser
        // has found its closing quote.
        const char *raw = f.key().raw(), *end = raw;
        while (*end != '"' && *end != '\\')
            ++end;
        const std::string_view key = *end == '"' ? std::string_view(raw, std::size_t(end - raw))
                                                 : in.take(f.unescaped_key());
        od::value value = f.value();
        read(key, value);
    }
}

// How many single-letter edits turn a into b, letters compared without their case; past `most`
// it is only known to be more.
std::size_t editsBetween(std::string_view a, std::string_view b, std::size_t most)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() > b.size() + most || b.size() > a.size() + most)
        return most + 1;
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                               diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The known key a mistyped one most likely meant: the same but for case, else the nearest
// within two edits (one for the shortest keys); nothing where none is near.
std::string nearestKey(std::string_view key, std::span<const std::string_view> known)
{
    std::string_view best;
    std::size_t fewest = 3;
    for (const std::string_view candidate : known) {
        const std::size_t most = std::min<std::size_t>(2, candidate.size() / 2);
        const std::size_t edits = editsBetween(key, candidate, most);
        if (edits <= most && edits < fewest)
            best = candidate, fewest = edits;
    }
    return std::string(best);
}

// As eachField, over an object whose keys are all known: a key not among them, or one given
// twice, is refused as soon as it is read, its value unread.
template <class Read>
void eachKey(Reader &in, od::object object, std::optional<Part> part,
             std::span<const std::string_view> known, Read read)
{
    std::uint32_t seen = 0; // a bit for each known key
    eachField(in, object, [&](std::string_view key, od::value &value) {
        const auto found = std::find(known.begin(), known.end(), key);
        if (found == known.end())
            throw SketchError({Reason::UnknownKey, part, {cutShort(key), nearestKey(key, known)}});
        const std::uint32_t bit = std::uint32_t(1) << (found - known.begin());
        if (seen & bit)
            throw SketchError({Reason::RepeatedKey, part, {cutShort(key)}});
        seen |= bit;
        read(key, value);
    });
}

// Adds read(index, value) of each element of the array to into, after refusing more than `most`
// and making room for them.
template <class T, class Read>
void eachElement(Reader &in, od::array array, std::size_t most, const char *plural,
                 std::vector<T> &into, Read read)
{
    const std::size_t count = in.take(array.count_elements());
    if (count > most)
        refuse(Reason::TooMany, {str(most), plural});
    into.reserve(into.size() + count);
    std::size_t i = 0;
    for (auto element : array) {
        od::value value = in.take(std::move(element));
        into.push_back(read(i++, value));
    }
}

template <class T> const T &present(const std::optional<T> &value, Part part, const char *key)
{
    if (!value)
        refuse(Reason::Missing, part, {key});
    return *value;
}

// The top level's identity: its format, version and kind, read before anything else in it;
// and nothing may follow it.
StructureKind readHeading(Reader &in)
{
    od::value top = in.take(in.document().get_value());
    if (in.type(top) != od::json_type::object)
        refuse(Reason::TopNotObject);
    bool format = false, version = false;
    std::optional<StructureKind> kind;
    // The rest of the top level is read, and its keys checked, once the file is known to be
    // a sketch this program reads.
    eachField(in, in.take(top.get_object()), [&](std::string_view key, od::value &value) {
        if (key == "format" && !format) {
            if (in.string(value) != "frames-sketch")
                refuse(Reason::OtherFormat, {in.brief(value)});
            format = true;
        } else if (key == "version" && !version) {
            std::int64_t n = 0;
            if (in.integer(value, n) != Reader::Integer::Whole || n < 1)
                refuse(Reason::UnknownVersion, {in.brief(value)});
            if (n > sketchLimits::version)
                refuse(Reason::NewerVersion,
                       {std::to_string(n), std::to_string(sketchLimits::version)});
            version = true;
        } else if (key == "kind" && !kind) {
            const std::optional<std::string_view> name = in.string(value);
            if (name == "truss")
                kind = StructureKind::Truss;
            else if (name == "frame")
                kind = StructureKind::Frame;
            else
                refuse(Reason::UnknownKind, {in.brief(value)});
        }
    });
    in.nothingFollows();
    if (!format)
        refuse(Reason::NoFormat);
    if (!version)
        refuse(Reason::NoVersion);
    if (!kind)
        refuse(Reason::NoKind);
    return *kind;
}

Joint readJoint(Reader &in, od::value &value, std::size_t index)
{
    const Part joint{Element::Joint, index};
    static constexpr std::string_view keys[] = {"x", "y"};
    std::optional<std::int64_t> x, y;
    eachKey(in, in.object(value, joint), joint, keys, [&](std::string_view key, od::value &v) {
        if (key == "x")
            x = coordinate(in, v, {Element::Joint, index, Field::X});
        else
            y = coordinate(in, v, {Element::Joint, index, Field::Y});
    });
    return {present(x, joint, "x"), present(y, joint, "y")};
}

Member readMember(Reader &in, od::value &value, std::size_t index)
{
    const Part member{Element::Member, index};
    static constexpr std::string_view keys[] = {"a", "b"};
    std::optional<std::size_t> a, b;
    eachKey(in, in.object(value, member), member, keys, [&](std::string_view key, od::value &v) {
        if (key == "a")
            a = jointIndex(in, v, {Element::Member, index, Field::A});
        else
            b = jointIndex(in, v, {Element::Member, index, Field::B});
    });
    return {present(a, member, "a"), present(b, member, "b")};
}

Number readNumber(Reader &in, od::value &value, Part part);

Support readSupport(Reader &in, od::value &value, std::size_t index)
{
    const Part what{Element::Support, index};
    std::optional<std::size_t> joint;
    std::optional<SupportType> type;
    std::optional<std::pair<std::int64_t, std::int64_t>> normal;
    std::vector<Number> settlement;
    bool single = false; // the settlement written as one number, not an array
    static constexpr std::string_view keys[] = {"joint", "type", "normal", "settlement"};
    const Part settled{Element::Support, index, Field::Settlement};
    eachKey(in, in.object(value, what), what, keys, [&](std::string_view key, od::value &v) {
        if (key == "settlement") {
            if (in.type(v) != od::json_type::array) {
                settlement.push_back(readNumber(in, v, settled));
                single = true;
                return;
            }
            od::array parts = in.take(v.get_array());
            for (auto element : parts) {
                if (settlement.size() == 3)
                    refuse(Reason::SettlementShape, settled);
                od::value part = in.take(std::move(element));
                settlement.push_back(readNumber(in, part, settled));
            }
        } else if (key == "joint") {
            joint = jointIndex(in, v, {Element::Support, index, Field::Joint});
        } else if (key == "type") {
            const std::optional<std::string_view> name = in.string(v);
            if (name == "roller")
                type = SupportType::Roller;
            else if (name == "pin")
                type = SupportType::Pin;
            else if (name == "fixed")
                type = SupportType::Fixed;
            else
                refuse(Reason::UnknownType, what, {in.brief(v)});
        } else {
            if (in.type(v) != od::json_type::array)
                refuse(Reason::NormalNotPair, what);
            od::array pair = in.take(v.get_array());
            if (in.take(pair.count_elements()) != 2)
                refuse(Reason::NormalNotPair, what);
            std::int64_t xy[2] = {};
            std::size_t i = 0;
            for (auto element : pair) {
                od::value component = in.take(std::move(element));
                xy[i] =
                    coordinate(in, component,
                               {Element::Support, index, i == 0 ? Field::NormalX : Field::NormalY});
                ++i;
            }
            normal = std::pair(xy[0], xy[1]);
        }
    });
    Support support;
    support.joint = present(joint, what, "joint");
    support.type = present(type, what, "type");
    if (normal) {
        if (support.type != SupportType::Roller)
            refuse(Reason::OnlyRollerNormal, what);
        std::tie(support.normalX, support.normalY) = *normal;
    }
    // A roller's is one number, along its normal; the others' an array of one a reaction.
    if (!settlement.empty() && (single != (support.type == SupportType::Roller) ||
                                settlement.size() != settlementSize(support.type)))
        refuse(Reason::SettlementShape, settled);
    support.settlement = std::move(settlement);
    return support;
}

// An exact number: a JSON integer, or a string that writes one. An integer past 64 bits is
// taken as the same digits in a string would be, and kept as one.
Number readNumber(Reader &in, od::value &value, Part part)
{
    std::int64_t n = 0;
    switch (in.integer(value, n)) {
    case Reader::Integer::Whole:
        return wholeNumber(n);
    case Reader::Integer::Beyond: {
        const std::string_view token = trimmed(value.raw_json_token());
        if (!exactValue(token))
            refuse(Reason::OutOfRange, part);
        // -2^63 is a JSON integer still, as the window writes it.
        return {std::string(token), token != "-9223372036854775808"};
    }
    case Reader::Integer::NotWhole:
        break;
    }
    const std::optional<std::string_view> text = in.string(value);
    if (!text || !exactValue(*text))
        refuse(Reason::NotExact, part);
    return {std::string(*text), true};
}

Load readLoad(Reader &in, od::value &value, std::size_t index)
{
    const Part what{Element::Load, index};
    Load load;
    std::optional<std::size_t> joint;
    static constexpr std::string_view keys[] = {"joint", "x", "y", "m"};
    eachKey(in, in.object(value, what), what, keys, [&](std::string_view key, od::value &v) {
        if (key == "joint")
            joint = jointIndex(in, v, {Element::Load, index, Field::Joint});
        else if (key == "x")
            load.x = readNumber(in, v, {Element::Load, index, Field::X});
        else if (key == "y")
            load.y = readNumber(in, v, {Element::Load, index, Field::Y});
        else
            load.m = readNumber(in, v, {Element::Load, index, Field::M});
    });
    load.joint = present(joint, what, "joint");
    return load;
}

MemberLoad readMemberLoad(Reader &in, od::value &value, std::size_t index)
{
    const Part what{Element::MemberLoad, index};
    std::optional<std::size_t> member;
    std::optional<Number> w;
    std::optional<LoadDirection> direction;
    static constexpr std::string_view keys[] = {"member", "w", "direction"};
    eachKey(in, in.object(value, what), what, keys, [&](std::string_view key, od::value &v) {
        if (key == "member") {
            member = jointIndex(in, v, {Element::MemberLoad, index, Field::Member});
        } else if (key == "w") {
            w = readNumber(in, v, {Element::MemberLoad, index, Field::W});
        } else {
            const std::optional<std::string_view> name = in.string(v);
            if (name == "normal")
                direction = LoadDirection::Normal;
            else if (name == "x")
                direction = LoadDirection::X;
            else if (name == "y")
                direction = LoadDirection::Y;
            else
                refuse(Reason::UnknownDirection, what, {in.brief(v)});
        }
    });
    return {present(member, what, "member"), present(w, what, "w"),
            present(direction, what, "direction")};
}

Misfit readMisfit(Reader &in, od::value &value, std::size_t index)
{
    const Part what{Element::Misfit, index};
    Misfit misfit;
    std::optional<std::size_t> member;
    static constexpr std::string_view keys[] = {"member", "lengthening", "curvature"};
    eachKey(in, in.object(value, what), what, keys, [&](std::string_view key, od::value &v) {
        if (key == "member")
            member = jointIndex(in, v, {Element::Misfit, index, Field::Member});
        else if (key == "lengthening")
            misfit.lengthening = readNumber(in, v, {Element::Misfit, index, Field::Lengthening});
        else
            misfit.curvature = readNumber(in, v, {Element::Misfit, index, Field::Curvature});
    });
    misfit.member = present(member, what, "member");
    return misfit;
}

InfluenceLine readInfluence(Reader &in, od::value &value, std::size_t index)
{
    const Part what{Element::Influence, index};
    InfluenceLine line;
    bool response = false, path = false;
    static constexpr std::string_view keys[] = {"response", "path", "train"};
    static constexpr std::string_view responseKeys[] = {"support", "member", "component", "at",
                                                        "part"};
    static constexpr std::string_view trainKeys[] = {"loads", "spacings"};
    // One letter of those named.
    const auto letter = [&](od::value &v, std::string_view allowed) {
        const std::optional<std::string_view> name = in.string(v);
        if (!name || name->size() != 1 || allowed.find((*name)[0]) == std::string_view::npos)
            refuse(Reason::InfluenceResponse, {str(index)});
        return (*name)[0];
    };
    const auto numbers = [&](od::value &v, std::vector<Number> &into) {
        eachElement(in, in.array(v, "train"), sketchLimits::members, "train", into,
                    [&](std::size_t, od::value &n) {
                        return readNumber(in, n, {Element::Influence, index, Field::Train});
                    });
    };
    eachKey(in, in.object(value, what), what, keys, [&](std::string_view key, od::value &v) {
        if (key == "response") {
            response = true;
            InfluenceResponse &r = line.response;
            eachKey(in, in.object(v, what), what, responseKeys,
                    [&](std::string_view k, od::value &part) {
                        if (k == "support")
                            r.support = jointIndex(in, part, what);
                        else if (k == "member")
                            r.member = jointIndex(in, part, what);
                        else if (k == "component")
                            r.component = letter(part, "xym");
                        else if (k == "at")
                            r.at = readNumber(in, part, {Element::Influence, index, Field::At});
                        else
                            r.part = letter(part, "NVM");
                    });
        } else if (key == "path") {
            path = true;
            eachElement(in, in.array(v, "path"), sketchLimits::members, "path", line.path,
                        [&](std::size_t, od::value &joint) {
                            return jointIndex(in, joint, {Element::Influence, index, Field::Path});
                        });
        } else {
            Train train;
            eachKey(in, in.object(v, what), what, trainKeys, [&](std::string_view k, od::value &t) {
                numbers(t, k == "loads" ? train.loads : train.spacings);
            });
            line.train = std::move(train);
        }
    });
    if (!response)
        refuse(Reason::Missing, what, {"response"});
    if (!path)
        refuse(Reason::Missing, what, {"path"});
    return line;
}

Rigidity readRigidity(Reader &in, od::value &value, Part part)
{
    if (in.string(value) == "rigid")
        return {true, {}};
    return {false, readNumber(in, value, part)};
}

Stiffness readStiffness(Reader &in, od::value &value, std::size_t index)
{
    const Part what{Element::Stiffness, index};
    Stiffness entry;
    std::optional<std::size_t> member;
    static constexpr std::string_view keys[] = {"member", "EA", "EI"};
    eachKey(in, in.object(value, what), what, keys, [&](std::string_view key, od::value &v) {
        if (key == "member")
            member = jointIndex(in, v, {Element::Stiffness, index, Field::Member});
        else if (key == "EA")
            entry.EA = readRigidity(in, v, {Element::Stiffness, index, Field::EA});
        else
            entry.EI = readRigidity(in, v, {Element::Stiffness, index, Field::EI});
    });
    entry.member = present(member, what, "member");
    return entry;
}

// The arrays of the top level, on a second pass over it.
void readBody(Reader &in, Sketch &sketch)
{
    in.document().rewind();
    static constexpr std::string_view keys[] = {
        "format", "version", "kind",        "joints",    "members", "supports", "hinges",
        "grid",   "loads",   "memberLoads", "stiffness", "misfits", "influence"};
    bool joints = false, members = false;
    od::value top = in.take(in.document().get_value());
    eachKey(
        in, in.take(top.get_object()), std::nullopt, keys,
        [&](std::string_view key, od::value &value) {
            if (key == "joints") {
                joints = true;
                eachElement(
                    in, in.array(value, "joints"), sketchLimits::joints, "joints", sketch.joints,
                    [&](std::size_t i, od::value &joint) { return readJoint(in, joint, i); });
            } else if (key == "members") {
                members = true;
                eachElement(in, in.array(value, "members"), sketchLimits::members, "members",
                            sketch.members, [&](std::size_t i, od::value &member) {
                                return readMember(in, member, i);
                            });
            } else if (key == "supports") {
                eachElement(in, in.array(value, "supports"), sketchLimits::joints, "supports",
                            sketch.supports, [&](std::size_t i, od::value &support) {
                                return readSupport(in, support, i);
                            });
            } else if (key == "hinges") {
                eachElement(in, in.array(value, "hinges"), sketchLimits::joints, "hinges",
                            sketch.hinges, [&](std::size_t i, od::value &hinge) {
                                return jointIndex(in, hinge, {Element::Hinge, i});
                            });
            } else if (key == "grid") {
                sketch.grid = readNumber(in, value, {Element::Grid, 0});
            } else if (key == "loads") {
                eachElement(in, in.array(value, "loads"), sketchLimits::members, "loads",
                            sketch.loads,
                            [&](std::size_t i, od::value &load) { return readLoad(in, load, i); });
            } else if (key == "memberLoads") {
                eachElement(in, in.array(value, "memberLoads"), sketchLimits::members,
                            "memberLoads", sketch.memberLoads, [&](std::size_t i, od::value &load) {
                                return readMemberLoad(in, load, i);
                            });
            } else if (key == "stiffness") {
                eachElement(in, in.array(value, "stiffness"), sketchLimits::members, "stiffness",
                            sketch.stiffness, [&](std::size_t i, od::value &entry) {
                                return readStiffness(in, entry, i);
                            });
            } else if (key == "misfits") {
                eachElement(in, in.array(value, "misfits"), sketchLimits::members, "misfits",
                            sketch.misfits, [&](std::size_t i, od::value &entry) {
                                return readMisfit(in, entry, i);
                            });
            } else if (key == "influence") {
                eachElement(in, in.array(value, "influence"), sketchLimits::members, "influence",
                            sketch.influence, [&](std::size_t i, od::value &entry) {
                                return readInfluence(in, entry, i);
                            });
            }
        });
    if (!joints)
        refuse(Reason::NoArray, {"joints"});
    if (!members)
        refuse(Reason::NoArray, {"members"});
}

} // namespace

namespace {

// The text's buffer holds simdjson's padding after it.
Sketch readPadded(simdjson::padded_string_view text)
{
    // Editors may start UTF-8 with a byte order mark: it is read past, and places are counted
    // after it, as the editor shows them.
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    if (std::string_view(text.data(), text.length()).starts_with(mark))
        text = simdjson::padded_string_view(text.data() + mark.size(), text.length() - mark.size(),
                                            text.capacity() - mark.size());
    const std::string_view bytes(text.data(), text.length());
    if (bytes.empty())
        refuse(Reason::Empty);
    // The library's check takes the processor's widest instructions; the place of a fault is
    // looked for byte by byte.
    if (!simdjson::validate_utf8(bytes)) {
        if (const std::size_t at = invalidUtf8(bytes); at != std::string_view::npos)
            refuse(Reason::NotUtf8, place(bytes, at));
    }
    if (const std::size_t at = nestingOf(bytes).tooDeepAt; at != std::string_view::npos)
        refuse(Reason::TooDeep, place(bytes, at));
    Reader in(text);
    Sketch sketch;
    sketch.kind = readHeading(in);
    readBody(in, sketch);
    validate(sketch);
    return sketch;
}

} // namespace

Sketch readSketch(std::string_view bytes)
{
    const simdjson::padded_string padded(bytes);
    return readPadded(padded);
}

namespace {

FileStamp stampFrom(const struct stat &status)
{
    return {std::uint64_t(status.st_dev), std::uint64_t(status.st_ino),
            std::int64_t(status.st_size),
            std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

} // namespace

std::optional<FileStamp> stampOf(const std::string &path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return stampFrom(status);
}

namespace {

// Reads the open file to its end, a regular file or, where pipes are taken, a pipe; at most one
// byte past the limit.
Sketch readOpened(int fd, bool pipes, FileStamp *stamp)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        refuseSystem();
    const bool pipe = S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
    if (!S_ISREG(status.st_mode) && !(pipes && pipe))
        refuse(Reason::NotRegular);
    // A pipe's writer is waited for: it has more to say.
    if (pipe && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        refuseSystem();
    if (stamp)
        *stamp = stampFrom(status);
    if (std::uint64_t(status.st_size) > sketchLimits::fileBytes)
        refuse(Reason::FileTooLarge, {str(sketchLimits::fileBytes >> 20)});
    // The size may change while reading: read at most one byte past the limit. The parser's
    // padding is there from the start, so that the text is not copied to make room for it, and
    // the buffer is left as it is until read into.
    constexpr std::size_t padding = simdjson::SIMDJSON_PADDING;
    std::size_t room = pipe ? std::size_t(64) << 10 : std::size_t(status.st_size) + 1;
    std::unique_ptr<char[]> bytes(new char[room + padding]);
    std::size_t filled = 0;
    for (;;) {
        if (filled == room) {
            if (room > sketchLimits::fileBytes)
                refuse(Reason::FileTooLarge, {str(sketchLimits::fileBytes >> 20)});
            room = std::min(room * 2, sketchLimits::fileBytes + 1);
            std::unique_ptr<char[]> more(new char[room + padding]);
            std::memcpy(more.get(), bytes.get(), filled);
            bytes = std::move(more);
        }
        const ssize_t got = ::read(fd, bytes.get() + filled, room - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            refuseSystem();
        if (got == 0)
            break;
        filled += std::size_t(got);
    }
    // Read in place: the room past the text, zeros, is the parser's padding.
    std::memset(bytes.get() + filled, 0, padding);
    return readPadded(simdjson::padded_string_view(bytes.get(), filled, filled + padding));
}

Sketch readNamed(const std::string &path, bool pipes, FileStamp *stamp)
{
    // Not blocking on open, so that a FIFO without a writer is refused (or, where pipes are
    // read, found empty), not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        refuseSystem();
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    return readOpened(fd, pipes, stamp);
}

} // namespace

Sketch readSketchFile(const std::string &path, FileStamp *stamp)
{
    return readNamed(path, false, stamp);
}

Sketch readSketchInput(const std::string &path)
{
    return path == "-" ? readOpened(STDIN_FILENO, true, nullptr) : readNamed(path, true, nullptr);
}

std::string writeSketch(const Sketch &sketch)
{
    validate(sketch);
    nlohmann::ordered_json top;
    top["format"] = "frames-sketch";
    top["version"] = needsVersion3(sketch) ? 3 : needsVersion2(sketch) ? 2 : 1;
    top["kind"] = kindName(sketch.kind);
    top["joints"] = nlohmann::ordered_json::array();
    for (const Joint &joint : sketch.joints)
        top["joints"].push_back({{"x", joint.x}, {"y", joint.y}});
    top["members"] = nlohmann::ordered_json::array();
    for (const Member &m : sketch.members)
        top["members"].push_back({{"a", m.a}, {"b", m.b}});
    top["supports"] = nlohmann::ordered_json::array();
    const auto number = [](const Number &n) -> nlohmann::ordered_json {
        if (n.quoted)
            return n.text;
        return std::stoll(n.text);
    };
    for (const Support &s : sketch.supports) {
        nlohmann::ordered_json support = {{"joint", s.joint}, {"type", supportTypeName(s.type)}};
        if (s.type == SupportType::Roller)
            support["normal"] = {s.normalX, s.normalY};
        if (s.type == SupportType::Roller && !s.settlement.empty()) {
            support["settlement"] = number(s.settlement.front());
        } else if (!s.settlement.empty()) {
            support["settlement"] = nlohmann::ordered_json::array();
            for (const Number &n : s.settlement)
                support["settlement"].push_back(number(n));
        }
        top["supports"].push_back(support);
    }
    top["hinges"] = sketch.hinges;
    if (sketch.grid)
        top["grid"] = number(*sketch.grid);
    if (!sketch.loads.empty()) {
        top["loads"] = nlohmann::ordered_json::array();
        for (const Load &load : sketch.loads) {
            nlohmann::ordered_json entry = {{"joint", load.joint}};
            for (auto [key, part] :
                 {std::pair("x", &load.x), std::pair("y", &load.y), std::pair("m", &load.m)}) {
                if (*part)
                    entry[key] = number(**part);
            }
            top["loads"].push_back(entry);
        }
    }
    if (!sketch.memberLoads.empty()) {
        top["memberLoads"] = nlohmann::ordered_json::array();
        for (const MemberLoad &load : sketch.memberLoads) {
            static const char *const directions[] = {"normal", "x", "y"};
            top["memberLoads"].push_back({{"member", load.member},
                                          {"w", number(load.w)},
                                          {"direction", directions[int(load.direction)]}});
        }
    }
    if (!sketch.stiffness.empty()) {
        top["stiffness"] = nlohmann::ordered_json::array();
        for (const Stiffness &entry : sketch.stiffness) {
            nlohmann::ordered_json out = {{"member", entry.member}};
            for (auto [key, part] : {std::pair("EA", &entry.EA), std::pair("EI", &entry.EI)}) {
                if (*part)
                    out[key] =
                        (*part)->rigid ? nlohmann::ordered_json("rigid") : number((*part)->value);
            }
            top["stiffness"].push_back(out);
        }
    }
    if (!sketch.misfits.empty()) {
        top["misfits"] = nlohmann::ordered_json::array();
        for (const Misfit &misfit : sketch.misfits) {
            nlohmann::ordered_json out = {{"member", misfit.member}};
            if (misfit.lengthening)
                out["lengthening"] = number(*misfit.lengthening);
            if (misfit.curvature)
                out["curvature"] = number(*misfit.curvature);
            top["misfits"].push_back(out);
        }
    }
    if (!sketch.influence.empty()) {
        top["influence"] = nlohmann::ordered_json::array();
        for (const InfluenceLine &line : sketch.influence) {
            const InfluenceResponse &r = line.response;
            nlohmann::ordered_json response;
            if (r.support) {
                response["support"] = *r.support;
                response["component"] = std::string(1, r.component);
            } else {
                response["member"] = *r.member;
                if (r.at) {
                    response["at"] = number(*r.at);
                    response["part"] = std::string(1, r.part);
                }
            }
            nlohmann::ordered_json out = {{"response", response}, {"path", line.path}};
            if (line.train) {
                nlohmann::ordered_json loads = nlohmann::ordered_json::array(),
                                       spacings = nlohmann::ordered_json::array();
                for (const Number &n : line.train->loads)
                    loads.push_back(number(n));
                for (const Number &n : line.train->spacings)
                    spacings.push_back(number(n));
                out["train"] = {{"loads", loads}, {"spacings", spacings}};
            }
            top["influence"].push_back(out);
        }
    }
    return top.dump(2) + "\n";
}

namespace {

// The file that path leads to once the links of its last part are followed, so that a save
// through a link replaces what the link points at and keeps the link.
std::string followLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
            return path;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) {
            errno = error.value();
            refuseSystem();
        }
        if (target.is_relative()) {
            const std::size_t slash = path.rfind('/');
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
                   target.string();
        } else {
            path = target.string();
        }
    }
    errno = ELOOP;
    refuseSystem();
}

// A save writes its new file under a name made from the file's own, and holds a lock on it while
// it writes: a file of that name that nobody holds and that is not brand new was left by a save
// that was killed.
void removeLeftovers(const std::string &folder, const std::string &prefix)
{
    DIR *dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || name.size() != prefix.size() + 6)
            continue;
        const std::string leftover = folder + std::string(name);
        const int fd = ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
            now - std::chrono::seconds(status.st_mtim.tv_sec) > std::chrono::seconds(2) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(leftover.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

void writeFileWhole(const std::string &named, std::string_view bytes)
{
    const std::string path = followLinks(named);
    // An existing file keeps its permissions; a new one gets the usual ones.
    mode_t mode = 0666;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode))
            refuse(Reason::NotRegular);
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // The new file's name within the file system's 255 bytes, cut at a character's boundary.
    std::string base = path.substr(folder.size());
    if (base.size() > 200) {
        std::size_t cut = 200;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        base.resize(cut);
    }
    const std::string prefix = "." + base + ".frames-save-";
    removeLeftovers(folder, prefix);
    std::string temporary = folder + prefix + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        refuseSystem();
    // Held until the file is closed, or the process ends.
    ::flock(fd, LOCK_EX);
    const auto fail = [&] {
        const int saved = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        errno = saved;
        refuseSystem();
    };
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            if (wrote == 0)
                errno = ENOSPC;
            fail();
        }
        done += std::size_t(wrote);
    }
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        fail();
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        refuseSystem();
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        refuseSystem();
    }
}

} // namespace frames
