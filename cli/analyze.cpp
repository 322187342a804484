// SPDX-License-Identifier: GPL-3.0-or-later
#include "analyze.h"
#include "output.h"

#include "analysis.h"
#include "displacements.h"
#include "forces.h"
#include "influence.h"
#include "influence_lines.h"
#include "moves.h"
#include "sketch_file.h"
#include "statics.h"
#include "study.h"
#include "study_lines.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <future>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace frames {
namespace {

using namespace std::string_view_literals;

// A sketch's degree, 3m + r - 3j - c at most in size, is a 64-bit integer.
static_assert(3 * sketchLimits::members + 3 * sketchLimits::joints + 3 * sketchLimits::joints +
                  2 * sketchLimits::members <
              std::size_t(std::numeric_limits<std::int64_t>::max()));

// Writes into a stack buffer and appends up to the end pointer that to_chars returns, as to_chars
// adds no terminating zero. A 64-bit number has at most 20 digits, so 24 bytes are enough and the
// error code need not be looked at.
void appendIndex(std::string &out, std::size_t n)
{
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// None and NeedsStiffness share the name "none". analyze() refuses a sketch that needs stiffness
// before it builds a line, so from there only a real None gets this far.
const char *solutionName(Solution solution)
{
    switch (solution) {
    case Solution::Exact:
        return "exact";
    case Solution::Approximate:
        return "approximate";
    case Solution::Unstable:
        return "unstable";
    case Solution::None:
    case Solution::NeedsStiffness:
        break;
    }
    return "none";
}

// An amount after its key, the key written whole (`,"xa":"`): one append for the constant
// text, as a large truss writes many.
void amountJson(std::string &out, std::string_view keyed, const Amount &amount)
{
    // The key must end with the opening quote of the value, because only the closing one is added
    // below.
    out += keyed;
    appendAmount(out, amount);
    out += '"';
}

// A member's text written on the stack, where every amount's fraction has 64-bit words, as
// nearly all have: no amount takes more than amountTextChars bytes, and a member at most
// nineteen of them; ok() says whether all were written.
class OnStack {
public:
    // There is no bounds check: the size of text_ has to cover the worst member. After a failed
    // amount the keys are still copied, which takes no more room than a full member would.
    void put(std::string_view text)
    {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    // The limit of 24 bytes is counted from at_, not from the end of text_, so it too relies on
    // the buffer being large enough.
    void index(std::size_t n) { at_ = std::to_chars(at_, at_ + 24, n).ptr; }
    void amount(const Amount &amount)
    {
        // The first null from writeAmountText turns ok_ false for good: at_ stays put and later
        // amounts are not tried. The text is then incomplete and must be dropped.
        if (char *end = ok_ ? writeAmountText(at_, amount) : nullptr)
            at_ = end;
        else
            ok_ = false;
    }
    bool ok() const { return ok_; }
    std::string_view text() const { return {text_, std::size_t(at_ - text_)}; }

private:
    // The nineteen amounts are four end forces, two end moments, the axial force, two shears, two
    // moments, three peaks of two and a deflection of two: 4 + 2 + 1 + 2 + 2 + 6 + 2. The keys and
    // three indices of up to 20 digits come to about 300 bytes, within the 512. A new key or
    // amount in forcesText must be counted here.
    char text_[19 * amountTextChars + 512];
    // Points into this object's own array, so a copy of the object would go on writing into the
    // original's buffer.
    char *at_ = text_;
    bool ok_ = true;
};

// The same added to a line piece by piece, for a member with a longer rational.
class Appended {
public:
    explicit Appended(std::string &out) : out_(out) {}
    void put(std::string_view text) { out_ += text; }
    void index(std::size_t n) { appendIndex(out_, n); }
    void amount(const Amount &amount) { appendAmount(out_, amount); }

private:
    std::string &out_;
};

// One body serves both writers, so a member reads the same whichever of them is used. Out needs
// put, index and amount.
template <class Out>
void forcesText(Out &out, const Member &m, const MemberForces &f, const Deflection *deflection)
{
    const auto keyed = [&](std::string_view key, const Amount &amount) {
        out.put(key);
        out.amount(amount);
        out.put(R"(")"sv);
    };
    const auto pair = [&](std::string_view key, const std::array<Amount, 2> &amounts) {
        out.put(key);
        out.amount(amounts[0]);
        out.put(R"(",")"sv);
        out.amount(amounts[1]);
        out.put(R"("])"sv);
    };
    out.put(R"({"member":)"sv);
    out.index(f.member);
    out.put(R"(,"a":)"sv);
    out.index(m.a);
    out.put(R"(,"b":)"sv);
    out.index(m.b);
    keyed(R"(,"xa":")"sv, f.xa);
    keyed(R"(,"ya":")"sv, f.ya);
    keyed(R"(,"xb":")"sv, f.xb);
    keyed(R"(,"yb":")"sv, f.yb);
    // ma stands for both end moments: mb is read without a test of its own, so the two must be set
    // together. The same holds for shear and moment below.
    if (f.ma) {
        keyed(R"(,"ma":")"sv, *f.ma);
        keyed(R"(,"mb":")"sv, *f.mb);
    }
    keyed(R"(,"axial":")"sv, f.axial);
    if (f.shear) {
        pair(R"(,"shear":[")"sv, *f.shear);
        pair(R"(,"moment":[")"sv, *f.moment);
    }
    // Each pair holds the address of an optional, so no amount is copied. *peak is the optional
    // itself, and an empty one leaves its key out of the line.
    for (const auto &[peak, key] : {std::pair(&f.maxMoment, R"(,"maxMoment":{"value":")"sv),
                                    std::pair(&f.sagging, R"(,"sagging":{"value":")"sv),
                                    std::pair(&f.hogging, R"(,"hogging":{"value":")"sv)}) {
        if (!*peak)
            continue;
        out.put(key);
        out.amount((*peak)->value);
        out.put(R"(","at":")"sv);
        out.amount((*peak)->at);
        out.put(R"("})"sv);
    }
    if (deflection) {
        out.put(R"(,"deflection":{"value":")"sv);
        out.amount(deflection->value);
        out.put(R"(","at":")"sv);
        out.amount(deflection->at);
        out.put(R"("})"sv);
    }
    out.put("}"sv);
}

void forcesJson(std::string &out, const Member &m, const MemberForces &f,
                const Deflection *deflection)
{
    // Nothing reaches out until the whole member is known to have fitted. If one amount did not,
    // the stack text is dropped and the member is written again from its start, so no half member
    // is left in the line.
    OnStack text;
    forcesText(text, m, f, deflection);
    if (text.ok()) {
        out += text.text();
    } else {
        Appended appended(out);
        forcesText(appended, m, f, deflection);
    }
}

// The joints' displacements after the forces, in the forces' number forms.
void displacementsJson(std::string &out, const Displacements &moves)
{
    out += R"(,"displacementsPer":")" + std::string(unitName(moves.unit)) + '"';
    // Exact displacements carry no "displacementsProven" key at all; it is there only for
    // approximate ones, whether true or false.
    if (!moves.exact)
        out += moves.proven ? R"(,"displacementsProven":true)" : R"(,"displacementsProven":false)";
    out += R"(,"displacements":[)";
    // The first joint is recognised by its address, which works because the loop takes references.
    // With no joints the body does not run, so front() is not called on an empty vector.
    for (const JointDisplacement &j : moves.joints) {
        if (&j != &moves.joints.front())
            out += ',';
        out += R"({"joint":)";
        appendIndex(out, j.joint);
        amountJson(out, R"(,"x":")", j.x);
        amountJson(out, R"(,"y":")", j.y);
        if (j.rotation)
            amountJson(out, R"(,"rotation":")", *j.rotation);
        out += '}';
    }
    out += ']';
}

// Adds the statics' members to a JSON line, each after a comma. Written directly: their values
// are ASCII digits, signs, strokes and '√', which need no escaping, and a large truss has
// many: their members are written in parts side by side, each part a piece of the line of its
// own, written out as it is.
void staticsJson(std::vector<std::string> &pieces, const Sketch &sketch, const Statics &statics,
                 const std::optional<Displacements> &moves)
{
    // This reference is good only until pieces grows: push_back may move the strings. After the
    // parts are added below, the line goes on through pieces.back() instead.
    std::string &out = pieces.back();
    out += R"(,"solution":")" + std::string(solutionName(statics.solution)) + '"';
    // Whether every value written is exact; an unstable sketch's (none) are.
    out += statics.solution == Solution::Approximate ? R"(,"exact":false)" : R"(,"exact":true)";
    // Whether the approximate values' digits are all proven, where there are such values.
    if (!statics.exact)
        out += statics.proven ? R"(,"proven":true)" : R"(,"proven":false)";
    if (statics.movedBy)
        out += R"(,"movedBy":)" + std::to_string(*statics.movedBy);
    // Without a solution the reactions, forces and displacements are all left out. The object is
    // still open, and jsonLine closes it.
    if (statics.solution == Solution::None)
        return;
    out += R"(,"reactionForces":[)";
    for (const Reaction &r : statics.reactions) {
        if (&r != &statics.reactions.front())
            out += ',';
        out +=
            R"({"support":)" + std::to_string(r.support) + R"(,"joint":)" + std::to_string(r.joint);
        amountJson(out, R"(,"x":")", r.x);
        amountJson(out, R"(,"y":")", r.y);
        if (r.m)
            amountJson(out, R"(,"m":")", *r.m);
        out += '}';
    }
    out += R"(],"forces":[)";
    const std::vector<MemberForces> &forces = statics.forces;
    const std::size_t n = forces.size();
    constexpr std::size_t partSize = 500, mostParts = 8;
    // One part for each full 500 members, but no more than the processors or eight. 1900 members
    // on four processors give min(3, 4) = 3 parts; 300 members give 0, raised to 1. The lower
    // bound also covers hardware_concurrency() returning 0 when the count is unknown.
    const std::size_t parts = std::clamp<std::size_t>(
        std::min<std::size_t>(n / partSize, std::thread::hardware_concurrency()), 1, mostParts);
    // At most about this much a member takes, of a truss's or a frame's: room not written
    // to is address space only.
    const std::size_t perMember = n && forces.front().ma ? 288 : 144;
    // Each part's room is made here, so that the threads write into this heap's pages and
    // allocate nothing of their own.
    std::vector<std::string> written(parts);
    for (std::size_t part = 0; part < parts; ++part)
        written[part].reserve((n * (part + 1) / parts - n * part / parts) * perMember);
    // Shares the sketch, the forces and the displacements for reading and writes only to its own
    // written[part], so the threads need no lock. The bounds leave no gap or overlap: 1900 members
    // in three parts are 0 to 633, 633 to 1266 and 1266 to 1900.
    const auto write = [&](std::size_t part) {
        const std::size_t from = n * part / parts, to = n * (part + 1) / parts;
        std::string &text = written[part];
        for (std::size_t i = from; i < to; ++i) {
            // Tests the index in the whole list, not in the part: the part that starts at member
            // 633 begins with a comma, which joins it to the piece before.
            if (i > 0)
                text += ',';
            const std::size_t member = forces[i].member;
            // The deflection is looked up by the member's index in the sketch, not by its place in
            // the forces. A null pointer, for no displacements or an index past their end, leaves
            // the key out.
            forcesJson(text, sketch.members[member], forces[i],
                       moves && member < moves->deflections.size() ? &moves->deflections[member]
                                                                   : nullptr);
        }
    };
    // Declared after written and write on purpose of lifetime: if write(0) throws, these futures
    // are destroyed first, and a future from std::async waits for its thread, so no thread is left
    // using strings that are gone.
    std::vector<std::future<void>> aside;
    for (std::size_t part = 1; part < parts; ++part)
        aside.push_back(std::async(std::launch::async, write, part));
    // The calling thread writes the first part itself, so a single part starts no thread.
    write(0);
    // get() waits for the part and throws again here whatever its thread threw, before any of the
    // text is taken.
    for (std::future<void> &part : aside)
        part.get();
    // Moved in the order of the parts, whichever finished first, so the members keep their order.
    // An empty force list still adds one empty piece.
    for (std::string &text : written)
        pieces.push_back(std::move(text));
    pieces.back() += ']';
    if (moves)
        displacementsJson(pieces.back(), *moves);
}

// The reactions and member forces, then the displacements, a line each, every line beginning
// with the file's name.
std::string staticsLines(const std::string &name, const Sketch &sketch, const Statics &statics,
                         const std::optional<Displacements> &moves)
{
    std::string out;
    for (const std::string &line : forcesLines(sketch, statics))
        out += name + ": " + line + "\n";
    if (moves) {
        for (const std::string &line : displacementLines(sketch, *moves))
            out += name + ": " + line + "\n";
    }
    return out;
}

nlohmann::ordered_json supportJson(const Support &s)
{
    nlohmann::ordered_json out = {{"joint", s.joint}, {"type", supportTypeName(s.type)}};
    // Two numbers in braces become a JSON array; the library makes an object only where every
    // element is a pair that begins with a string.
    if (s.type == SupportType::Roller)
        out["normal"] = {s.normalX, s.normalY};
    return out;
}

// The generic verdict, the kinds of mechanism and the suggestions, as members of the line.
void explanationJson(const Explanation &e, nlohmann::ordered_json &line)
{
    line["generic"] = {{"selfStress", e.generic.selfStress}, {"mechanisms", e.generic.mechanisms}};
    line["rigidBodyMechanisms"] = e.rigidBody;
    if (const auto &lines = e.reactionLines) {
        nlohmann::ordered_json entry = {{"joints", lines->joints}};
        // The point is read only when the lines are not parallel. Its coordinates go out as
        // strings, so they are not rounded to a JSON number.
        if (lines->parallel)
            entry["parallel"] = true;
        else
            entry["through"] = {lines->point[0].get_str(), lines->point[1].get_str()};
        line["reactionLines"] = std::move(entry);
    }
    if (!e.collinear.empty()) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const CollinearPair &pair : e.collinear)
            list.push_back({{"joint", pair.joint}, {"members", {pair.first, pair.second}}});
        line["collinearMembers"] = std::move(list);
    }
    // Here the optional decides, not the length: a list that is set but empty is written as [],
    // where an empty collinear list above has no key.
    if (e.stabilize) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const Addition &a : *e.stabilize) {
            if (a.isMember)
                list.push_back({{"member", {a.member.a, a.member.b}}});
            else
                list.push_back({{"support", supportJson(a.support)}});
        }
        line["stabilize"] = std::move(list);
    }
    if (e.removable) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const Release &r : *e.removable) {
            switch (r.what) {
            case Release::What::Member:
                list.push_back({{"member", r.index}});
                break;
            case Release::What::Support: {
                // "becomes" is the type of support that stays after the release, or "none" when
                // nothing stays; a roller also needs its normal.
                nlohmann::ordered_json entry = {
                    {"support", r.index},
                    {"becomes", r.becomes ? supportTypeName(r.becomes->type) : "none"}};
                if (r.becomes && r.becomes->type == SupportType::Roller)
                    entry["normal"] = {r.becomes->normalX, r.becomes->normalY};
                list.push_back(std::move(entry));
                break;
            }
            case Release::What::Hinge:
                list.push_back({{"hinge", r.index}});
                break;
            }
        }
        line["removable"] = std::move(list);
    }
    if (e.noRemovable)
        line["noRemovable"] = true;
}

// The explanation's lines, each after the file's name.
std::string explanationLines(const std::string &name, const Sketch &sketch, const Analysis &a,
                             const Explanation &e)
{
    std::string out;
    for (const std::string &line : explanationText(sketch, a, e))
        out += name + ": " + line + "\n";
    return out;
}

// The influence lines after everything else, in the order of the file's entries: each
// ordinate and a train's extremes.
void influenceJson(std::string &out, const std::optional<std::vector<InfluenceResult>> &lines)
{
    // No optional means no key, while a list that is set but empty gives "influence":[].
    if (!lines)
        return;
    out += R"(,"influence":[)";
    for (const InfluenceResult &line : *lines) {
        if (&line != &lines->front())
            out += ',';
        out += R"({"ordinates":[)";
        for (const InfluenceOrdinate &o : line.ordinates) {
            if (&o != &line.ordinates.front())
                out += ',';
            out += R"({"joint":)";
            appendIndex(out, o.joint);
            amountJson(out, R"(,"value":")", o.value);
            out += '}';
        }
        out += ']';
        // The key opens an object that the "reversed" text closes, so the three writes below
        // belong together and must keep their order.
        for (auto [key, extreme] : {std::pair(R"(,"largest":{"value":")", &line.largest),
                                    std::pair(R"(,"smallest":{"value":")", &line.smallest)}) {
            if (!*extreme)
                continue;
            amountJson(out, key, (*extreme)->value);
            amountJson(out, R"(,"at":")", (*extreme)->at);
            out += (*extreme)->reversed ? R"(,"reversed":true})" : R"(,"reversed":false})";
        }
        out += '}';
    }
    out += ']';
}

// The JSON line, in pieces to be written one after another.
std::vector<std::string> jsonLine(const std::string &path, const Sketch &sketch, const Analysis &a,
                                  const Explanation &explanation,
                                  const std::optional<Statics> &statics,
                                  const std::optional<Displacements> &moves,
                                  const std::optional<std::vector<InfluenceResult>> &influence)
{
    // ordered_json keeps the keys in the order they are added, so this list and the calls after it
    // set the order in the line.
    nlohmann::ordered_json line = {
        {"file", path},
        {"kind", kindName(sketch.kind)},
        {"joints", a.counts.j},
        {"members", a.counts.m},
        {"reactions", a.counts.r},
        {"conditions", a.counts.c},
        {"degree", std::int64_t(a.counts.degree)},
        {"rank", a.rank},
        {"selfStress", a.selfStress},
        {"mechanisms", a.mechanisms},
    };
    explanationJson(explanation, line);
    // The replace handler matters for the path, whose bytes may not be valid UTF-8: dump() would
    // otherwise throw, and here it puts a replacement character in their place.
    if (!statics && !influence)
        return {line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
    std::vector<std::string> pieces{
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
    // Taking the brace off reopens the object: {"rank":5} becomes {"rank":5 and then takes
    // ,"solution":"exact" and the rest. Everything added from here must begin with a comma, and
    // the brace is put back at the end.
    pieces.back().pop_back(); // the closing brace
    if (statics)
        staticsJson(pieces, sketch, *statics, moves);
    influenceJson(pieces.back(), influence);
    pieces.back() += '}';
    return pieces;
}

} // namespace

// Words that begin with a dash are passed over until "--", after which every word is a file; "-"
// alone is always one. So "--analyze a -- -b" gives a and -b.
std::vector<std::string> fileArguments(int argc, char *argv[])
{
    std::vector<std::string> files;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (!onlyFiles && word == "--")
            onlyFiles = true;
        else if (onlyFiles || !word.starts_with('-') || word == "-")
            files.push_back(word);
    }
    return files;
}

int analyze(const std::vector<std::string> &files, bool json, bool outputOpen)
{
    if (!outputOpen) {
        // No call has failed yet to set errno, so it is set by hand before outputFailed().
        errno = EBADF;
        return outputFailed();
    }
    int status = 0;
    // Flushes the results so far before writing to stderr, so that the two streams keep the order
    // of the files when they share a terminal. False means that the flush failed and the caller
    // must stop; otherwise status stays 2 to the end, even if later files succeed.
    const auto refused = [&](const std::string &path, const char *reason) {
        if (std::fflush(stdout) != 0)
            return false;
        std::fprintf(stderr, "%s: %s\n", shownName(path).c_str(), reason);
        status = 2;
        return true;
    };
    for (const std::string &path : files) {
        try {
            const Sketch sketch = readSketchInput(path);
            const Study study = studyOf(sketch);
            const std::optional<Statics> &statics = study.statics;
            if (statics && statics->solution == Solution::NeedsStiffness) {
                if (!refused(path, stiffnessWanted(*statics)))
                    return outputFailed();
                continue;
            }
            const Analysis &analysis = study.analysis;
            const Explanation &explanation = study.explanation;
            const std::optional<Displacements> &moves = study.moves;
            const std::optional<std::vector<InfluenceResult>> &influence = study.influence;
            // The file's whole output is built before any of it is written, so an exception on the
            // way leaves no partial line. JSON gets the path itself, the text form what shownName
            // makes of it.
            std::vector<std::string> out =
                json ? jsonLine(path, sketch, analysis, explanation, statics, moves, influence)
                     : std::vector{shownName(path) + ": " + summaryText(sketch, analysis)};
            // Ends the JSON line or the summary; the text lines added below bring their own
            // newlines. Text output is a single piece, so back() is all of it.
            out.back() += "\n";
            if (!json)
                out.back() += explanationLines(shownName(path), sketch, analysis, explanation);
            if (!json && statics)
                out.back() += staticsLines(shownName(path), sketch, *statics, moves);
            if (!json) {
                for (const std::string &line :
                     influenceLines(sketch, influence, study.influenceMoved))
                    out.back() += shownName(path) + ": " + line + "\n";
            }
            for (const std::string &piece : out) {
                if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size())
                    return outputFailed();
            }
        } catch (const SketchError &error) {
            if (!refused(path, error.what()))
                return outputFailed();
        } catch (const TooLarge &error) {
            if (!refused(path, error.what()))
                return outputFailed();
        }
    }
    // Buffered output may fail only when it is flushed, so success is not known before this;
    // ferror also catches an error left by an earlier write.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return outputFailed();
    return status;
}

} // namespace frames
