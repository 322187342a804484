// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchStudy.h"

#include "forces.h"
#include "influence_lines.h"
#include "moves.h"
#include "virtual_work.h"
#include "working.h"

namespace frames {

namespace {

// Up to so many unknowns the exact rank, and a stable determinate sketch's forces, are found
// within the edit; the forces only where the loads are as few and as short: each load's
// fraction enters the right-hand side, whose common denominator grows with their digits.
constexpr std::int64_t quickUnknowns = 3'000;
constexpr std::size_t quickLoads = 1'000, quickLoadDigits = 12'000;

std::int64_t unknownsOf(const Sketch &sketch, const SketchCounts &n)
{
    return n.m * (sketch.kind == StructureKind::Frame ? 3 : 1) + n.r;
}

// Whether the loads are few and short enough to be solved within an edit.
bool quickLoading(const Sketch &sketch)
{
    if (sketch.loads.size() + sketch.memberLoads.size() > quickLoads)
        return false;
    std::size_t digits = 0;
    for (const Load &load : sketch.loads) {
        for (const std::optional<Number> *part : {&load.x, &load.y, &load.m}) {
            if (*part)
                digits += (*part)->text.size();
        }
    }
    for (const MemberLoad &load : sketch.memberLoads)
        digits += load.w.text.size();
    return digits <= quickLoadDigits;
}

// A stage's result, or none where the sketch is too large for it.
template <class Stage> auto unlessTooLarge(Stage &&stage) -> std::optional<decltype(stage())>
{
    try {
        return stage();
    } catch (const TooLarge &) {
        return std::nullopt;
    }
}

SketchStudy::Analysed analysedOf(const Staging &staging, Stop stop)
{
    return unlessTooLarge([&] { return analysisWith(staging, stop); });
}

} // namespace

SketchStudy::SketchStudy(Handlers handlers) : handlers_(std::move(handlers))
{
    QObject::connect(&analysisWork_, &SketchStates::busyChanged, &analysisWork_,
                     [this](bool busy) { handlers_.busy(busy); });
}

void SketchStudy::begin(const Sketch &sketch)
{
    for (SketchStates *work : {&analysisWork_, &statesWork_, &forcesWork_, &explanationWork_})
        work->stop();
    statics_.reset();
    moves_.reset();
    influence_.reset();
    influenceMoved_.reset();
    explanation_.reset();
    states_ = {};
    const SketchCounts n = countsOf(sketch);
    analysis_ = Analysis{n};
    analysed_ = false;
    // A small sketch's rank takes well under a frame; a large one's is worked out aside, its
    // equilibrium matrix too.
    if (unknownsOf(sketch, n) <= quickUnknowns) {
        auto staging = std::make_shared<const Staging>(stagingOf(sketch));
        const Analysed result = analysedOf(*staging, nullptr);
        arrived(result, std::move(staging));
        return;
    }
    staging_ = std::make_shared<const Staging>(Staging{sketch, {}});
    handlers_.analysing();
    using Found = std::pair<Analysed, std::shared_ptr<const Staging>>;
    analysisWork_.start<Found>(
        [sketch = staging_](Stop stop) {
            auto staging = std::make_shared<const Staging>(stagingOf(sketch->sketch));
            Analysed result = analysedOf(*staging, stop);
            return Found(std::move(result), std::move(staging));
        },
        [this](const Found &found) { arrived(found.first, found.second); });
}

void SketchStudy::arrived(const Analysed &result, std::shared_ptr<const Staging> staging)
{
    staging_ = std::move(staging);
    analysed_ = result.has_value();
    if (analysed_)
        analysis_ = *result;
    handlers_.analysed(result);
    solveLoads();
    askStates();
    explain();
}

void SketchStudy::solveLoads()
{
    if (!analysed_ || (!hasLoads(staging_->sketch) && staging_->sketch.influence.empty()))
        return;
    // The forces, and where the structure stands, how far it moves; the influence lines.
    const auto solve = [staging = staging_, analysis = analysis_](Stop stop) {
        return unlessTooLarge([&] { return loadedWith(*staging, analysis, stop); });
    };
    const auto show = [this](const std::optional<Loaded> &solution) {
        if (solution && !staging_->sketch.influence.empty()) {
            influence_ = solution->influence;
            influenceMoved_ = solution->influenceMoved;
        }
        if (solution && solution->statics) {
            statics_ = solution->statics;
            if (forces()) // a structure moves where its forces are found
                moves_ = solution->moves;
        }
        handlers_.loaded();
    };
    // A stable, determinate sketch of the size whose rank is found within the edit, under few
    // short loads, takes one exact solve, as quick: its forces come with the edit. The rest
    // take the exact bases or long fractions and are worked out aside, as the states are.
    if (analysis_.selfStress == 0 && analysis_.mechanisms == 0 &&
        unknownsOf(staging_->sketch, analysis_.counts) <= quickUnknowns &&
        quickLoading(staging_->sketch))
        show(solve(nullptr));
    else
        forcesWork_.start<std::optional<Loaded>>(solve, show);
}

void SketchStudy::askStates()
{
    states_ = {};
    statesWork_.stop();
    const bool wanted = analysed_ && handlers_.statesWanted() && !staging_->sketch.joints.empty() &&
                        (analysis_.selfStress > 0 || analysis_.mechanisms > 0);
    if (!wanted || !drawsStates(analysis_)) {
        handlers_.states(wanted);
        return;
    }
    handlers_.states(false); // the edit is seen at once; its states follow once worked out
    // Exact bases take big integers, too long for a large sketch to wait on within an edit:
    // they are worked out aside and shown if the drawing is still the one they belong to.
    statesWork_.start<std::optional<States>>(
        [staging = staging_, analysis = analysis_](Stop stop) {
            return unlessTooLarge([&] { return statesInReach(*staging, analysis, stop); })
                .value_or(std::nullopt);
        },
        [this](const std::optional<States> &states) {
            if (states)
                states_ = *states;
            handlers_.states(!states);
        });
}

void SketchStudy::explain()
{
    if (!analysed_ || staging_->sketch.joints.empty())
        return;
    // The rank in general position and the bases the suggestions take: aside, as the states.
    explanationWork_.start<std::optional<Explanation>>(
        [staging = staging_, analysis = analysis_](Stop stop) {
            return unlessTooLarge([&] { return explainedWith(*staging, analysis, stop); });
        },
        [this](const std::optional<Explanation> &explanation) {
            explanation_ = explanation;
            handlers_.explained();
        });
}

const Statics *SketchStudy::forces() const
{
    const bool solved = statics_ && statics_->solution != Solution::None &&
                        statics_->solution != Solution::NeedsStiffness;
    return solved ? &*statics_ : nullptr;
}

QStringList SketchStudy::solvedLines() const
{
    QStringList lines;
    const auto add = [&](const std::vector<std::string> &more) {
        for (const std::string &line : more)
            lines << QString::fromStdString(line);
    };
    if (forces())
        add(forcesLines(staging_->sketch, *forces()));
    if (moves_)
        add(displacementLines(staging_->sketch, *moves_));
    if (influence_)
        add(influenceLines(staging_->sketch, *influence_, influenceMoved_));
    return lines;
}

QStringList SketchStudy::workingOf(std::optional<std::size_t> joint,
                                   std::optional<std::size_t> member,
                                   std::optional<Along> along) const
{
    if (!forces())
        return {};
    if (moves_ && joint && along)
        return displacementWorkingOf(*joint, *along);
    QStringList lines;
    if (joint) {
        for (const std::string &line : jointWorking(staging_->sketch, *forces(), *joint))
            lines << QString::fromStdString(line);
    } else if (member) {
        lines << QString::fromStdString(
            memberWorking(staging_->sketch, analysis_, *forces(), *member));
    }
    return lines;
}

QStringList SketchStudy::displacementWorkingOf(std::size_t joint, Along along) const
{
    const QString tooLarge = QString::fromStdString(tooLargeForWorkingText());
    if (!forces() || !moves_ || unknownsOf(staging_->sketch, analysis_.counts) > quickUnknowns)
        return {tooLarge};
    QStringList lines;
    try {
        const Statics virtualForces =
            forcesUnder(*staging_, unitLoadOn(staging_->sketch, joint, along), analysis_);
        for (const std::string &line :
             displacementWorking(staging_->sketch, *forces(), *moves_, virtualForces, joint, along))
            lines << QString::fromStdString(line);
    } catch (const TooLarge &) {
        lines << tooLarge;
    }
    return lines;
}

} // namespace frames
