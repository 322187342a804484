// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchAnswers.h"

#include "Dialogs.h"
#include "SketchForms.h"
#include "SketchReasons.h"
#include "Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "answer_marks.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace frames {

namespace {

// What a field of the form asks for.
struct Asked {
    AnswerOf of;
    std::size_t index;
    Quantity quantity;
    // 'a' or 'b' for a shear or a moment of a member; empty for the quantities that have one
    // value, so that comparing it never separates two of those.
    std::optional<char> end;
    QString label;
};

// Together these four make an answer's identity; its value plays no part. The shear of member 2 at
// 'a' and at 'b' are thus two answers.
bool sameQuantity(const Answer &a, const Asked &f)
{
    return a.of == f.of && a.index == f.index && a.quantity == f.quantity && a.end == f.end;
}

} // namespace

SketchAnswers::SketchAnswers() = default;
// Destroying key_ needs AnswerKey as a complete type, which it is here.
SketchAnswers::~SketchAnswers() = default;

// Keeps the sketch beside the answers because their indices mean nothing without it: follow()
// looks them up there. A key already made may stay, since mark() compares its sketch before using
// it.
void SketchAnswers::begin(Answers answers, const Sketch &sketch)
{
    answers_ = std::move(answers);
    answeredOn_ = sketch;
    marking_.reset();
}

void SketchAnswers::end()
{
    answers_.reset();
    answeredOn_.reset();
    marking_.reset();
    key_.reset();
}

// Call it after an edit of the sketch. It leaves no marking behind, so mark() has to run again
// before marks() has anything to show.
void SketchAnswers::follow(const Sketch &sketch)
{
    key_.reset();
    marking_.reset();
    if (!answers_)
        return;
    // An edit may number the joints, members and supports anew: each answer follows what it
    // is of to its new number, by where that is drawn (a member by its ends in their order, a
    // support by its joint and type), and goes with it where it is gone.
    const Sketch before = answeredOn_ ? *answeredOn_ : sketch;
    const auto jointAt = [&](Joint at) -> std::optional<std::size_t> {
        const auto found = std::find(sketch.joints.begin(), sketch.joints.end(), at);
        if (found == sketch.joints.end())
            return std::nullopt;
        return std::size_t(found - sketch.joints.begin());
    };
    // Gives the new index of what an answer is of, or none if it is gone. With joint 0 deleted
    // from three, an answer on old joint 2 finds the same joint at index 1.
    const auto now = [&](const Answer &a) -> std::optional<std::size_t> {
        switch (a.of) {
        case AnswerOf::Joint:
            if (a.index >= before.joints.size())
                return std::nullopt;
            return jointAt(before.joints[a.index]);
        case AnswerOf::Member: {
            if (a.index >= before.members.size())
                return std::nullopt;
            const Member &m = before.members[a.index];
            const std::optional<std::size_t> ja = jointAt(before.joints[m.a]),
                                             jb = jointAt(before.joints[m.b]);
            // SIZE_MAX fills in for an end that is gone, only so that the value searched for can
            // be built; the test below refuses such a member whatever the search found.
            const auto found = std::find(sketch.members.begin(), sketch.members.end(),
                                         Member{ja.value_or(SIZE_MAX), jb.value_or(SIZE_MAX)});
            if (!ja || !jb || found == sketch.members.end())
                return std::nullopt;
            return std::size_t(found - sketch.members.begin());
        }
        case AnswerOf::Support:
            break;
        }
        if (a.index >= before.supports.size())
            return std::nullopt;
        const Support &was = before.supports[a.index];
        const std::optional<std::size_t> j = jointAt(before.joints[was.joint]);
        // With the joint gone, j is empty and the loop is never entered, so *j is read only when
        // it holds a value.
        for (std::size_t s = 0; j && s < sketch.supports.size(); ++s) {
            if (sketch.supports[s].joint == *j && sketch.supports[s].type == was.type)
                return s;
        }
        return std::nullopt;
    };
    // The survivors keep their order. With member 1 of three deleted, answers on members 0, 1 and
    // 2 become answers on members 0 and 1, the latter being the old 2.
    std::vector<Answer> kept;
    for (Answer &a : answers_->answers) {
        if (const std::optional<std::size_t> index = now(a)) {
            a.index = *index;
            kept.push_back(std::move(a));
        }
    }
    answers_->answers = std::move(kept);
    // The next edit is compared with this sketch, whose numbers the kept answers now carry.
    answeredOn_ = sketch;
}

// Builds the form's fields, asks for their texts, reads them all and only then edits the answers.
// There must be answers begun, as answers_ is used unchecked. True means that some answer changed;
// marks() pairs verdicts with answers by position, so mark() must run again before it. A valid
// member takes precedence over a joint.
bool SketchAnswers::ask(QWidget *owner, const Sketch &sketch, std::optional<std::size_t> joint,
                        std::optional<std::size_t> member)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    std::vector<Asked> fields;
    QString title;
    if (member && *member < sketch.members.size()) {
        const std::size_t i = *member;
        title = qtext(u"پاسخ شما برای عضو ") + island(QString::number(i));
        fields.push_back({AnswerOf::Member, i, Quantity::Axial, std::nullopt,
                          qtext(u"نیروی محوری N (kN، کشش مثبت)")});
        // Only a frame's members are asked for shear and moment, each at both ends: five fields in
        // all, against the single axial force otherwise.
        if (frame) {
            for (const char end : {'a', 'b'}) {
                const QString at = qtext(u" در سر ") + island(QString(QLatin1Char(end)));
                fields.push_back({AnswerOf::Member, i, Quantity::Shear, end,
                                  qtext(u"برش V") + at + qtext(u" (kN، ساعتگرد مثبت)")});
            }
            for (const char end : {'a', 'b'}) {
                const QString at = qtext(u" در سر ") + island(QString(QLatin1Char(end)));
                fields.push_back({AnswerOf::Member, i, Quantity::Moment, end,
                                  qtext(u"لنگر خمشی M") + at + qtext(u" (kN·m، افتادگی مثبت)")});
            }
        }
    } else if (joint && *joint < sketch.joints.size()) {
        const std::size_t j = *joint;
        title = qtext(u"پاسخ شما برای گره ") + island(QString::number(j));
        // Reactions belong to supports, so each support on this joint adds its own fields under
        // its own index. A frame joint with one fixed support gets three reactions, two
        // displacements and a rotation: six fields.
        for (std::size_t s = 0; s < sketch.supports.size(); ++s) {
            if (sketch.supports[s].joint != j)
                continue;
            const QString of = qtext(u" تکیه‌گاه ") + island(QString::number(s));
            fields.push_back({AnswerOf::Support, s, Quantity::X, std::nullopt,
                              qtext(u"واکنش x") + of + qtext(u" (kN، به راست مثبت)")});
            fields.push_back({AnswerOf::Support, s, Quantity::Y, std::nullopt,
                              qtext(u"واکنش y") + of + qtext(u" (kN، به بالا مثبت)")});
            if (sketch.supports[s].type == SupportType::Fixed)
                fields.push_back({AnswerOf::Support, s, Quantity::M, std::nullopt,
                                  qtext(u"لنگر واکنش") + of + qtext(u" (kN·m، پادساعتگرد مثبت)")});
        }
        fields.push_back({AnswerOf::Joint, j, Quantity::X, std::nullopt,
                          qtext(u"جابه‌جایی x گره (به راست مثبت)")});
        fields.push_back({AnswerOf::Joint, j, Quantity::Y, std::nullopt,
                          qtext(u"جابه‌جایی y گره (به بالا مثبت)")});
        if (frame)
            fields.push_back({AnswerOf::Joint, j, Quantity::Rotation, std::nullopt,
                              qtext(u"دوران گره (پادساعتگرد مثبت)")});
    } else {
        return false;
    }
    // Both lists run parallel to fields; the k-th text typed is later taken as the answer to the
    // k-th field.
    QStringList labels, initial;
    for (const Asked &f : fields) {
        labels << f.label;
        const auto given = std::find_if(answers_->answers.begin(), answers_->answers.end(),
                                        [&](const Answer &a) { return sameQuantity(a, f); });
        initial << (given == answers_->answers.end() ? QString()
                                                     : QString::fromStdString(given->given.text));
    }
    const std::optional<QStringList> typed = askTexts(owner, title, labels, initial);
    if (!typed)
        return false;
    // Every value read before any is kept: a form with one unreadable value changes nothing.
    std::vector<std::optional<StudentNumber>> values;
    for (const QString &text : *typed) {
        const std::string written = text.trimmed().toStdString();
        // A blank field is no error but means no answer. The empty entry keeps values in step with
        // fields, and below it removes an answer given earlier.
        if (written.empty()) {
            values.emplace_back();
            continue;
        }
        std::optional<StudentNumber> value = studentNumber(written);
        if (!value) {
            tell(owner, qtext(u"این عدد خوانده نشد: ") + island(text.trimmed()) +
                            qtext(u". عددی صحیح یا اعشاری، کسری مانند ") +
                            island(QStringLiteral("-75/4")) +
                            qtext(u" یا ریشه‌ای مانند ") +
                            island(QStringLiteral("25√2")) + qtext(u" بنویسید."));
            return false;
        }
        values.push_back(std::move(value));
    }
    bool changed = false;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const Asked &f = fields[k];
        // Searched anew for each field, because the erase and push_back of earlier rounds
        // invalidate iterators into the vector.
        auto given = std::find_if(answers_->answers.begin(), answers_->answers.end(),
                                  [&](const Answer &a) { return sameQuantity(a, f); });
        if (!values[k]) {
            if (given != answers_->answers.end()) {
                answers_->answers.erase(given);
                changed = true;
            }
        } else if (given == answers_->answers.end()) {
            answers_->answers.push_back({f.of, f.index, f.quantity, f.end, *values[k], 0});
            changed = true;
        } else if (given->given.text != values[k]->text) {
            given->given = *values[k];
            changed = true;
        }
    }
    return changed;
}

// Leaves either a marking or a note that says why there is none; without answers it leaves
// neither. The key is the costly part and is made again only for a different sketch.
void SketchAnswers::mark(const Sketch &sketch)
{
    marking_.reset();
    note_.clear();
    if (!answers_)
        return;
    if (!key_ || key_->sketch != sketch) {
        // The old key goes first, so that when the new one throws TooLarge none is left for
        // another sketch, and the next call tries again.
        key_.reset();
        try {
            const WaitCursor waiting;
            key_ = std::make_unique<const AnswerKey>(sketch);
        } catch (const TooLarge &) {
            note_ = qtext(
                u"این طرح برای سنجیدن پاسخ‌ها بیش از اندازه بزرگ است.");
            return;
        }
    }
    const std::optional<Statics> &statics = key_->study.statics;
    // The key stays although nothing is marked, so asking again about the same sketch comes
    // straight back to this note without studying it anew.
    if (statics && statics->solution == Solution::NeedsStiffness) {
        note_ = qtext(
            u"نیروهای این طرح به سختی اعضای صلب نیاز دارند (EA، EI): پاسخ‌ها سنجیده "
            u"نمی‌شوند.");
        return;
    }
    try {
        // If mark throws, the assignment does not happen and marking_ stays empty from the reset
        // above.
        marking_ = key_->marker.mark(*answers_);
    } catch (const AnswersError &error) {
        // The reason names the answer's place in the file, which reads left to right.
        note_ = qtext(u"این پاسخ با این طرح نمی‌خواند: ") +
                island(QString::fromUtf8(error.what()));
    }
}

// The instruction always comes first, then the note, then the marking's lines, which are left out
// while no answer has been given.
QStringList SketchAnswers::lines() const
{
    QStringList out{qtext(
        u"بررسی پاسخ‌ها: نیروها پنهان‌اند. روی عضو یا گره کلیک کنید (یا «نوشتن "
        u"پاسخ…» در منوی «پرونده») و پاسخ خود را بنویسید.")};
    if (!note_.isEmpty())
        out << note_;
    if (marking_ && answers_ && !answers_->answers.empty()) {
        for (const std::string &line : markingLines(*answers_, *marking_))
            out << QString::fromStdString(line);
    }
    return out;
}

std::vector<SketchView::Overlay::Mark> SketchAnswers::marks() const
{
    std::vector<SketchView::Overlay::Mark> out;
    if (!marking_ || !answers_)
        return out;
    for (std::size_t i = 0; i < answers_->answers.size(); ++i) {
        const Answer &a = answers_->answers[i];
        // Verdicts are matched to answers by position, which holds only while the answers are
        // those that were marked.
        const Verdict verdict = marking_->verdicts[i];
        // A support's and a joint's answers share one mark a place; the worst verdict shows.
        auto at = std::find_if(out.begin(), out.end(), [&](const auto &m) {
            return std::tie(m.of, m.index) == std::tie(a.of, a.index);
        });
        if (at == out.end())
            out.push_back({a.of, a.index, verdict});
        else
            at->verdict = std::max(at->verdict, verdict);
    }
    return out;
}

// The joint of the marking's first broken entry; none when nothing is marked or nothing is broken.
std::optional<std::size_t> SketchAnswers::ringed() const
{
    if (marking_ && marking_->firstBroken)
        return marking_->firstBroken->joint;
    return std::nullopt;
}

bool SketchAnswers::askByNumber(QWidget *owner, const Sketch &sketch)
{
    // The place of the choice in the list given to askTexts: 0 for a member, otherwise a joint.
    int chosen = 0;
    const std::optional<QStringList> typed = askTexts(
        owner, QStringLiteral("نوشتن پاسخ"), {QStringLiteral("شماره")}, {QString()},
        {QStringLiteral("عضو"), QStringLiteral("گره (و تکیه‌گاه آن)")}, &chosen);
    if (!typed)
        return false;
    bool read = false;
    // toULongLong reads ASCII digits only, hence the conversion. An empty, negative or non-numeric
    // text leaves read false. Numbers count from zero: with three members, 0 to 2 pass and 3 is
    // refused.
    const qulonglong index = forms::withAsciiDigits(typed->front().trimmed()).toULongLong(&read);
    const std::size_t count = chosen == 0 ? sketch.members.size() : sketch.joints.size();
    if (!read || index >= count) {
        tell(owner,
             QStringLiteral("طرح چنین عضو یا گرهی ندارد: ") + island(typed->front().trimmed()));
        return false;
    }
    return chosen == 0 ? ask(owner, sketch, std::nullopt, std::size_t(index))
                       : ask(owner, sketch, std::size_t(index), std::nullopt);
}

bool SketchAnswers::openFile(QWidget *owner, const Sketch &sketch)
{
    const QString path =
        chooseFile(owner, FileUse::Open, QStringLiteral("باز کردن پاسخ‌ها"),
                   QString(), QStringLiteral("پاسخ‌ها (*.answers)"));
    if (path.isEmpty())
        return false;
    try {
        // The file is read before begin() is entered, so one that cannot be read leaves the
        // present answers and their marking as they were.
        begin(readAnswersInput(QFile::encodeName(path).toStdString()), sketch);
    } catch (const AnswersError &error) {
        // The reason names the place in the file, which reads left to right.
        tell(owner, QStringLiteral("پروندهٔ پاسخ‌ها خوانده نشد:\n") + path +
                        u'\n' + island(QString::fromUtf8(error.what())));
        return false;
    }
    return true;
}

// Needs answers begun, since they are written unchecked; a cancelled dialog writes nothing.
void SketchAnswers::saveFile(QWidget *owner, const QString &sketchFile)
{
    QString path = chooseFile(owner, FileUse::Save, QStringLiteral("ذخیرهٔ پاسخ‌ها"),
                              QString(), QStringLiteral("پاسخ‌ها (*.answers)"));
    if (path.isEmpty())
        return;
    // Only the part after the last dot counts, in either case: work.ANSWERS stays, while work.txt
    // becomes work.txt.answers.
    if (QFileInfo(path).suffix().toLower() != u"answers")
        path += QStringLiteral(".answers");
    // The sketch is named relative to the answers' folder, so the two can be moved together: from
    // /a/b/x.answers, /a/s is ../s. A sketch without a file passes none. This comes before
    // writeAnswers turns the answers into text.
    nameSketch(sketchFile.isEmpty()
                   ? std::nullopt
                   : std::optional(QFile::encodeName(
                                       QFileInfo(path).absoluteDir().relativeFilePath(sketchFile))
                                       .toStdString()));
    writtenOrSaid(owner, path, writeAnswers(*answers_),
                  QStringLiteral("پاسخ‌ها ذخیره نشدند:"));
}

} // namespace frames
