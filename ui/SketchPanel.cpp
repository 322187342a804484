// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchPanel.h"

#include "Accessibility.h"
#include "Layout.h"
#include "Texts.h"
#include "causes.h"
#include "conversions.h"
#include "forces.h"
#include "sketch_working.h"

namespace frames {

namespace {

// The tip for a field with no numbers to show yet: while the rank is being found, for an empty
// sketch, and for the general position's field until its verdict comes.
QString whatIsWorkedOut()
{
    return qtext(
        u"با هر ویرایش رسم، از شمارش‌ها و از رتبه ماتریس تعادل سازه "
        u"حساب می‌شود.");
}

QString tooLargeToAnalyse()
{
    return QString::fromStdString(tooLargeToAnalyseText());
}

} // namespace

// Needed before the other methods, since the field pointers are null until then. The panel's
// height is read here as the one showList goes back to, so no list may have grown the panel yet.
void SketchPanel::attach(const Fields &fields)
{
    f_ = fields;
    designedHeight_ = f_.panel->height();
}

void SketchPanel::showCounts(const Sketch &sketch)
{
    const SketchCounts n = countsOf(sketch);
    const bool empty = sketch.joints.empty(), frame = sketch.kind == StructureKind::Frame;
    f_.j->setText(QString::number(n.j));
    f_.m->setText(QString::number(n.m));
    f_.r->setText(QString::number(n.r));
    f_.c->setText(frame ? QString::number(n.c) : QString());
    f_.n->setText(empty ? QString() : qtext(CountText(n.degree)));
    // The two pointers differ in type, so both are cast to QWidget for the list to have one
    // element type.
    for (QWidget *c : {static_cast<QWidget *>(f_.cLabel), static_cast<QWidget *>(f_.c)})
        c->setEnabled(frame); // a truss has no condition equations
    f_.toCalculator->setEnabled(!empty);
    // The index belonged to the last sketch's mechanisms and means nothing for this one.
    mechanism_ = 0;
}

// Clearing analysisVerdict_ makes showVerdict return early, so the waiting text stays until
// showAnalysis fills it again.
void SketchPanel::showWorkingOut()
{
    for (MaskEdit *result : {f_.n, f_.s, f_.k})
        explain(result, whatIsWorkedOut());
    for (MaskEdit *result : {f_.s, f_.k})
        result->setText(QStringLiteral("…"));
    analysisVerdict_.clear();
    f_.verdict->setText(qtext(u"رتبهٔ ماتریس تعادل در حال محاسبه است…"));
    f_.nextMechanism->setEnabled(false);
}

// Sets the first part of the verdict but leaves its field alone: the text appears with the next
// showVerdict.
void SketchPanel::showAnalysis(const SketchStudy &study, const SketchStudy::Analysed &analysis)
{
    analysisVerdict_ =
        analysis ? QString::fromStdString(verdictOf(*analysis)) : tooLargeToAnalyse();
    const Sketch &sketch = study.sketch();
    const bool empty = sketch.joints.empty(), frame = sketch.kind == StructureKind::Frame;
    f_.s->setText(empty || !analysis ? QString() : QString::number(analysis->selfStress));
    f_.k->setText(empty || !analysis ? QString() : QString::number(analysis->mechanisms));
    // Cleared first, so that an empty or too large sketch doesn't keep the last one's working for
    // the tip of k.
    mechanismsWorking_.clear();
    if (empty) {
        for (MaskEdit *field : {f_.n, f_.s, f_.k})
            explain(field, whatIsWorkedOut());
    } else if (!analysis) {
        // Only s and k need the rank; n comes from the counts, so its tip is left as it was.
        for (MaskEdit *field : {f_.s, f_.k})
            explain(field, tooLargeToAnalyse());
    } else {
        const SketchCounts &n = analysis->counts;
        mechanismsWorking_ =
            QString::fromStdString(mechanismsWorking(frame, n.j, n.c, analysis->rank));
        explain(f_.n, QString::fromStdString(degreeWorking(sketch.kind, n)));
        explain(f_.s, QString::fromStdString(selfStressWorking(frame, n.m, n.r, analysis->rank)));
        explain(f_.k, mechanismsWorking_);
    }
    f_.nextMechanism->setEnabled(analysis && analysis->mechanisms > 1);
}

// Comes after showAnalysis, whose verdict and working of k it builds on. Dropping both suggestions
// here makes the next press of the button a first press again.
void SketchPanel::showExplanation(const SketchStudy &study)
{
    const std::optional<Explanation> &explanation = study.explanation();
    addition_.reset();
    release_.reset();
    f_.suggestion->setText(qtext(u"پیشنهاد"));
    // The same test that suggest makes: a list may be absent or present but empty, and neither
    // gives anything to offer.
    f_.suggestion->setEnabled(explanation &&
                              ((explanation->stabilize && !explanation->stabilize->empty()) ||
                               (explanation->removable && !explanation->removable->empty())));
    if (!explanation) {
        f_.generic->setText(QString());
        explain(f_.generic, study.analysed() ? whatIsWorkedOut() : tooLargeToAnalyse());
        return;
    }
    const Analysis &analysis = study.analysis();
    const GenericVerdict &g = explanation->generic;
    // The isolate characters keep each equation left to right inside the right-to-left text.
    f_.generic->setText(QStringLiteral("\u2066s = %1\u2069، \u2066k = %2\u2069")
                            .arg(g.selfStress)
                            .arg(g.mechanisms));
    const SketchCounts &n = analysis.counts;
    const bool frame = study.sketch().kind == StructureKind::Frame;
    const std::string none = explanation->noRemovable ? " " + noRemovableText() : "";
    // The same workings as in showAnalysis, but with the rank in general position, so these
    // numbers can differ from those in the tips of s and k.
    explain(f_.generic, QString::fromStdString(genericText(analysis, *explanation) + none) + u'\n' +
                            QString::fromStdString(selfStressWorking(frame, n.m, n.r, g.rank)) +
                            u'\n' +
                            QString::fromStdString(mechanismsWorking(frame, n.j, n.c, g.rank)));
    const std::string kinds = mechanismKindsText(analysis, *explanation);
    // Built afresh from the stored working instead of added to the present tip, so that repeated
    // calls don't pile up the kinds.
    explain(f_.k, mechanismsWorking_ +
                      (kinds.empty() ? QString() : u'\n' + QString::fromStdString(kinds)));
    showVerdict(study);
}

void SketchPanel::showLoaded(const SketchStudy &study)
{
    const std::optional<Statics> &statics = study.statics();
    if (statics && statics->solution == Solution::None && statics->movedBy)
        mechanism_ = *statics->movedBy;
    showVerdict(study);
}

void SketchPanel::showNextMechanism(const SketchStudy &study)
{
    // The index only grows here and is wrapped where it is used: with 3 mechanisms, going from 2
    // to 3 shows 3 % 3 = 0, the first again. A caller of mechanism() gets the unwrapped number.
    ++mechanism_;
    showVerdict(study);
}

// The stored addition or release tells the two presses apart: with neither set, this press picks
// one and returns nothing; with one set, it returns the edited sketch and leaves the study's own
// as it is.
std::optional<SketchTools::Edit> SketchPanel::suggest(const SketchStudy &study)
{
    const std::optional<Explanation> &explanation = study.explanation();
    if (!explanation)
        return std::nullopt;
    const Sketch &sketch = study.sketch();
    if (addition_)
        return SketchTools::Edit{qtext(u"پیشنهاد: ") +
                                     QString::fromStdString(additionText(*addition_)),
                                 withAdditions(sketch, {*addition_})};
    if (release_)
        return SketchTools::Edit{QString::fromStdString(suggestedText(sketch, *release_)),
                                 withReleases(sketch, {*release_})};
    // Additions that stabilize come first, and a release is offered only without them, so at most
    // one of the two is set.
    if (explanation->stabilize && !explanation->stabilize->empty())
        addition_ = explanation->stabilize->front();
    else if (explanation->removable && !explanation->removable->empty())
        release_ = explanation->removable->front();
    f_.suggestion->setText(qtext(u"انجام پیشنهاد"));
    showVerdict(study);
    return std::nullopt;
}

// Joins the whole text anew from analysisVerdict_ on each call, so it can be called after any
// change. The flag is stored before the early return, so that it isn't lost while the rank is
// being found.
void SketchPanel::showVerdict(const SketchStudy &study, std::optional<bool> statesNotDrawn)
{
    if (statesNotDrawn)
        statesNotDrawn_ = *statesNotDrawn;
    if (analysisVerdict_.isEmpty())
        return; // the rank is still being found
    const Sketch &sketch = study.sketch();
    const std::optional<Explanation> &explanation = study.explanation();
    // The sentences after the analysis's own, each after a blank.
    std::string more;
    const auto add = [&](const std::string &sentence) {
        if (!sentence.empty())
            more += ' ' + sentence;
    };
    if (statesNotDrawn_)
        add(statesNotDrawnText());
    // The cause, unless a suggestion shown takes its room.
    if (explanation && !addition_ && !release_)
        add(causeText(*explanation));
    const std::size_t mechanisms = study.states().mechanisms.size();
    // A single mechanism needs no number, and the test also keeps the remainder below from
    // dividing by zero.
    if (mechanisms > 1)
        add(mechanismDrawnText(mechanism_ % mechanisms, mechanisms));
    if (study.statics())
        add(forcesNote(*study.statics()));
    if (addition_)
        add(suggestedText(*addition_) + '.');
    if (release_) {
        add(suggestedText(sketch, *release_) + '.');
        std::vector<std::size_t> alone;
        // Turns the flags into indices: false, true, true gives 1 and 2.
        for (std::size_t i = 0; explanation && i < explanation->removableMembers.size(); ++i) {
            if (explanation->removableMembers[i])
                alone.push_back(i);
        }
        if (!alone.empty())
            add(removableAloneText(alone));
    }
    const QString verdict = analysisVerdict_ + QString::fromStdString(more);
    f_.verdict->setText(verdict);
}

// The list under the panel's buttons grows the panel, which scrolls where the window is short.
// A long list stops after its first lines: each line shown is laid out on every edit, and the
// drawing and its description carry every force.
bool SketchPanel::showList(const QStringList &lines)
{
    // With 45 lines, the first 40 are shown and the closing note counts the other 5.
    constexpr qsizetype listed = 40;
    QString list = lines.mid(0, listed).join(u'\n');
    if (lines.size() > listed)
        list +=
            u'\n' +
            qtext(
                u"… و \u2066%1\u2069 خط دیگر: همهٔ نیروها روی رسم نوشته شده‌اند.")
                .arg(lines.size() - listed);
    // The same text needs no new layout, so the panel keeps its size.
    if (list == f_.list->text())
        return false;
    f_.list->setText(list);
    // Measured after the text is set, since the height depends on how the new lines wrap at the
    // label's width.
    const int height = list.isEmpty() ? 0 : f_.list->heightForWidth(f_.list->width());
    f_.list->resize(f_.list->width(), height);
    f_.panel->resize(f_.panel->width(),
                     height ? f_.list->y() + height + scaled(8) : designedHeight_);
    return true;
}

// Reads the texts as the fields show them, so s and k are still "…" while the rank is being found;
// the sketch only decides whether c is included.
QStringList SketchPanel::lines(const Sketch &sketch) const
{
    QStringList lines{QStringLiteral("j = %1   m = %2   r = %3%4   n = %5   s = %6   k = %7")
                          .arg(f_.j->text(), f_.m->text(), f_.r->text(),
                               sketch.kind == StructureKind::Frame
                                   ? QStringLiteral("   c = ") + f_.c->text()
                                   : QString(),
                               f_.n->text(), f_.s->text(), f_.k->text()),
                      f_.verdict->text()};
    // Splitting an empty text would add one blank line.
    if (!f_.list->text().isEmpty())
        lines += f_.list->text().split(u'\n');
    return lines;
}

} // namespace frames
