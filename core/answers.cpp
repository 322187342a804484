// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers.h"

#include "json_text.h"
#include "names.h"
#include "whole_file.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <span>
#include <tuple>

namespace frames {
namespace {

namespace od = simdjson::ondemand;

// Turns the JSON text of an answers file into a list of answers and back again, throwing
// AnswersError where the text breaks the format. readAnswers settles the format first, then walks
// the top object down through eachKey, eachElement and readEntry to numberAt and indexAt, passing
// along a Place to name the spot in a refusal. simdjson's On Demand parser decodes a value when it
// is asked for, so values are used in the order they come, and an error may surface at a late
// step. writeAnswers goes the other way with nlohmann's ordered JSON, sharing the quantities table
// for its key names.
[[noreturn]] void refuse(const std::string &why)
{
    throw AnswersError(why);
}

// A value's text for a refusal, cut short.
std::string shown(std::string_view text)
{
    return cutShort(trimmed(text));
}

// Unwraps a simdjson result or refuses the file. On Demand checks the text as it advances, so a
// syntax error far into the file shows only when that part is reached; that is why results pass
// through here step by step and not once after iterate.
template <class T> T take(simdjson::simdjson_result<T> result)
{
    T value;
    if (const auto error = std::move(result).get(value))
        refuse(std::string("not a JSON text: ") + simdjson::error_message(error));
    return value;
}

od::json_type typeOf(od::value &value)
{
    return take(value.type());
}

// Where a value is in the file, written out only for a refusal: "forces[2].shear[1]".
struct Place {
    // Views, not copies: what they point to must outlive the Place. Here they point to literals
    // and to the constant key lists.
    std::string_view array; // none for the top level
    std::optional<std::size_t> entry;
    std::string_view key;
    std::optional<std::size_t> element;

    std::string text() const
    {
        // A top-level key stands alone, as "version", and an empty Place reads "the file". With an
        // array but no key the text stops early, as "forces[2]".
        if (array.empty())
            return key.empty() ? "the file" : std::string(key);
        std::string out(array);
        if (entry)
            out += "[" + std::to_string(*entry) + "]";
        if (!key.empty())
            out += "." + std::string(key);
        if (element)
            out += "[" + std::to_string(*element) + "]";
        return out;
    }
};

StudentNumber numberAt(od::value &value, const Place &place)
{
    std::string_view text;
    switch (typeOf(value)) {
    case od::json_type::number:
        // The number is kept as the characters in the file, not as a double, so 0.10 reaches
        // studentNumber as "0.10". The raw token can run on over the white space after it, which
        // the loop strips.
        text = value.raw_json_token();
        while (!text.empty() && std::string_view(" \t\r\n").find(text.back()) != std::string::npos)
            text.remove_suffix(1);
        break;
    case od::json_type::string:
        text = take(value.get_string());
        break;
    default:
        refuse(place.text() + ": not a number: " + shown(value.raw_json_token()));
    }
    std::optional<StudentNumber> number = studentNumber(text);
    if (!number)
        refuse(place.text() + ": not a number as a student writes one: " + shown(text));
    return std::move(*number);
}

// get_uint64 fails on a sign or a fraction, so -1 and 1.5 are refused. Whether the index exists in
// a sketch is not checked here.
std::size_t indexAt(od::value &value, const Place &place)
{
    std::uint64_t n = 0;
    if (typeOf(value) != od::json_type::number || value.get_uint64().get(n) != simdjson::SUCCESS)
        refuse(place.text() + ": not an index: " + shown(value.raw_json_token()));
    return std::size_t(n);
}

// Each field of an object whose keys are all in `known` (at most 32), none twice.
template <class Read>
void eachKey(od::object object, const Place &place, std::span<const std::string_view> known,
             Read read)
{
    KnownKeys keys(known);
    for (auto field : object) {
        od::field f = take(std::move(field));
        const std::string_view key = take(f.unescaped_key());
        // KnownKeys remembers which keys have come, so a repeated key is refused before its second
        // value is read.
        const KnownKeys::Fault fault = keys.take(key);
        if (fault == KnownKeys::Fault::Unknown)
            refuse(place.text() + ": unknown key \"" + shown(key) + "\"");
        if (fault == KnownKeys::Fault::Repeated)
            refuse(place.text() + ": \"" + shown(key) + "\" given twice");
        od::value v = f.value();
        // Hands on the view from known, equal to key but lasting longer: key points into the
        // parser's own buffer. The search succeeds because an unknown key was refused above.
        read(*std::find(known.begin(), known.end(), key), v);
    }
}

template <class Read>
void eachKey(od::value &value, const Place &place, std::span<const std::string_view> known,
             Read read)
{
    if (typeOf(value) != od::json_type::object)
        refuse(place.text() + ": not an object");
    eachKey(take(value.get_object()), place, known, read);
}

// Each element of an array, and its index.
template <class Read> void eachElement(od::value &value, const Place &place, Read read)
{
    if (typeOf(value) != od::json_type::array)
        refuse(place.text() + ": not an array");
    std::size_t i = 0;
    for (auto element : take(value.get_array())) {
        // An element must be dealt with before the loop moves on, since the parser only goes
        // forward; read gets it by reference and should not keep it.
        od::value v = take(std::move(element));
        read(i++, v);
    }
}

// Read in both directions: valueIn turns a key into its Quantity and nameIn turns it back, so a
// name changed here changes the files read and the files written.
constexpr Named<Quantity> quantities[] = {{Quantity::X, "x"},
                                          {Quantity::Y, "y"},
                                          {Quantity::M, "m"},
                                          {Quantity::Axial, "axial"},
                                          {Quantity::Shear, "shear"},
                                          {Quantity::Moment, "moment"},
                                          {Quantity::Rotation, "rotation"}};

std::string_view arrayOf(AnswerOf of)
{
    return of == AnswerOf::Support  ? "reactions"
           : of == AnswerOf::Member ? "forces"
                                    : "displacements";
}

// One entry of reactions, forces or displacements: the index it names, then its values.
void readEntry(od::value &value, std::size_t entry, AnswerOf of, std::vector<Answer> &into)
{
    // The first key of each list is the one that holds the index; keys.front() below relies on
    // that. The others must be in the quantities table, or the lookup by name finds nothing to
    // dereference.
    static constexpr std::string_view reactionKeys[] = {"support", "x", "y", "m"},
                                      forceKeys[] = {"member", "axial", "shear", "moment"},
                                      displacementKeys[] = {"joint", "x", "y", "rotation"};
    const std::span<const std::string_view> keys = of == AnswerOf::Support  ? reactionKeys
                                                   : of == AnswerOf::Member ? forceKeys
                                                                            : displacementKeys;
    const Place place{arrayOf(of), entry, {}, std::nullopt};
    const std::string_view indexKey = keys.front();
    std::optional<std::size_t> index;
    // JSON keys may come in any order, so values can precede the index. They are stored with index
    // 0, and from this position on they are given the real one once the entry has been read.
    const std::size_t first = into.size();
    eachKey(value, place, keys, [&](std::string_view key, od::value &v) {
        const Place at{place.array, entry, key, std::nullopt};
        if (key == indexKey) {
            index = indexAt(v, at);
            return;
        }
        const Quantity quantity = *valueIn(quantities, key);
        if (quantity == Quantity::Shear || quantity == Quantity::Moment) {
            std::size_t ends = 0;
            eachElement(v, at, [&](std::size_t i, od::value &n) {
                if (i == 2)
                    refuse(at.text() + ": more than two ends");
                // An end left out.
                if (typeOf(n) == od::json_type::null) {
                    // A null counts as an end but stores no answer: [null, 5] adds one answer, for
                    // end 'b', while [5] fails the check for two ends.
                    ++ends;
                    return;
                }
                // Element 0 becomes end 'a' and element 1 end 'b'; a third was refused above.
                into.push_back({of, 0, quantity, char('a' + i),
                                numberAt(n, {at.array, entry, key, i}), entry});
                ++ends;
            });
            if (ends != 2)
                refuse(at.text() + ": not the two ends' values [a, b]");
        } else {
            into.push_back({of, 0, quantity, std::nullopt, numberAt(v, at), entry});
        }
    });
    if (!index)
        refuse(place.text() + ": no \"" + std::string(indexKey) + "\"");
    for (std::size_t i = first; i < into.size(); ++i)
        into[i].index = *index;
}

} // namespace

// Collects the answers of one kind at a time and gives each index a single entry, so answers about
// member 4 that lie apart in the list end up in one object. Entry numbers from an earlier file are
// not used, and a kind without answers gets no array.
std::string writeAnswers(const Answers &answers)
{
    nlohmann::ordered_json top = {{"format", "frames-answers"}, {"version", 1}};
    if (answers.sketch)
        top["sketch"] = *answers.sketch;
    for (const AnswerOf of : {AnswerOf::Support, AnswerOf::Member, AnswerOf::Joint}) {
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        std::vector<std::size_t> indices; // of the entries, in the order they come
        for (const Answer &a : answers.answers) {
            if (a.of != of)
                continue;
            auto at = std::find(indices.begin(), indices.end(), a.index);
            if (at == indices.end()) {
                indices.push_back(a.index);
                const char *key = of == AnswerOf::Support  ? "support"
                                  : of == AnswerOf::Member ? "member"
                                                           : "joint";
                entries.push_back({{key, a.index}});
                at = indices.end() - 1;
            }
            // indices and entries grow together, so a position in one is the same position in the
            // other.
            nlohmann::ordered_json &entry = entries[std::size_t(at - indices.begin())];
            const char *name = quantityName(a.quantity);
            if (a.end) {
                // Both ends start as null and the answered one is filled in. With only end 'b'
                // given as 5 the result is [null, "5"], which readEntry takes as one answer.
                if (!entry.contains(name))
                    entry[name] = {nullptr, nullptr};
                entry[name][*a.end == 'b' ? 1 : 0] = a.given.text;
            } else {
                entry[name] = a.given.text;
            }
        }
        if (!entries.empty())
            top[std::string(arrayOf(of))] = std::move(entries);
    }
    return top.dump(2) + "\n";
}

std::string placeOf(const Answer &answer)
{
    // End 'a' gives element 0 and 'b' element 1; without an end no element is written. The entry
    // is the one stored at reading, not the index of the support, member or joint.
    return Place{arrayOf(answer.of), answer.entry, quantityName(answer.quantity),
                 answer.end ? std::optional<std::size_t>(*answer.end - 'a') : std::nullopt}
        .text();
}

const char *quantityName(Quantity quantity)
{
    return nameIn(quantities, quantity);
}

Answers readAnswers(std::string_view bytes)
{
    // A UTF-8 byte order mark is dropped, as it is no part of the JSON. The padded copy below
    // gives simdjson the spare bytes it reads past the end, and must live as long as the document.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const simdjson::padded_string text(bytes);
    // One parser a thread, its buffers kept for the next file of a class's many.
    static thread_local od::parser parser;
    od::document document = take(parser.iterate(text));
    od::value top = take(document.get_value());
    if (typeOf(top) != od::json_type::object)
        refuse("not an answers file: not a JSON object");
    od::object object = take(top.get_object());
    // Which file it is, before anything else in it.
    od::value format;
    if (object.find_field_unordered("format").get(format) != simdjson::SUCCESS)
        refuse("not an answers file: it has no \"format\"");
    if (std::string_view name;
        format.get_string().get(name) != simdjson::SUCCESS || name != "frames-answers") {
        // A format that is a string but another name throws OtherFormat, so a caller can tell a
        // different kind of file from a broken one; a format that is not a string is refused
        // plainly.
        if (format.get_string().get(name) == simdjson::SUCCESS)
            throw OtherFormat(std::string(name));
        refuse("not an answers file: its format is " + shown(format.raw_json_token()));
    }
    // Looking for the format moved the parser along, so it is rewound here; eachKey then meets
    // every key, and "format" again, which is skipped.
    take(object.reset());
    Answers out;
    bool version = false;
    static constexpr std::string_view topKeys[] = {"format",    "version", "sketch",
                                                   "reactions", "forces",  "displacements"};
    eachKey(object, Place{}, topKeys, [&](std::string_view key, od::value &v) {
        if (key == "format")
            return;
        if (key == "version") {
            std::uint64_t n = 0;
            if (v.get_uint64().get(n) != simdjson::SUCCESS || n != 1)
                refuse("an answers file of version " + shown(v.raw_json_token()) +
                       ", where this program reads version 1");
            version = true;
        } else if (key == "sketch") {
            std::string_view name;
            if (v.get_string().get(name) != simdjson::SUCCESS || name.empty())
                refuse("sketch: not a file name: " + shown(v.raw_json_token()));
            // Copied, because the view points into the parser's buffer, which the next file on
            // this thread overwrites.
            out.sketch = std::string(name);
        } else {
            const AnswerOf of = key == "reactions" ? AnswerOf::Support
                                : key == "forces"  ? AnswerOf::Member
                                                   : AnswerOf::Joint;
            eachElement(v, Place{arrayOf(of), {}, {}, {}},
                        [&](std::size_t i, od::value &e) { readEntry(e, i, of, out.answers); });
        }
    });
    // Once the whole document is read there is no current location, so success here means text is
    // left over, as in {...} {}.
    if (const char *at = nullptr; document.current_location().get(at) == simdjson::SUCCESS)
        refuse("not a JSON text: something follows its end");
    if (!version)
        refuse("the answers file has no \"version\"");
    // The same quantity twice, found among the answers in order of what they are of.
    std::vector<const Answer *> sorted;
    sorted.reserve(out.answers.size());
    for (const Answer &a : out.answers)
        sorted.push_back(&a);
    // The entry comes last, so equal answers lie side by side with the later one second. If
    // forces[0] and forces[3] both give the axial force of member 2, the refusal names
    // forces[3].axial.
    const auto key = [](const Answer *a) {
        return std::tuple(a->of, a->index, a->quantity, a->end.value_or(' '), a->entry);
    };
    // Pointers are sorted, not the answers, so the result keeps the file's order.
    std::sort(sorted.begin(), sorted.end(), [&](auto *x, auto *y) { return key(x) < key(y); });
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const Answer &a = *sorted[i - 1], &b = *sorted[i];
        if (a.of == b.of && a.index == b.index && a.quantity == b.quantity && a.end == b.end)
            refuse(placeOf(b) + ": answered twice");
    }
    return out;
}

// Failures give nullopt, not an exception, so it can be tried on a file of unknown kind. The
// search stops at the key, so faults further on go unnoticed.
std::optional<std::string> formatOf(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const simdjson::padded_string text(bytes);
    static thread_local od::parser parser;
    od::document document;
    od::object top;
    std::string_view format;
    if (parser.iterate(text).get(document) != simdjson::SUCCESS ||
        document.get_object().get(top) != simdjson::SUCCESS ||
        top.find_field_unordered("format").get_string().get(format) != simdjson::SUCCESS)
        return std::nullopt;
    return std::string(format);
}

Answers readAnswersInput(const std::string &path)
{
    return readAnswers(answersText(path));
}

std::string answersText(const std::string &path)
{
    try {
        return std::string(readWhole(path, answersFileBytes, true).text());
    } catch (const SketchError &error) {
        // A failure to read the file is thrown again as AnswersError, so callers handle one family
        // of errors.
        refuse(error.what());
    }
}

} // namespace frames
