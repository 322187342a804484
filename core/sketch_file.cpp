// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch_file.h"

#include "json_text.h"
#include "whole_file.h"

#include <simdjson.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <span>

namespace frames {
namespace {

namespace od = simdjson::ondemand;

// Turns the JSON text of a sketch into a Sketch that has passed validate, or throws SketchError
// with a reason and, where known, the part and its place. The entry points differ only in how they
// get the bytes; readPadded then checks the raw text before it parses it. One Reader holds the
// parser and its place in the text, and the read functions share it, so values must be taken in
// the order they are met. The text is gone over twice: readHeading settles format, version and
// kind, then readBody rewinds and fills the arrays. Faults that need the whole sketch, such as an
// index with no joint, are left to validate.
std::string str(std::size_t n)
{
    return std::to_string(n);
}

// For faults of the text or the top level, which belong to no element; the values fill in the
// message.
[[noreturn]] void refuse(Reason reason, std::vector<std::string> values = {})
{
    throw SketchError({reason, std::nullopt, std::move(values)});
}

// For faults of one element, or of one field of it where the part names a field.
[[noreturn]] void refuse(Reason reason, Part part, std::vector<std::string> values = {})
{
    throw SketchError({reason, part, std::move(values)});
}

// The reading of one text: each step either gives its value or refuses with the reason, a
// syntax error with its place.
class Reader {
public:
    // The text's buffer must hold simdjson's padding after it.
    explicit Reader(simdjson::padded_string_view text)
        : bytes_(text.data(), text.length()), padded_(text)
    {
        // The library indexes the whole text at this point, so a control character or an unclosed
        // string is found before any value is read.
        if (const auto error = parser_.iterate(padded_).get(document_)) {
            if (error == simdjson::UNESCAPED_CHARS) {
                // The library tells that there is a control character but not where, so the bytes
                // are searched for it.
                if (const std::size_t at = controlInString(bytes_); at != std::string_view::npos)
                    refuse(Reason::Control, lineAndColumn(bytes_, at));
            }
            // With the size as the offset, endsOrBroken gives EndsTooSoon at the end of the text,
            // as for a string left open.
            endsOrBroken(bytes_.size());
        }
    }

    // Given by reference because reading moves the place kept in the document; a copy would not
    // share it.
    od::document &document() { return document_; }

    template <class T> T take(simdjson::simdjson_result<T> result)
    {
        // T needs a default value to be filled in. As broken() does not return, the value is
        // always set when it is handed back.
        T value;
        if (std::move(result).get(value))
            broken();
        return value;
    }

    // Looks only at how the value begins and does not use it up, so callers can ask for the type
    // and then read the value as that type.
    od::json_type type(od::value &value) { return take(value.type()); }

    // Works from the token as written in the file, so callers can quote a value that was of the
    // wrong type or held an unknown name.
    std::string brief(od::value &value) { return frames::brief(value.raw_json_token()); }

    // A whole number, or nothing where the value is another; Beyond where it is one past 64 bits.
    enum class Integer { Whole, NotWhole, Beyond };
    // The number in out counts only when the result is Whole; callers test the result first.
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
        // The raw token can carry the white space that follows it, which would fail the test for
        // digits below.
        const std::string_view token = trimmed(value.raw_json_token());
        const bool negative = token.starts_with('-');
        const std::string_view digits = token.substr(negative ? 1 : 0);
        // A point or an exponent makes the number NotWhole even where its value is whole: 1.0 and
        // 1e3 both end at this return.
        if (digits.empty() ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return Integer::NotWhole;
        // JSON has no leading zeros, so 012 is a syntax error and not the number 12. A single 0
        // passes.
        if (digits.size() > 1 && digits.front() == '0')
            broken();
        // Within 64 bits or not, every integer past the limits is simply out of range.
        constexpr std::uint64_t most = std::uint64_t(std::numeric_limits<std::int64_t>::max());
        std::uint64_t n = 0;
        for (char c : digits) {
            // Tested before the multiplication, so n never passes the limit. With n at
            // 922337203685477580, a next digit 7 gives (most - 7) / 10, equal to n, and is taken
            // to make 9223372036854775807; a digit 8 gives one less than n, and the result is
            // Beyond.
            if (n > (most - std::uint64_t(c - '0')) / 10)
                return Integer::Beyond;
            n = n * 10 + std::uint64_t(c - '0');
        }
        // The size is at most 2^63 - 1, so both the conversion and the change of sign fit.
        out = negative ? -std::int64_t(n) : std::int64_t(n);
        return Integer::Whole;
    }

    // Turns the outcomes of integer() into refusals that name the part, for fields where only a
    // 64-bit integer will do.
    std::int64_t wholeNumber(od::value &value, Part part)
    {
        std::int64_t n = 0;
        // The first two cases need no break, since refuse does not return.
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
        // Asked before get_object, so that a wrong type is refused with its part; through take()
        // alone it would be reported as a syntax error.
        if (type(value) != od::json_type::object)
            refuse(Reason::NotObject, part);
        return take(value.get_object());
    }

    od::array array(od::value &value, const char *key)
    {
        // The key names the array in the message, as an array of the top level has no element to
        // point at.
        if (type(value) != od::json_type::array)
            refuse(Reason::NotArray, {key});
        return take(value.get_array());
    }

    std::optional<std::string_view> string(od::value &value)
    {
        // Another type is not refused, so that each caller can give its own reason for it, or try
        // the value as something else.
        if (type(value) != od::json_type::string)
            return std::nullopt;
        // The text is unescaped into the parser's buffer, so the view must be used or copied while
        // the Reader lives.
        return take(value.get_string());
    }

    // Refuses text that is not JSON at the reader's place.
    [[noreturn]] void broken()
    {
        const char *at = nullptr;
        // The place may be unknown, or lie outside the text, in its padding for instance. Either
        // way the size stands in for it, and the text is reported as ending too soon.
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
        // An error is the good outcome: no token is left. This holds only once the top object has
        // been read to its closing brace, so the call must come after the loop over its fields.
        if (document_.current_location().get(at))
            return;
        refuse(Reason::Follows, lineAndColumn(bytes_, std::size_t(at - padded_.data())));
    }

private:
    [[noreturn]] void endsOrBroken(std::size_t offset)
    {
        // A bracket still open at the end means that the text was cut short, wherever the parser
        // stopped, so the place given is the end. Only text whose brackets all close is reported
        // as a syntax error at the offset itself.
        if (offset >= bytes_.size() || nestingOf(bytes_, sketchLimits::nesting).openAtEnd)
            refuse(Reason::EndsTooSoon, lineAndColumn(bytes_, bytes_.size()));
        refuse(Reason::Syntax, lineAndColumn(bytes_, offset));
    }

    // The same text as padded_, without the padding, for finding places. Neither view owns the
    // bytes, so the caller's buffer must outlive the Reader.
    std::string_view bytes_;
    simdjson::padded_string_view padded_;
    // The document works on this parser's buffers, so the two are kept together, and the parser is
    // declared first to be destroyed last.
    od::parser parser_;
    od::document document_;
};

std::int64_t coordinate(Reader &in, od::value &value, Part part)
{
    const std::int64_t n = in.wholeNumber(value, part);
    // Both ends of the range are allowed, and the limit is passed on for the message. The
    // components of a roller's normal keep to the same range.
    if (n < -sketchLimits::coordinate || n > sketchLimits::coordinate)
        refuse(Reason::OutOfLimit, part, {std::to_string(sketchLimits::coordinate)});
    return n;
}

// A joint index as the file gives it; its existence is checked with the whole sketch.
std::size_t jointIndex(Reader &in, od::value &value, Part part)
{
    // Member indices are read this way too, with a part that says so. Whether the index exists
    // cannot be told yet, as the keys come in any order and the joints may be read later.
    const std::int64_t n = in.wholeNumber(value, part);
    // Without this, -1 would turn into a huge unsigned index.
    if (n < 0)
        refuse(Reason::Negative, part);
    return std::size_t(n);
}

// Calls read(key, value) for each key of the object, in the file's order.
template <class Read> void eachField(Reader &in, od::object object, Read read)
{
    // A value that the callback leaves unread is skipped by the library when the loop moves on;
    // readHeading relies on this to pass over the arrays.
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
        // The key and the value are good only during the call: the view may lie in the parser's
        // buffer, and the value is a local of this loop.
        read(key, value);
    }
}

// As eachField, over an object whose keys are all known: a key not among them, or one given
// twice, is refused as soon as it is read, its value unread.
template <class Read>
void eachKey(Reader &in, od::object object, std::optional<Part> part,
             std::span<const std::string_view> known, Read read)
{
    // Made anew for each object, so a key counts as repeated only within its own object; a nested
    // object has its own count.
    KnownKeys keys(known);
    eachField(in, object, [&](std::string_view key, od::value &value) {
        const KnownKeys::Fault fault = keys.take(key);
        // The message gets the key, cut short, and the known key nearest to it as a suggestion.
        if (fault == KnownKeys::Fault::Unknown)
            throw SketchError({Reason::UnknownKey, part, {cutShort(key), nearestKey(key, known)}});
        if (fault == KnownKeys::Fault::Repeated)
            throw SketchError({Reason::RepeatedKey, part, {cutShort(key)}});
        // Only a known key, met for the first time, gets this far. That is why many callbacks end
        // in a bare else for the last key: a name added to a keys array without a branch of its
        // own would be read as that one.
        read(key, value);
    });
}

// Adds read(index, value) of each element of the array to into, after refusing more than `most`
// and making room for them.
template <class T, class Read>
void eachElement(Reader &in, od::array array, std::size_t most, const char *plural,
                 std::vector<T> &into, Read read)
{
    // Counting walks the array and sets it back to its start, so it can still be read below. It
    // lets an array that is too long be refused before any memory is set aside or any element
    // read.
    const std::size_t count = in.take(array.count_elements());
    if (count > most)
        refuse(Reason::TooMany, {str(most), plural});
    into.reserve(into.size() + count);
    std::size_t i = 0;
    for (auto element : array) {
        od::value value = in.take(std::move(element));
        // The index runs from 0 in the file's order; it ends up in the part of a refusal and
        // matches the element's place in the sketch.
        into.push_back(read(i++, value));
    }
}

// Called after all keys of an object are read, so a fault in a key that is there is reported
// before one that is missing. The reference points into the caller's optional, and callers copy it
// at once.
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
        // A second "format" fails this test and is passed over, as are repeats of the other two;
        // readBody goes over the same keys with eachKey and refuses them there.
        if (key == "format" && !format) {
            // A value that is no string gives nothing, which is unequal to the name too, so 5 and
            // "other" are refused alike.
            if (in.string(value) != "frames-sketch")
                refuse(Reason::OtherFormat, {in.brief(value)});
            format = true;
        } else if (key == "version" && !version) {
            std::int64_t n = 0;
            // Catches 0, negatives, fractions, strings and integers past 64 bits. Only a whole
            // number of 1 or more goes on to be compared with the newest version known.
            if (in.integer(value, n) != Reader::Integer::Whole || n < 1)
                refuse(Reason::UnknownVersion, {in.brief(value)});
            if (n > sketchLimits::version)
                refuse(Reason::NewerVersion,
                       {std::to_string(n), std::to_string(sketchLimits::version)});
            version = true;
        } else if (key == "kind" && !kind) {
            const std::optional<std::string_view> name = in.string(value);
            kind = name ? kindNamed(*name) : std::nullopt;
            if (!kind)
                refuse(Reason::UnknownKind, {in.brief(value)});
        }
    });
    in.nothingFollows();
    // Checked after the loop because the three keys may stand anywhere in the object. Where
    // several are missing, the first of format, version and kind is reported.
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
    // Optionals, so that a coordinate of 0 can be told from one that was not given.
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
    // Only the presence and the sign of the two ends are settled by this function; how they fit
    // the joints is for validate.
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
            // Anything but an array is read as a single number, so an object or a plain word is
            // refused by readNumber as NotExact.
            if (in.type(v) != od::json_type::array) {
                settlement.push_back(readNumber(in, v, settled));
                single = true;
                return;
            }
            od::array parts = in.take(v.get_array());
            for (auto element : parts) {
                // No support takes more than three, so a fourth is refused at once and a long
                // array is never gathered. The exact count is checked once the type is known.
                if (settlement.size() == 3)
                    refuse(Reason::SettlementShape, settled);
                od::value part = in.take(std::move(element));
                settlement.push_back(readNumber(in, part, settled));
            }
        } else if (key == "joint") {
            joint = jointIndex(in, v, {Element::Support, index, Field::Joint});
        } else if (key == "type") {
            const std::optional<std::string_view> name = in.string(v);
            const std::optional<SupportType> named = name ? supportTypeNamed(*name) : std::nullopt;
            if (!named)
                refuse(Reason::UnknownType, what, {in.brief(v)});
            type = *named;
        } else {
            if (in.type(v) != od::json_type::array)
                refuse(Reason::NormalNotPair, what);
            od::array pair = in.take(v.get_array());
            // Counted first, so that the loop below stays within the two places of xy.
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
    // The normal and the settlement are judged only from here on, since "type" may come after them
    // in the file.
    Support support;
    support.joint = present(joint, what, "joint");
    support.type = present(type, what, "type");
    if (normal) {
        // Refused even if the normal given equals the default. A roller without one keeps the
        // direction that Support starts with.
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
        // The integer does not fit in 64 bits, so its digits are kept as text, provided that
        // exactValue accepts them.
        if (!exactValue(token))
            refuse(Reason::OutOfRange, part);
        // -2^63 is a JSON integer still, as the window writes it.
        return {std::string(token), token != "-9223372036854775808"};
    }
    case Reader::Integer::NotWhole:
        break;
    }
    // An unquoted 0.5 also gets this far and is refused, since it is a number and not a string; a
    // fraction has to be written in quotes.
    const std::optional<std::string_view> text = in.string(value);
    if (!text || !exactValue(*text))
        refuse(Reason::NotExact, part);
    return {std::string(*text), true};
}

Load readLoad(Reader &in, od::value &value, std::size_t index)
{
    const Part what{Element::Load, index};
    // Components that are not given keep Load's defaults; only the joint is required. A load with
    // no component at all is not refused by this function.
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
            direction = name ? directionNamed(*name) : std::nullopt;
            if (!direction)
                refuse(Reason::UnknownDirection, what, {in.brief(v)});
        }
    });
    // All three keys are required, and the first one missing in this order is reported.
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
    // Lengthening and curvature may each be left out; only the member must be given.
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
        // The allowed letters are one string in which the single character is looked up. The
        // length is checked first, so "xy" is refused although both letters are allowed.
        if (!name || name->size() != 1 || allowed.find((*name)[0]) == std::string_view::npos)
            refuse(Reason::InfluenceResponse, {str(index)});
        return (*name)[0];
    };
    const auto numbers = [&](od::value &v, std::vector<Number> &into) {
        // Loads and spacings are both reported under the name "train", and each of them has the
        // limit on its own.
        eachElement(in, in.array(v, "train"), sketchLimits::members, "train", into,
                    [&](std::size_t, od::value &n) {
                        return readNumber(in, n, {Element::Influence, index, Field::Train});
                    });
    };
    eachKey(in, in.object(value, what), what, keys, [&](std::string_view key, od::value &v) {
        if (key == "response") {
            // Records only that the key was there. None of the five keys inside is required at
            // this point, so an empty object passes this function.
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
                // The keys are limited to two, so whatever is not "loads" is "spacings". Their
                // lengths are not compared here.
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
    // The word "rigid" sets the flag and leaves the number empty; any other value must be an exact
    // number, as an integer or in quotes.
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
    // Either of EA and EI may be left out, which leaves that one as Stiffness starts with it.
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
    // The first pass has used up the document, so it must go back to the start before the top
    // value can be taken again.
    in.document().rewind();
    // Format, version and kind are listed so that they count as known, but they have no branch
    // below: readHeading has read them, and their values are skipped.
    static constexpr std::string_view keys[] = {
        "format", "version", "kind",        "joints",    "members", "supports", "hinges",
        "grid",   "loads",   "memberLoads", "stiffness", "misfits", "influence"};
    // Flags, not a test for empty vectors: "joints": [] is accepted by this function, while
    // leaving the key out is refused.
    bool joints = false, members = false;
    // The type is not asked again, because readHeading has already refused a top level that is no
    // object.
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
                // Supports and hinges have the joints' limit, since both sit on joints; the lists
                // that follow have the members' limit.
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
                // Stands alone and not in an array, so its part has the index 0.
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
    // Only these two arrays are required; every other key may be left out and its part of the
    // sketch stays as it began.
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
    // Length and capacity both shrink by the three bytes of the mark, so the padding that the view
    // promises after the text stays the same.
    if (std::string_view(text.data(), text.length()).starts_with(mark))
        text = simdjson::padded_string_view(text.data() + mark.size(), text.length() - mark.size(),
                                            text.capacity() - mark.size());
    const std::string_view bytes(text.data(), text.length());
    // Comes after the mark is taken off, so a file with nothing but a mark counts as empty too.
    if (bytes.empty())
        refuse(Reason::Empty);
    // The library's check takes the processor's widest instructions; the place of a fault is
    // looked for byte by byte.
    if (!simdjson::validate_utf8(bytes)) {
        if (const std::size_t at = invalidUtf8(bytes); at != std::string_view::npos)
            refuse(Reason::NotUtf8, lineAndColumn(bytes, at));
    }
    // Checked on the bytes before the parser sees them, so text that is too deep is refused with
    // the place where it passes the limit.
    if (const std::size_t at = nestingOf(bytes, sketchLimits::nesting).tooDeepAt;
        at != std::string_view::npos)
        refuse(Reason::TooDeep, lineAndColumn(bytes, at));
    Reader in(text);
    Sketch sketch;
    // Comes before the body, so a file of another format or a newer version is refused for that,
    // and not for a key that this version does not know.
    sketch.kind = readHeading(in);
    readBody(in, sketch);
    // Runs last because its checks need the complete sketch, for instance whether the joints that
    // members name exist.
    validate(sketch);
    return sketch;
}

} // namespace

Sketch readSketch(std::string_view bytes)
{
    // Copies the bytes into a buffer with padding, so the caller's view needs none. The copy must
    // live until readPadded returns.
    const simdjson::padded_string padded(bytes);
    return readPadded(padded);
}

namespace {

// Read in place: the room past the text, zeros, is the parser's padding.
Sketch readWholeSketch(const std::string &path, bool pipes, FileStamp *stamp)
{
    constexpr std::size_t padding = simdjson::SIMDJSON_PADDING;
    // Asks for room after the text as large as simdjson's padding, which saves the copy that
    // readSketch makes.
    WholeText whole = readWhole(path, sketchLimits::fileBytes, pipes, padding);
    // Set before the parsing, so the caller has the stamp even when the sketch is then refused.
    if (stamp)
        *stamp = whole.stamp;
    // The capacity counts the room past the text as well, which is how the parser knows that it
    // may read there.
    return readPadded(
        simdjson::padded_string_view(whole.bytes.get(), whole.size, whole.size + padding));
}

} // namespace

// The stamp may be null, in which case it is not written.
Sketch readSketchFile(const std::string &path, FileStamp *stamp)
{
    return readWholeSketch(path, false, stamp);
}

// Differs from readSketchFile in passing true for pipes, and it gives no stamp.
Sketch readSketchInput(const std::string &path)
{
    return readWholeSketch(path, true, nullptr);
}

} // namespace frames
