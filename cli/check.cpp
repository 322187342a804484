// SPDX-License-Identifier: GPL-3.0-or-later
#include "check.h"

#include "answer_marks.h"
#include "marking.h"
#include "output.h"
#include "sketch_file.h"
#include "study.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>

namespace frames {
namespace {

// A sketch read and studied, or why it was refused.
using Studied = std::variant<std::shared_ptr<const AnswerKey>, std::string>;

template <class Read> Studied studied(Read read)
{
    try {
        auto key = std::make_shared<const AnswerKey>(read());
        if (key->study.statics && key->study.statics->solution == Solution::NeedsStiffness)
            return std::string(stiffnessWanted(*key->study.statics));
        return key;
    } catch (const SketchError &error) {
        return std::string(error.what());
    } catch (const TooLarge &error) {
        return std::string(error.what());
    }
}

// The path of the sketch an answers file names, from the answers file's folder.
std::string besideAnswers(const std::string &answers, const std::string &sketch)
{
    if (sketch.starts_with('/') || answers == "-")
        return sketch;
    const std::size_t slash = answers.rfind('/');
    return slash == std::string::npos ? sketch : answers.substr(0, slash + 1) + sketch;
}

// The same file by any of its names, where it exists.
std::string sameFile(const std::string &path)
{
    if (path == "-")
        return path;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

// A JSON string, its bytes escaped (those that are not UTF-8 replaced); as it is where it is
// printable ASCII without quotes or backslashes, as most answers are.
void appendString(std::string &out, const std::string &text)
{
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; })) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The JSON line, written directly: a class of many files has many answers.
std::string jsonLine(const std::string &file, const std::string &sketchPath, const Answers &answers,
                     const Marking &marking)
{
    std::string out = R"({"file":)";
    appendString(out, file);
    out += R"(,"sketch":)";
    appendString(out, sketchPath);
    out += R"(,"answers":[)";
    for (std::size_t i = 0; i < answers.answers.size(); ++i) {
        const Answer &a = answers.answers[i];
        const char *of = a.of == AnswerOf::Support  ? "support"
                         : a.of == AnswerOf::Member ? "member"
                                                    : "joint";
        out += i ? R"(,{"what":{")" : R"({"what":{")";
        out += of;
        out +=
            R"(":)" + std::to_string(a.index) + R"(,"quantity":")" + quantityName(a.quantity) + '"';
        if (a.end)
            out += R"(,"end":")" + std::string(1, *a.end) + '"';
        out += R"(},"given":)";
        appendString(out, a.given.text);
        out += R"(,"verdict":")" + std::string(verdictName(marking.verdicts[i])) + R"("})";
    }
    out += ']';
    if (const std::optional<Broken> &b = marking.firstBroken) {
        out += R"(,"firstBroken":{)";
        if (b->joint)
            out += R"("joint":)" + std::to_string(*b->joint) + ',';
        if (b->support)
            out += R"("support":)" + std::to_string(*b->support) + ',';
        out += R"("equation":")";
        out += b->equation == Equation::Fx ? "Fx" : b->equation == Equation::Fy ? "Fy" : "M";
        out += R"(","residual":")";
        appendAmount(out, b->residual);
        out += R"("})";
    }
    out += R"(,"right":)" + std::to_string(marking.right) + R"(,"of":)" +
           std::to_string(answers.answers.size()) + "}\n";
    return out;
}

// work(i) for each i below n, on as many processors as there are, in runs of neighbours.
template <class Work> void inParallel(std::size_t n, Work work)
{
    const std::size_t parts = std::clamp<std::size_t>(
        std::min<std::size_t>(n / 16, std::thread::hardware_concurrency()), 1, 16);
    const auto run = [&](std::size_t part) {
        for (std::size_t i = n * part / parts; i < n * (part + 1) / parts; ++i)
            work(i);
    };
    std::vector<std::future<void>> aside;
    for (std::size_t part = 1; part < parts; ++part)
        aside.push_back(std::async(std::launch::async, run, part));
    run(0);
    for (std::future<void> &part : aside)
        part.get();
}

} // namespace

int check(const std::vector<std::string> &files, bool json, bool outputOpen)
{
    if (!outputOpen) {
        errno = EBADF;
        return outputFailed();
    }
    // Every file's text, many at once, and which is a sketch: the first of its format among
    // them is the one the answers are of.
    struct Input {
        std::string text, refusal;
        bool sketch = false;
    };
    std::vector<Input> inputs(files.size());
    inParallel(files.size(), [&](std::size_t i) {
        try {
            inputs[i].text = answersText(files[i]);
            inputs[i].sketch = formatOf(inputs[i].text) == "frames-sketch";
        } catch (const AnswersError &error) {
            inputs[i].refusal = error.what();
        }
    });
    std::optional<std::size_t> given;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!inputs[i].sketch)
            continue;
        if (given)
            inputs[i].refusal = "a second sketch: the first is " + shownName(files[*given]);
        else
            given = i;
    }
    // Each sketch studied once, by whichever file first needs it, the others waiting for it; a
    // sketch named by any of its names (a name's file looked up once).
    std::mutex keys;
    std::map<std::string, std::shared_future<Studied>> byName, byFile;
    // The sketch given among the files is read from the text already read (the standard
    // input's too).
    const Studied givenKey =
        given ? studied([&] { return readSketch(inputs[*given].text); }) : Studied();
    const auto keyOf = [&](const std::string &name) {
        std::promise<Studied> made;
        std::shared_future<Studied> key;
        {
            const std::lock_guard<std::mutex> hold(keys);
            auto named = byName.find(name);
            if (named != byName.end())
                return named->second;
            const std::string same = sameFile(name);
            auto found = byFile.find(same);
            if (found != byFile.end())
                return byName.emplace(name, found->second).first->second;
            key = made.get_future().share();
            byFile.emplace(same, key);
            byName.emplace(name, key);
        }
        try {
            made.set_value(studied([&] { return readSketchInput(name); }));
        } catch (...) {
            made.set_exception(std::current_exception());
        }
        return key;
    };
    // Each file's report or refusal, many at once; each answers file read and let go on its own
    // processor.
    struct Report {
        std::string text, refusal;
        bool allRight = true;
    };
    std::vector<Report> reports(files.size());
    inParallel(files.size(), [&](std::size_t i) {
        Report &report = reports[i];
        report.refusal = std::move(inputs[i].refusal);
        if (!report.refusal.empty() || given == i)
            return;
        try {
            const Answers answers = readAnswers(std::exchange(inputs[i].text, std::string()));
            if (!given && !answers.sketch) {
                report.refusal =
                    "no sketch: name it after the answers, or as the file's \"sketch\"";
                return;
            }
            const std::string sketchPath =
                given ? files[*given] : besideAnswers(files[i], *answers.sketch);
            const std::shared_future<Studied> named =
                given ? std::shared_future<Studied>() : keyOf(sketchPath);
            const Studied &key = given ? givenKey : named.get();
            if (const std::string *why = std::get_if<std::string>(&key)) {
                report.refusal = "the sketch " + shownName(sketchPath) + ": " + *why;
                return;
            }
            const Marking marking =
                std::get<std::shared_ptr<const AnswerKey>>(key)->marker.mark(answers);
            report.allRight = marking.right == answers.answers.size();
            if (json) {
                report.text = jsonLine(files[i], sketchPath, answers, marking);
            } else {
                for (const std::string &line : markingLines(answers, marking))
                    report.text += shownName(files[i]) + ": " + line + "\n";
            }
        } catch (const AnswersError &error) {
            report.refusal = error.what();
        }
    });
    int status = 0;
    bool allRight = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Report &report = reports[i];
        if (!report.refusal.empty()) {
            if (std::fflush(stdout) != 0)
                return outputFailed();
            std::fprintf(stderr, "%s: %s\n", shownName(files[i]).c_str(), report.refusal.c_str());
            status = 2;
            continue;
        }
        allRight = allRight && report.allRight;
        if (std::fwrite(report.text.data(), 1, report.text.size(), stdout) != report.text.size())
            return outputFailed();
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return outputFailed();
    return status != 0 ? status : allRight ? 0 : 3;
}

} // namespace frames
