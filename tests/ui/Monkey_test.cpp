// SPDX-License-Identifier: GPL-3.0-or-later
// Random real input across all seven windows from fixed seeds, checked after every event
// against an oracle of the test's own: the count model and the rules written out here.
#include "CountModel.h"
#include "Harness.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "rules.h"

#include <QDesktopServices>
#include <QUrl>

#include <map>
#include <optional>
#include <random>
#include <variant>

using namespace frames;

namespace {

// Drives the running program with random keys, clicks and window closings, and after each event
// compares every text field with what the rules predict. The test function seeds the generator and
// repeats step, which records the state, lets act make one event, and then works out the expected
// results and failure messages from the fields as they now stand. Signal handlers set up by watch
// tell step about changes it could not see from the texts alone. The first mismatch is stored in
// problem and ends that seed's run with the event's number and description.
std::u16string u16(const QString &text)
{
    return text.toStdU16String();
}
QString qs(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

// Must match the program's message character for character. The quotes are two apostrophes on each
// side, so the text 1x gives ''1x'' is not a valid integer value.
QString conversionMessage(const QString &text)
{
    return QStringLiteral("''") + text + QStringLiteral("'' is not a valid integer value.");
}

// The oracle's verdict on one rule: its text, or the text of the first field that does not
// convert.
struct Outcome {
    // Empty when a field did not convert; failing then holds that field's text, for use in the
    // expected message.
    std::optional<QString> value;
    QString failing;
};

// The size of Count picks the parser: eight bytes go to count64, anything else to count32. The
// frame and truss rules read 64-bit counts, the two verdicts 32-bit ones.
template <typename Count> std::optional<Count> read(MaskEdit *field, QString &failing)
{
    const auto count = [&] {
        if constexpr (sizeof(Count) == 8)
            return model::count64(u16(field->text()));
        else
            return model::count32(u16(field->text()));
    }();
    // Only the first failure is kept, since the program is expected to report that one.
    if (!count && failing.isNull())
        failing = field->text();
    return count;
}

// Converts the fields in the given order, stopping at the first that fails.
template <typename Count, std::size_t N>
std::optional<std::array<__int128, N>> readAll(const std::array<MaskEdit *, N> &fields,
                                               QString &failing)
{
    // Widened to 128 bits so that the rules can add and multiply without overflow: even six times
    // the largest 64-bit count, with the other terms added, fits easily.
    std::array<__int128, N> counts{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto count = read<Count>(fields[i], failing);
        if (!count)
            return std::nullopt;
        counts[i] = *count;
    }
    return counts;
}

// The order of the fields, 2, 1, 3, 4, is part of the rule: it decides whose text is named when
// several do not convert. It differs from the order of their numbers, so it must not be tidied.
Outcome frameDegree(FrameWindow *w, int factor)
{
    Outcome out;
    if (const auto c = readAll<std::int64_t>(
            std::array{w->MaskEdit2, w->MaskEdit1, w->MaskEdit3, w->MaskEdit4}, out.failing)) {
        // With factor 3 and the counts 3, 3, 4, 0 in reading order, this gives 3 * 3 + 3 - 3 * 4 -
        // 0 = 0.
        const auto [m, r, j, cc] = *c;
        out.value = qs(model::decimal(factor * m + r - factor * j - cc));
    }
    return out;
}

// Same scheme as frameDegree, with three fields. With factor 2 and the counts 3, 9, 6 the result
// is 3 + 9 - 12 = 0; with 8 in place of 9 it is -1.
Outcome trussDegree(TrussWindow *w, int factor)
{
    Outcome out;
    if (const auto c = readAll<std::int64_t>(std::array{w->MaskEdit1, w->MaskEdit2, w->MaskEdit3},
                                             out.failing)) {
        const auto [Ra, ma, j] = *c;
        out.value = qs(model::decimal(Ra + ma - factor * j));
    }
    return out;
}

// Picks one of three texts by comparing left with right; equality has its own text, so the
// boundary belongs to neither side.
QString threeWay(__int128 left, __int128 right, std::u16string_view less, std::u16string_view equal,
                 std::u16string_view more)
{
    return QStringView(left < right ? less : left == right ? equal : more).toString();
}

// Fields 4 and 5 are read before field 1, so a bad text in either of them is the one reported.
// With 3 and 0 there, a 2 in field 1 is unstable, a 3 determinate and a 4 indeterminate.
Outcome externalVerdict(TForm7 *w)
{
    Outcome out;
    if (const auto c = readAll<std::int32_t>(std::array{w->MaskEdit4, w->MaskEdit5, w->MaskEdit1},
                                             out.failing)) {
        const auto [r, Rc, Ra] = *c;
        out.value = threeWay(Ra, r + Rc, verdict::externallyUnstable,
                             verdict::externallyDeterminate, verdict::externallyIndeterminate);
    }
    return out;
}

// Field 2 is compared with twice field 3 less the sum of fields 4 and 5. With 3, 0 and 4 in fields
// 4, 5 and 3 the boundary is 2 * 4 - 3 = 5, so 4 is unstable, 5 determinate and 6 indeterminate.
Outcome internalVerdict(TForm7 *w)
{
    Outcome out;
    if (const auto c = readAll<std::int32_t>(
            std::array{w->MaskEdit4, w->MaskEdit5, w->MaskEdit3, w->MaskEdit2}, out.failing)) {
        const auto [r, Rc, j, ma] = *c;
        out.value = threeWay(ma, 2 * j - (r + Rc), verdict::internallyUnstable,
                             verdict::internallyDeterminate, verdict::internallyIndeterminate);
    }
    return out;
}

// The digits 0 to 3 stand twice and so come up twice as often. The long pieces sit at or beyond
// integer limits: 9223372036854775807 is the largest signed 64-bit value and 2147483648 is one
// more than the largest signed 32-bit one. Signs, hex marks and non-Latin digits and letters
// exercise the conversion's other paths.
const QStringList typedPieces = {
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "0",
    "1",
    "2",
    "3",
    "-",
    "+",
    " ",
    "$",
    "x",
    "X",
    "0x",
    "a",
    "f",
    "A",
    "F",
    "g",
    QStringLiteral("۱"),
    QStringLiteral("۲"),
    QStringLiteral("٣"),
    QStringLiteral("س"),
    QStringLiteral("ی"),
    "99999999999999999999",
    "9223372036854775807",
    "2147483648",
    "FFFFFFFF",
    ".",
    ",",
};

// Tab stands three times and Backtab twice among the sixteen, because moving the focus into a
// result field is what makes the truss and verdict windows compute.
const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete,  Qt::Key_Home,   Qt::Key_End,
                        Qt::Key_Left,      Qt::Key_Right,   Qt::Key_Up,     Qt::Key_Down,
                        Qt::Key_Tab,       Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Space,
                        Qt::Key_Escape,    Qt::Key_Tab,     Qt::Key_Tab,    Qt::Key_Backtab};

} // namespace

// Takes https links in place of the desktop's browser, so that a random click on one starts
// nothing outside the test. Qt finds the slot by its name, "open", and needs its single QUrl
// parameter.
class Opener : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl &) {}
};

// One object serves all seeds, so whatever a run changes in the members has to be reset at its
// start.
class MonkeyTest : public test::WindowTest {
    Q_OBJECT
private slots:
    void init()
    {
        startProgram();
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &opener, "open");
    }
    void cleanup()
    {
        // The registration is global to the process and refers to opener, so it is undone after
        // each run.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        endProgram();
    }

    void randomEventsKeepEveryInvariant_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("events");
        // Each seed is a row of its own. The same seed replays the same choices with the same
        // standard library, as long as no call to pick is added, removed or moved.
        for (unsigned seed : {1u, 2u, 3u})
            QTest::newRow(qPrintable(QS("seed %1").arg(seed))) << seed << 10000;
    }

    void randomEventsKeepEveryInvariant()
    {
        QFETCH(unsigned, seed);
        QFETCH(int, events);
        rng.seed(seed);
        resultsChecked = valuesComputed = failuresSeen = windowChanges = 0;
        problem.clear();
        pending.clear();
        // Needs the forms to exist, which is why it comes after init has started the program.
        watch();
        for (int i = 0; i < events; ++i) {
            step();
            if (!problem.isEmpty())
                QFAIL(qPrintable(QStringLiteral("seed %1, event %2 (%3): %4")
                                     .arg(seed)
                                     .arg(i)
                                     .arg(lastEvent, problem)));
        }
        qInfo("seed %u: %d events; %d results checked, %d of them computed; %d failures checked; "
              "%d window changes",
              seed, events, resultsChecked, valuesComputed, failuresSeen, windowChanges);
    }

private:
    std::mt19937 rng;
    Opener opener;
    QString lastEvent, problem;
    QString pending;                         // the rest of a piece being typed, one key an event
    std::map<MaskEdit *, QString> emissions; // frame fields c, n: non-empty texts they changed to
    // The window whose clear button was clicked during the current step, or null.
    QWidget *clearedIn = nullptr;
    int resultsChecked = 0, valuesComputed = 0, failuresSeen = 0, windowChanges = 0;

    // Gives 0 to n - 1, evenly spread; n must be at least 1. So pick(100) < 30 holds for 30 events
    // in 100.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    static QList<Window *> windows()
    {
        // A window not made yet is null here and is left out, so the list can grow during a run.
        QList<Window *> all;
        for (Role role : allRoles) {
            if (Window *window = Window::of(role))
                all << window;
        }
        return all;
    }

    // The handlers only take notes; step empties them before each event and judges them after it.
    void watch()
    {
        for (FrameWindow *w :
             {static_cast<FrameWindow *>(Form2), static_cast<FrameWindow *>(Form3)}) {
            for (MaskEdit *field : {w->MaskEdit4, w->MaskEdit5})
                connect(field, &MaskEdit::textChanged, this, [this, field](const QString &text) {
                    // A change to empty text is not noted, since no recomputation is expected from
                    // it; clearing a field therefore leaves emissions as it was.
                    if (!text.isEmpty())
                        emissions[field] = text;
                });
        }
        const QList<Button *> clears{Form2->Button2, Form3->Button2, Form5->Button2, Form6->Button2,
                                     Form7->Button2};
        for (Button *clear : clears)
            connect(clear, &Button::clicked, this, [this, clear] { clearedIn = clear->window(); });
    }

    // Makes exactly one event, or none. The order of the branches matters: the exit buttons are
    // guarded first, a piece half typed goes on next, and only then does the random number choose.
    // Without a focus widget, the key branches are passed over and every number below 98 becomes a
    // click.
    void act(Window *shown)
    {
        const int kind = pick(100);
        QWidget *focus = QApplication::focusWidget();
        if ((focus == Form1->Button4 || focus == Form1->Button8) && kind < 70) {
            // Space or Enter on the exit button would end the run; the sketch window's
            // drawing is no count model's, and its file dialogs would wait for a person.
            pending.clear();
            lastEvent = QStringLiteral("key Tab on %1").arg(focus->objectName());
            QTest::keyClick(focus, Qt::Key_Tab);
        } else if (!pending.isEmpty() && focus) {
            lastEvent =
                QStringLiteral("type \"%1\" into %2").arg(pending.front(), focus->objectName());
            type(focus, pending.front());
            pending.remove(0, 1);
        } else if (kind < 30 && qobject_cast<MaskEdit *>(focus)) {
            // Select the whole text, then type a fresh small count over it, so that many
            // computations succeed.
            pending = QString::number(pick(30) - (pick(8) == 0 ? 10 : 0));
            lastEvent = QStringLiteral("select all of %1").arg(focus->objectName());
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        } else if (kind < 40 && focus) {
            pending = typedPieces[pick(int(typedPieces.size()))];
            lastEvent =
                QStringLiteral("type \"%1\" into %2").arg(pending.front(), focus->objectName());
            type(focus, pending.front());
            pending.remove(0, 1);
        } else if (kind < 70 && focus) {
            const Qt::Key k = keys[pick(int(std::size(keys)))];
            lastEvent = QStringLiteral("key %1 on %2").arg(int(k), 0, 16).arg(focus->objectName());
            // Backtab is sent with Shift held, as a keyboard sends it.
            QTest::keyClick(focus, k, k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (kind < 98) {
            // Half the clicks go to fields, so that a visit lasts.
            QList<QWidget *> targets = shown->findChildren<QWidget *>();
            const QList<MaskEdit *> fields = shown->findChildren<MaskEdit *>();
            if (!fields.isEmpty() && pick(2))
                targets = QList<QWidget *>(fields.begin(), fields.end());
            targets.removeAll(Form1->Button4); // the exit button would end the run
            targets.removeAll(Form1->Button8);
            // The list must not be empty here, or pick would be given 0.
            QWidget *target = targets[pick(int(targets.size()))];
            lastEvent = QStringLiteral("click on %1").arg(target->objectName());
            clickOn(target);
        } else if (shown != Form1) {
            // Reached by two numbers in a hundred. On Form1 they do nothing, and the event stays
            // described as "nothing".
            lastEvent = QStringLiteral("close %1").arg(shown->objectName());
            shown->close();
        }
    }

    void step()
    {
        Window *before = shownWindow();
        QWidget *focusBefore = QApplication::focusWidget();
        // Taken from every window, hidden ones too, so that an event that alters a field elsewhere
        // is also found.
        std::map<MaskEdit *, QString> texts;
        for (Window *w : windows())
            for (MaskEdit *field : w->findChildren<MaskEdit *>())
                texts[field] = field->text();
        // The failures list keeps growing, so its length now marks where this event's messages
        // will begin.
        const qsizetype failed = failures.size();
        emissions.clear();
        clearedIn = nullptr;
        lastEvent = QStringLiteral("nothing");

        act(before);

        Window *after = shownWindow();
        int shownCount = 0;
        for (Window *w : windows())
            shownCount += w->isVisible();
        if (shownCount != 1)
            return fail(QStringLiteral("%1 windows are shown").arg(shownCount));
        // Without the wait, the next step could find no focus widget or send its key before the
        // new window is ready.
        if (after != before && !QTest::qWaitForWindowActive(after))
            return fail(QStringLiteral("the shown window did not become active"));
        const QStringList newFailures = failures.mid(failed);
        failuresSeen += int(newFailures.size());
        windowChanges += after != before;

        // Which fields may have changed, and what the rules say they must hold now.
        std::map<MaskEdit *, QString> expected;
        QStringList expectedFailures;
        bool failuresChecked = true;
        // For windows that compute when the focus enters a result field. The focus must have moved
        // there within the same window during this event; staying in the field, or arriving by a
        // change of window, promises nothing. The outcome is worked out before the call in any
        // case but used only on entry.
        auto expectEntry = [&](MaskEdit *result, const Outcome &outcome) {
            const bool entered =
                after == before && focusBefore != result && QApplication::focusWidget() == result;
            if (!entered)
                return;
            if (outcome.value) {
                expected[result] = *outcome.value;
                ++valuesComputed;
            } else
                expectedFailures << conversionMessage(outcome.failing);
        };
        // Comes before the window's own rule: after a clear, every field of that window must be
        // empty, its results included.
        if (clearedIn) {
            for (MaskEdit *field : clearedIn->findChildren<MaskEdit *>())
                expected[field] = QString();
        } else if (auto *frame = qobject_cast<FrameWindow *>(before)) {
            // Frame windows compute when field 4 or 5 changes to a non-empty text, not on entry,
            // so the notes from watch decide here.
            if (!emissions.empty()) {
                const Outcome outcome = frameDegree(frame, before == Form2 ? 3 : 6);
                if (outcome.value) {
                    expected[frame->MaskEdit5] = *outcome.value;
                    ++valuesComputed;
                } else {
                    // The number of messages is left open, as one event may change a field more
                    // than once: at least one must appear, and all must carry the expected text.
                    failuresChecked = false;
                    for (const QString &message : newFailures) {
                        if (message != conversionMessage(outcome.failing))
                            return fail(QStringLiteral("shown \"%1\", expected \"%2\"")
                                            .arg(message, conversionMessage(outcome.failing)));
                    }
                    if (newFailures.isEmpty())
                        return fail(
                            QStringLiteral("no failure shown for \"%1\"").arg(outcome.failing));
                }
            }
        } else if (auto *truss = qobject_cast<TrussWindow *>(before)) {
            expectEntry(truss->MaskEdit4, trussDegree(truss, before == Form5 ? 2 : 3));
        } else if (before == Form7) {
            // Both verdicts are offered, but at most one of the two fields can have the focus, so
            // at most one is expected.
            expectEntry(Form7->MaskEdit6, externalVerdict(Form7));
            expectEntry(Form7->MaskEdit7, internalVerdict(Form7));
        }

        // Also catches a message no rule called for, as the expected list is then empty.
        if (failuresChecked && newFailures != expectedFailures)
            return fail(QStringLiteral("failures shown: [%1], expected: [%2]")
                            .arg(newFailures.join(u'|'), expectedFailures.join(u'|')));
        for (const auto &[field, old] : texts) {
            const QString now = field->text();
            // Looked up first, so a predicted result is checked even in the field that had the
            // focus.
            if (const auto it = expected.find(field); it != expected.end()) {
                ++resultsChecked;
                if (now != it->second)
                    return fail(QStringLiteral("%1 holds \"%2\", expected \"%3\"")
                                    .arg(field->objectName(), now, it->second));
            } else if (now != old && field != focusBefore) {
                // A result the user typed into is the typed field; any other change is wrong,
                // except a frame result that a failing recomputation left as the user typed it.
                return fail(QStringLiteral("%1 of %2 changed from \"%3\" to \"%4\"")
                                .arg(field->objectName(), field->window()->objectName(), old, now));
            }
        }
    }

    // Only stores the text. QFAIL leaves just the function it stands in, so the loop in the test
    // function raises it, where the seed and the event number are known.
    void fail(const QString &what) { problem = what; }
};

FRAMES_TEST_MAIN(MonkeyTest)
#include "Monkey_test.moc"
