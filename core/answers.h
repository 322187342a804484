// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "student_number.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A student's answers to a sketch, in a file of their own: UTF-8 JSON {"format":
// "frames-answers", "version": 1, "sketch"?: a path from the file's folder, "reactions"?:
// [{"support", "x"?, "y"?, "m"?}], "forces"?: [{"member", "axial"?, "shear"?: [a, b],
// "moment"?: [a, b]}], "displacements"?: [{"joint", "x"?, "y"?, "rotation"?}]}, each value a
// JSON number or a string as studentNumber reads it (an end of shear or moment null where it
// is left out).
namespace frames {

enum class Quantity { X, Y, M, Axial, Shear, Moment, Rotation };
enum class AnswerOf { Support, Member, Joint };

struct Answer {
    AnswerOf of = AnswerOf::Member;
    std::size_t index = 0;
    Quantity quantity = Quantity::Axial;
    std::optional<char> end; // 'a' or 'b', of a shear or a moment
    StudentNumber given;
    std::size_t entry = 0; // of its array in the file
};

struct Answers {
    std::optional<std::string> sketch; // as written
    std::vector<Answer> answers;       // in the file's order
};

// Why an answers file is refused, in English, to follow "FILE: ".
class AnswersError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A JSON object of another format: a sketch given among the answers, as a command line may.
class OtherFormat : public AnswersError {
public:
    explicit OtherFormat(std::string name)
        : AnswersError("not an answers file: its format is \"" + name + "\""),
          format(std::move(name))
    {
    }
    std::string format;
};

inline constexpr std::size_t answersFileBytes = 64u << 20; // as a sketch file's

// Throws AnswersError for what is not such a file: a key that is not its object's or is given
// twice, a value that is no number a student writes, the same quantity answered twice.
Answers readAnswers(std::string_view bytes);
// The file at path, "-" the standard input; a regular file or a pipe, within answersFileBytes.
Answers readAnswersInput(const std::string &path);
// The same file's text, unread: a command line given many reads them all before it marks.
std::string answersText(const std::string &path);
// The "format" a JSON text's top object names, looked up without reading the rest; nothing
// where it names none (or is no such text).
std::optional<std::string> formatOf(std::string_view bytes);

// The file text of the answers, each value as it was written (a string), the entries of one
// support, member or joint together in the order they first come; readAnswers gives the same
// answers back.
std::string writeAnswers(const Answers &answers);

// Where an answer is in its file, for a refusal: "forces[2].shear[1]".
std::string placeOf(const Answer &answer);

// The names the file and the JSON report give a quantity: "x", "axial", "rotation", ….
const char *quantityName(Quantity quantity);

} // namespace frames
