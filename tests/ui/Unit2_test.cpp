// SPDX-License-Identifier: GPL-3.0-or-later
// The plane and space frame windows: the degree recomputed as c or n changes.
#include "Harness.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

using namespace frames;

namespace {

// Messages put two single quotes on each side of the rejected text, so an empty text gives four in
// a row and "abc" gives ''abc''.
const QString emptyFailure = QStringLiteral("'''' is not a valid integer value.");

} // namespace

// Each test starts in the plane frame window, opened from the menu. MaskEdit1 to MaskEdit4 take r,
// m, j and c, and MaskEdit5 shows n.
class FrameWindowTest : public test::WindowTest {
    Q_OBJECT
private slots:
    void init()
    {
        startProgram();
        clickOn(Form1->Button1);
        // Focus and keys depend on the active window, so the tests must not start before Form2 is
        // active.
        waitActive(Form2);
    }
    void cleanup() { endProgram(); }

    // The Overview's typical request: r, m, j compute nothing; the change of c does.
    void typicalRequest()
    {
        type(Form2->MaskEdit1, QStringLiteral("6"));
        key(Qt::Key_Tab);
        type(Form2->MaskEdit2, QStringLiteral("3"));
        key(Qt::Key_Tab);
        type(Form2->MaskEdit3, QStringLiteral("4"));
        // With r, m and j complete the result is still empty, because no change to these three
        // starts a computation.
        QCOMPARE(Form2->MaskEdit5->text(), QString());
        key(Qt::Key_Tab);
        type(Form2->MaskEdit4, QStringLiteral("0"));
        // 3×3 + 6 − 3×4 − 0 = 3.
        QCOMPARE(Form2->MaskEdit5->text(), QStringLiteral("3"));
        QCOMPARE(failures, QStringList());
    }

    void degrees_data()
    {
        QTest::addColumn<bool>("space");
        QTest::addColumn<QString>("r");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("j");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("n");
        QTest::newRow("plane") << false << QS("6") << QS("3") << QS("4") << QS("0") << QS("3");
        // In space the factors are 6 instead of 3: 6×3 + 12 − 6×4 − 0 = 6.
        QTest::newRow("space") << true << QS("12") << QS("3") << QS("4") << QS("0") << QS("6");
        // A negative degree is a result like any other, not a failure: 3×1 + 0 − 3×2 − 0 = −3.
        QTest::newRow("negative") << false << QS("0") << QS("1") << QS("2") << QS("0") << QS("-3");
        // Leading blanks, a plus sign and the prefixes $ and 0x are accepted. $C is 12, so these
        // are the counts of the "space" row and give the same 6.
        QTest::newRow("hexadecimal and blanks")
            << true << QS("  $C") << QS("+3") << QS("0x4") << QS("0") << QS("6");
        // m is 2^62, and three times that exceeds the largest signed 64-bit integer,
        // 9223372036854775807. Arithmetic in that type would overflow, and floating point could
        // round.
        QTest::newRow("exact beyond 64 bits") << false << QS("0") << QS("4611686018427387904")
                                              << QS("0") << QS("0") << QS("13835058055282163712");
    }

    void degrees()
    {
        QFETCH(bool, space);
        QFETCH(QString, r);
        QFETCH(QString, m);
        QFETCH(QString, j);
        QFETCH(QString, c);
        QFETCH(QString, n);
        // Both windows are used through FrameWindow, so the same steps serve the plane and the
        // space rows.
        FrameWindow *window = Form2;
        if (space) {
            // The space window is reached through the menu, so the plane window that init() opened
            // has to be left first.
            clickOn(Form2->Button4);
            clickOn(Form1->Button2);
            waitActive(Form3);
            window = Form3;
        }
        type(window->MaskEdit1, r);
        type(window->MaskEdit2, m);
        type(window->MaskEdit3, j);
        clickOn(window->MaskEdit4);
        // c comes last because its change starts the computation; typed earlier, it would meet
        // empty counts and add failures.
        type(window->MaskEdit4, c);
        QCOMPARE(window->MaskEdit5->text(), n);
        QCOMPARE(failures, QStringList());
    }

    void failuresNameTheFirstFailingFieldInOrderMRJC_data()
    {
        QTest::addColumn<QString>("r");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("j");
        QTest::addColumn<QString>("failure");
        // Both m and r are invalid here, and the message is about the empty m, which shows that m
        // is read before r.
        QTest::newRow("m empty, r abc") << QS("abc") << QS("") << QS("4") << emptyFailure;
        QTest::newRow("m abc") << QS("6") << QS("abc") << QS("4")
                               << QStringLiteral("''abc'' is not a valid integer value.");
        // m is valid, so r is the next to be read: its x is reported and the y in j is never
        // mentioned.
        QTest::newRow("r after m") << QS("x") << QS("3") << QS("y")
                                   << QStringLiteral("''x'' is not a valid integer value.");
        // Blanks are accepted before a number, as in degrees_data(), but not after it. The message
        // keeps the blank inside the quotes.
        QTest::newRow("trailing blank in j")
            << QS("6") << QS("3") << QS("12 ")
            << QStringLiteral("''12 '' is not a valid integer value.");
        // Digits other than 0 to 9 are refused, even though the program's own texts are Persian.
        QTest::newRow("Persian digits in j")
            << QS("6") << QS("3") << QStringLiteral("۴")
            << QStringLiteral("''۴'' is not a valid integer value.");
    }

    void failuresNameTheFirstFailingFieldInOrderMRJC()
    {
        QFETCH(QString, r);
        QFETCH(QString, m);
        QFETCH(QString, j);
        QFETCH(QString, failure);
        type(Form2->MaskEdit1, r);
        type(Form2->MaskEdit2, m);
        type(Form2->MaskEdit3, j);
        type(Form2->MaskEdit4, QStringLiteral("0"));
        // The single keystroke in c gives exactly one message: reading stops at the first bad
        // field instead of listing them all.
        QCOMPARE(failures, QStringList{failure});
        QCOMPARE(Form2->MaskEdit5->text(), QString());
    }

    void everyKeystrokeInCOrNReportsAgain()
    {
        // Two characters are two changes of the text, "1" and then "12", and each reports the
        // empty m anew.
        type(Form2->MaskEdit4, QStringLiteral("12"));
        QCOMPARE(failures, QStringList({emptyFailure, emptyFailure}));
        type(Form2->MaskEdit5, QStringLiteral("7"));
        // The one keystroke in n adds a third failure, so editing the result field starts a
        // computation just as c does.
        QCOMPARE(failures.size(), 3);
        // The result field keeps what the user typed; c keeps its text.
        QCOMPARE(Form2->MaskEdit5->text(), QStringLiteral("7"));
        QCOMPARE(Form2->MaskEdit4->text(), QStringLiteral("12"));
    }

    void typingIntoTheResultIsUndone()
    {
        fill(QStringLiteral("6"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("0"));
        QCOMPARE(Form2->MaskEdit5->text(), QStringLiteral("3"));
        clickOn(Form2->MaskEdit5);
        key(Qt::Key_End);
        // The 9 makes the text "39" for a moment; that change recomputes n and puts 3 back.
        type(Form2->MaskEdit5, QStringLiteral("9"));
        QCOMPARE(Form2->MaskEdit5->text(), QStringLiteral("3"));
        // Emptying it by hand leaves it empty.
        key(Qt::Key_Backspace);
        // An emptied field starts no computation. If it did, the 3 would return at once and the
        // user could never clear the result.
        QCOMPARE(Form2->MaskEdit5->text(), QString());
        QCOMPARE(failures, QStringList());
    }

    void staleUntilCOrNChanges()
    {
        fill(QStringLiteral("6"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("0"));
        clickOn(Form2->MaskEdit3);
        key(Qt::Key_End);
        key(Qt::Key_Backspace);
        type(Form2->MaskEdit3, QStringLiteral("5"));
        // j is now 5, but the result still belongs to j = 4, since editing j computes nothing.
        QCOMPARE(Form2->MaskEdit5->text(), QStringLiteral("3"));
        clickOn(Form2->MaskEdit4);
        key(Qt::Key_End);
        // "0" becomes "00": the value of c is the same, but the changed text is enough to
        // recompute. The new j counts now: 9 + 6 − 15 − 0 = 0.
        type(Form2->MaskEdit4, QStringLiteral("0"));
        QCOMPARE(Form2->MaskEdit5->text(), QStringLiteral("0"));
    }

    void deletingAllOfCLeavesTheResult()
    {
        fill(QStringLiteral("6"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("10"));
        // 9 + 6 − 12 − 10 = −7.
        QCOMPARE(Form2->MaskEdit5->text(), QStringLiteral("-7"));
        clickOn(Form2->MaskEdit4);
        key(Qt::Key_End);
        key(Qt::Key_Backspace); // "1": recomputes
        // c is now 1, so 9 + 6 − 12 − 1 = 2.
        QCOMPARE(Form2->MaskEdit5->text(), QStringLiteral("2"));
        key(Qt::Key_Backspace); // "": nothing
        QCOMPARE(Form2->MaskEdit5->text(), QStringLiteral("2"));
        QCOMPARE(failures, QStringList());
    }

    void clearButtonEmptiesAllFiveSilently_data()
    {
        QTest::addColumn<bool>("withResult");
        QTest::newRow("with a result") << true;
        QTest::newRow("with failing counts") << false;
    }

    void clearButtonEmptiesAllFiveSilently()
    {
        QFETCH(bool, withResult);
        // With m as "abc" the typed 0 in c fails and n stays empty, so the second row begins
        // without a computed result.
        fill(QStringLiteral("6"), withResult ? QStringLiteral("3") : QStringLiteral("abc"),
             QStringLiteral("4"), QStringLiteral("0"));
        failures.clear();
        // This gives the result field something to clear in the failing case. The keystroke
        // reports a failure of its own, hence the second clear() below.
        if (!withResult)
            type(Form2->MaskEdit5, QStringLiteral("8"));
        failures.clear();
        // Clearing changes c and n as well, yet it must report nothing, even while m is still
        // invalid.
        clickOn(Form2->Button2);
        for (MaskEdit *field : {Form2->MaskEdit1, Form2->MaskEdit2, Form2->MaskEdit3,
                                Form2->MaskEdit4, Form2->MaskEdit5})
            QCOMPARE(field->text(), QString());
        QCOMPARE(failures, QStringList());
    }

    void theResultShowsItsWorkingWhenHovered()
    {
        const QString how = QS(
            "درجه نامعینی با نوشتن c حساب می‌شود:\nn = 3m + r − 3j − c");
        // Until there is a result, the hint gives the bare formula and says that writing c
        // computes it. The accessible description carries the same text for screen readers.
        QCOMPARE(Form2->MaskEdit5->toolTip(), how);
        QCOMPARE(Form2->MaskEdit5->accessibleDescription(), how);
        fill(QS("6"), QS("3"), QS("4"), QS("0"));
        const QString worked = QS("درجه نامعینی:\nn = 3m + r − 3j − c = 3×3 + 6 − 3×4 − 0 = 3");
        QCOMPARE(Form2->MaskEdit5->accessibleDescription(), worked);
        // Hovered, the field shows it.
        const QPoint at(5, 5);
        // The tooltip event is sent straight to the field, so the test does not depend on the
        // pointer's position or the hover delay.
        QHelpEvent hover(QEvent::ToolTip, at, Form2->MaskEdit5->mapToGlobal(at));
        QApplication::sendEvent(Form2->MaskEdit5, &hover);
        QTRY_COMPARE(QToolTip::text(), worked);
        QToolTip::hideText();
        // Another c with the same result is another computation: the working follows it.
        for (auto [field, count] :
             {std::pair(Form2->MaskEdit1, QS("63")), {Form2->MaskEdit4, QS("57")}}) {
            clickOn(field);
            // Selecting everything makes the typed count replace the old one instead of being
            // added to it.
            key(Qt::Key_A, Qt::ControlModifier);
            type(field, count); // c = 57 last: n is 3 again
        }
        // 9 + 63 − 12 − 57 = 3, as before. The hint must therefore be renewed with the
        // computation, not just when the number shown differs.
        QCOMPARE(Form2->MaskEdit5->text(), QS("3"));
        QCOMPARE(Form2->MaskEdit5->toolTip(),
                 QS("درجه نامعینی:\nn = 3m + r − 3j − c = 3×3 + 63 − 3×4 − 57 = 3"));
        clickOn(Form2->Button2);
        // Without a result the old working would be misleading, so clearing brings the bare
        // formula back.
        QCOMPARE(Form2->MaskEdit5->toolTip(), how);
    }

    void countFieldsSayWhatToCount()
    {
        // The hint tells how to count support reactions: 1 for a roller, 2 for a pinned and 3 for
        // a fixed support.
        QCOMPARE(
            Form2->MaskEdit1->toolTip(),
            QS("عکس العمل‌های تکیه‌گاهی: هر تکیه‌گاه غلتکی 1، مفصلی 2 و گیردار 3"));
        QVERIFY(!Form2->MaskEdit4->toolTip().isEmpty());
    }

    void qtsOwnTextsArePersianAndTheLayoutStays()
    {
        // translate() returns its source text when no translation is loaded, so an unchanged
        // "&Copy" means that the catalogue is absent and the test is skipped.
        const QString copy = QCoreApplication::translate("QLineEdit", "&Copy");
        if (copy == QS("&Copy"))
            QSKIP("Qt's Persian catalogue (qt6-translations-l10n) is not installed");
        // The Persian catalogue must not mirror the windows: they stay left to right, and the
        // field's context menu alone is checked to run right to left.
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(Form2->MaskEdit1->layoutDirection(), Qt::LeftToRight);
        QContextMenuEvent ask(QContextMenuEvent::Mouse, QPoint(5, 5),
                              Form2->MaskEdit1->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(Form2->MaskEdit1, &ask);
        QMenu *menu = nullptr;
        // The assignment inside the condition is intended: it is retried until a popup is open,
        // and `menu` then points to it.
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QCOMPARE(menu->layoutDirection(), Qt::RightToLeft);
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << action->text().section(u'\t', 0, 0); // without its shortcut
        QVERIFY2(texts.contains(copy), qPrintable(texts.join(u'|')));
        // An open popup takes the keyboard and mouse input, so it is closed before the test ends.
        menu->close();
    }

    void aLongPasteIsHeldInFull()
    {
        // Forty thousand zeros, then 3: past the 32,767 characters a field holds by default.
        const QString m = QString(40000, u'0') + u'3';
        QGuiApplication::clipboard()->setText(m);
        type(Form2->MaskEdit1, QStringLiteral("6"));
        clickOn(Form2->MaskEdit2);
        key(Qt::Key_V, Qt::ControlModifier);
        // The field must hold all 40,001 characters; cut at the default limit, the final 3 would
        // be lost and m would read as zero.
        QCOMPARE(Form2->MaskEdit2->text(), m);
        type(Form2->MaskEdit3, QStringLiteral("4"));
        type(Form2->MaskEdit4, QStringLiteral("0"));
        QCOMPARE(failures, QStringList());
        // The leading zeros do not change the value, so m is 3 and the result is the usual 9 + 6 −
        // 12 − 0 = 3.
        QCOMPARE(Form2->MaskEdit5->text(), QStringLiteral("3"));
    }

    void tabWalksFieldsThenButtons()
    {
        // MaskEdit1 stands at both ends of the list, to check that Tab wraps. Button4 comes before
        // Button2, so the order does not follow the names.
        const QList<QWidget *> order{Form2->MaskEdit1, Form2->MaskEdit2, Form2->MaskEdit3,
                                     Form2->MaskEdit4, Form2->MaskEdit5, Form2->Button4,
                                     Form2->Button2,   Form2->MaskEdit1};
        // The walk starts at 1 because MaskEdit1 already has the focus when the window opens.
        for (qsizetype i = 1; i < order.size(); ++i) {
            key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
    }

    void keyboardEntrySelectsTheTextAndAClickDoesNot()
    {
        type(Form2->MaskEdit1, QStringLiteral("66"));
        key(Qt::Key_Tab);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Form2->MaskEdit1->selectedText(), QStringLiteral("66"));
        // The field has to lose the focus again, so that the click is a fresh entry and not a
        // click into a field already focused.
        key(Qt::Key_Tab);
        clickOn(Form2->MaskEdit1);
        QCOMPARE(Form2->MaskEdit1->selectedText(), QString());
    }

    void arrowsInAFieldMoveTheCaretAndEnterDoesNothing()
    {
        type(Form2->MaskEdit1, QStringLiteral("12"));
        key(Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), Form2->MaskEdit1);
        // The caret stood after "12", at 2, and Left moves it to 1. In a field the arrows do not
        // go to the next control as they do on the menu's buttons.
        QCOMPARE(Form2->MaskEdit1->cursorPosition(), 1);
        key(Qt::Key_Return);
        key(Qt::Key_Escape);
        QCOMPARE(visibleWindows(), QStringList{QStringLiteral("frames::TForm2")});
    }

    void returnButtonByEnterShowsTheMenu()
    {
        Form2->Button4->setFocus(Qt::TabFocusReason);
        // Key_Enter is the keypad's key, distinct from Key_Return in Qt, and it must press the
        // focused button too.
        key(Qt::Key_Enter);
        QCOMPARE(visibleWindows(), QStringList{QStringLiteral("frames::TForm1")});
    }

private:
    // Enters the counts with c last, so that r, m and j are complete when the computation runs.
    // Each character of c computes again: "10" passes through the result for 1.
    void fill(const QString &r, const QString &m, const QString &j, const QString &c)
    {
        type(Form2->MaskEdit1, r);
        type(Form2->MaskEdit2, m);
        type(Form2->MaskEdit3, j);
        type(Form2->MaskEdit4, c);
    }
};

FRAMES_TEST_MAIN(FrameWindowTest)
#include "Unit2_test.moc"
