// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SketchView.h"
#include "answers.h"
#include "marking.h"
#include "study.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace frames {

// A student's answers to the sketch drawn, while the window checks them: asked for by the
// support, member or joint chosen, marked against the sketch's exact solution (found here once
// a sketch), as lines for the panel and marks for the drawing.
class SketchAnswers {
public:
    SketchAnswers();
    ~SketchAnswers();

    bool active() const { return answers_.has_value(); }
    // Begins checking the answers, given to the sketch drawn.
    void begin(Answers answers, const Sketch &sketch);
    void end();
    const Answers &answers() const { return *answers_; }
    void nameSketch(std::optional<std::string> sketch) { answers_->sketch = std::move(sketch); }

    // The sketch changed: its solution goes; the answers follow what they are of to its new
    // number, and go with what is gone.
    void follow(const Sketch &sketch);

    // Asks the student's values for what was chosen, in one form: a member's forces, a
    // joint's reaction (where it is supported) and displacements. True where they changed.
    bool ask(QWidget *owner, const Sketch &sketch, std::optional<std::size_t> joint,
             std::optional<std::size_t> member);

    // Through the keyboard: what the answer is of, by its number, then its values. True where
    // they changed.
    bool askByNumber(QWidget *owner, const Sketch &sketch);
    // Answers read from a file chosen, checked from now on; or why not, said. True where read.
    bool openFile(QWidget *owner, const Sketch &sketch);
    // The answers written in a file chosen, naming the sketch's file (where it has one) from
    // the answers' folder.
    void saveFile(QWidget *owner, const QString &sketchFile);

    // Marks the answers against the sketch's solution.
    void mark(const Sketch &sketch);
    QStringList lines() const; // the marking, or what to do, or why there is none
    std::vector<SketchView::Overlay::Mark> marks() const;
    std::optional<std::size_t> ringed() const;

private:
    std::optional<Answers> answers_;
    std::optional<Sketch> answeredOn_;     // the sketch the answers' numbers are of
    std::unique_ptr<const AnswerKey> key_; // the sketch's, once studied
    std::optional<Marking> marking_;
    QString note_; // why the answers are not marked
};

} // namespace frames
