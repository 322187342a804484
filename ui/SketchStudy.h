// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SketchStates.h"
#include "analysis.h"
#include "study.h"
#include "virtual_work.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace frames {

// The sketch drawn, studied as the window shows it: each stage of the study handed over as it
// arrives, the slow ones worked out aside. The exact rank comes within the edit for a small
// sketch, else aside; then the forces under the loads (within the edit where one exact solve
// is as quick), the states to draw where they are asked for, and the verdict in general
// position with its suggestions. A new sketch makes every stage under way stale.
class SketchStudy {
public:
    // The exact analysis of the sketch, or none where it is too large for one.
    using Analysed = std::optional<Analysis>;
    struct Handlers {
        std::function<void()> analysing; // the rank is found aside: the sketch has its counts
        std::function<void(const Analysed &)> analysed;
        std::function<void()> loaded; // the forces found, or that there are none
        // The states found, or none: not wanted, being found, or too large to draw (notDrawn).
        std::function<void(bool notDrawn)> states;
        std::function<void()> explained;
        std::function<bool()> statesWanted;
        std::function<void(bool)> busy; // the rank is being found aside
    };

    explicit SketchStudy(Handlers handlers);

    // The study of another sketch; the stages of the one before go.
    void begin(const Sketch &sketch);
    // The states anew, as they are now wanted or not.
    void askStates();

    const Sketch &sketch() const { return staging_->sketch; }
    const Analysis &analysis() const { return analysis_; }
    bool analysed() const { return analysed_; }
    // The solution under the loads, once found: solved or not.
    const std::optional<Statics> &statics() const { return statics_; }
    // The forces, where the solution has them; how far it moves, where it stands.
    const Statics *forces() const;
    const std::optional<Displacements> &moves() const { return moves_; }
    // The influence lines once found: none inside where it has a mechanism.
    const std::optional<std::optional<std::vector<InfluenceResult>>> &influence() const
    {
        return influence_;
    }
    const std::optional<Explanation> &explanation() const { return explanation_; }
    const States &states() const { return states_; }

    // The forces, the displacements and the influence lines found, a line each.
    QStringList solvedLines() const;
    // How the forces of the joint or the member chosen were found; or how the joint's
    // displacement along a way is found, by the unit-load method. Nothing before the forces.
    QStringList workingOf(std::optional<std::size_t> joint, std::optional<std::size_t> member,
                          std::optional<Along> along) const;

private:
    void arrived(const Analysed &result, std::shared_ptr<const Staging> staging);
    void solveLoads();
    void explain();
    // One more solve, within the call for a sketch of the size whose forces are.
    QStringList displacementWorkingOf(std::size_t joint, Along along) const;

    Handlers handlers_;
    // The sketch and its equilibrium matrix, built once for every stage (the matrix once the
    // rank is found), shared with the jobs under way.
    std::shared_ptr<const Staging> staging_ = std::make_shared<const Staging>();
    Analysis analysis_;
    bool analysed_ = false; // analysis_ has the rank of sketch_, not only its counts
    std::optional<Statics> statics_;
    std::optional<Displacements> moves_;
    std::optional<std::optional<std::vector<InfluenceResult>>> influence_;
    std::optional<PathMechanism> influenceMoved_;
    std::optional<Explanation> explanation_;
    States states_;
    SketchStates analysisWork_, statesWork_, forcesWork_, explanationWork_;
};

} // namespace frames
