// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Controls.h"
#include "SketchStudy.h"
#include "SketchTools.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace frames {

// The panel beside the drawing, from the sketch's study: the counts, s and k with how they
// were found in their tips, the verdict in general position, the verdict with what the drawing
// adds to it (the mechanism drawn, the suggestion shown), and the results listed under the
// buttons.
class SketchPanel {
public:
    struct Fields {
        Panel *panel;
        MaskEdit *j, *m, *r, *c, *n, *s, *k, *generic;
        Label *cLabel, *verdict, *list;
        Button *nextMechanism, *suggestion, *toCalculator;
    };

    void attach(const Fields &fields);

    // Another sketch: its counts, the first of its mechanisms.
    void showCounts(const Sketch &sketch);
    // The rank being found aside: s and k wait for it.
    void showWorkingOut();
    // The exact analysis, or that the sketch is too large for one.
    void showAnalysis(const SketchStudy &study, const SketchStudy::Analysed &report);
    // The verdict in general position and its suggestions, once found; the suggestion shown
    // before goes.
    void showExplanation(const SketchStudy &study);
    // The forces found: the mechanism drawn is the one the load moves, as the note says.
    void showLoaded(const SketchStudy &study);
    // The verdict as the study now has it; whether the states are too large to draw, where
    // that is new.
    void showVerdict(const SketchStudy &study, std::optional<bool> statesNotDrawn = std::nullopt);
    void showNextMechanism(const SketchStudy &study);
    // The first press shows what would make the structure stable, or else determinate; the
    // second returns the edit that makes it.
    std::optional<SketchTools::Edit> suggest(const SketchStudy &study);

    std::size_t mechanism() const { return mechanism_; }
    const std::optional<Addition> &addition() const { return addition_; }
    const std::optional<Release> &release() const { return release_; }

    // The lines under the buttons, the first of a long list; true where the panel's height
    // changed with them.
    bool showList(const QStringList &lines);
    // The counts and verdict, and the lines under them, as the exports and the printed page
    // carry them.
    QStringList lines(const Sketch &sketch) const;

private:
    Fields f_{};
    int designedHeight_ = 0;
    QString analysisVerdict_;   // what the rank says, before what the drawing adds
    QString mechanismsWorking_; // how k was found, for its field's tip
    std::size_t mechanism_ = 0; // the mechanism drawn, of the states found
    bool statesNotDrawn_ = false;
    std::optional<Addition> addition_; // the suggestion drawn, waiting to be made
    std::optional<Release> release_;
};

} // namespace frames
