// SPDX-License-Identifier: GPL-3.0-or-later
// The plane and space truss windows: the degree computed when the focus enters the result.
#include "Harness.h"
#include "Unit1.h"
#include "Unit5.h"
#include "Unit6.h"

using namespace frames;

// Opens the plane truss window from the main menu before each test and drives it by keys and
// mouse, checking when the degree n is worked out and what happens when it cannot be. The counts
// Ra, ma and j go into MaskEdit1 to MaskEdit3; what computes n is the focus entering MaskEdit4, so
// the tests fill the fields first, move the focus, then read the result. Messages from failed
// conversions gather in failures and are compared word for word. The private helpers fill the
// plane window's three counts or change over to the space truss window.
class TrussWindowTest : public test::WindowTest {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so a row starts from a newly
    // started program. Waiting for Form5 matters because the tests send keys straight away without
    // naming a target.
    void init()
    {
        startProgram();
        clickOn(Form1->Button5);
        waitActive(Form5);
    }
    void cleanup() { endProgram(); }

    // The plane rows follow n = Ra + ma − 2j and the space rows n = Ra + ma − 3j: 3 + 2 − 2×3 =
    // -1, and 6 + 7 − 3×4 = 1. The last row lies above 2^31 − 1 = 2147483647, so it passes only if
    // the count is both read and summed in more than 32 bits.
    void degreeOnTabIntoTheResult_data()
    {
        QTest::addColumn<bool>("space");
        QTest::addColumn<QString>("Ra");
        QTest::addColumn<QString>("ma");
        QTest::addColumn<QString>("j");
        QTest::addColumn<QString>("n");
        QTest::newRow("plane determinate") << false << QS("3") << QS("3") << QS("3") << QS("0");
        QTest::newRow("plane negative") << false << QS("3") << QS("2") << QS("3") << QS("-1");
        QTest::newRow("space determinate") << true << QS("6") << QS("6") << QS("4") << QS("0");
        QTest::newRow("space one more member") << true << QS("6") << QS("7") << QS("4") << QS("1");
        QTest::newRow("64-bit counts")
            << false << QS("3000000000") << QS("0") << QS("0") << QS("3000000000");
    }

    void degreeOnTabIntoTheResult()
    {
        QFETCH(bool, space);
        QFETCH(QString, Ra);
        QFETCH(QString, ma);
        QFETCH(QString, j);
        QFETCH(QString, n);
        // The space window has to be opened before anything is typed, since that leaves Form5 and
        // makes Form6 the active window.
        TrussWindow *window = space ? openSpaceTruss() : static_cast<TrussWindow *>(Form5);
        type(window->MaskEdit1, Ra);
        key(Qt::Key_Tab);
        type(window->MaskEdit2, ma);
        key(Qt::Key_Tab);
        type(window->MaskEdit3, j);
        // Typing j computes nothing by itself; the Tab that follows carries the focus into n and
        // does.
        QCOMPARE(window->MaskEdit4->text(), QString());
        key(Qt::Key_Tab);
        QCOMPARE(window->MaskEdit4->text(), n);
        QCOMPARE(failures, QStringList());
    }

    // Text typed into n is appended to the 0 already there, and coming back by keyboard must
    // replace the whole of it, not just add to it or leave the junk behind.
    void keyboardEntryReplacesTheWholeOldText()
    {
        fill(QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("3"));
        clickOn(Form5->MaskEdit4);
        type(Form5->MaskEdit4, QStringLiteral("junk"));
        QCOMPARE(Form5->MaskEdit4->text(), QStringLiteral("0junk"));
        key(Qt::Key_Tab); // to the return button
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Form5->MaskEdit4->text(), QStringLiteral("0"));
    }

    // The mouse row never uses its key, so Key_unknown only fills the column. Four of the five
    // rows start on the return button, because n can be reached from there both backwards and by
    // the arrow keys.
    void everyWayOfEnteringRecomputes_data()
    {
        QTest::addColumn<QString>("from"); // the control that has the focus first
        QTest::addColumn<bool>("click");   // a mouse click into n instead of a key
        QTest::addColumn<Qt::Key>("press");
        QTest::addColumn<Qt::KeyboardModifier>("modifier");
        QTest::newRow("Tab from j") << QS("MaskEdit3") << false << Qt::Key_Tab << Qt::NoModifier;
        QTest::newRow("Shift+Tab from the return button")
            << QS("Button1") << false << Qt::Key_Backtab << Qt::ShiftModifier;
        QTest::newRow("Up arrow on the return button")
            << QS("Button1") << false << Qt::Key_Up << Qt::NoModifier;
        QTest::newRow("Left arrow on the return button")
            << QS("Button1") << false << Qt::Key_Left << Qt::NoModifier;
        QTest::newRow("mouse click") << QS("Button1") << true << Qt::Key_unknown << Qt::NoModifier;
    }

    void everyWayOfEnteringRecomputes()
    {
        QFETCH(QString, from);
        QFETCH(bool, click);
        QFETCH(Qt::Key, press);
        QFETCH(Qt::KeyboardModifier, modifier);
        fill(QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("3"));
        // The counts are filled before the focus is placed, and 3 + 4 − 2×3 = 1 is expected
        // whichever way n is entered.
        Form5->findChild<QWidget *>(from)->setFocus(Qt::TabFocusReason);
        if (click)
            clickOn(Form5->MaskEdit4);
        else
            key(press, modifier);
        QCOMPARE(QApplication::focusWidget(), Form5->MaskEdit4);
        QCOMPARE(Form5->MaskEdit4->text(), QStringLiteral("1"));
    }

    // Before the first entry the tip tells when n is computed and by which formula. After an entry
    // the tip and the accessible description hold the same text, with the numbers put in.
    void theResultShowsItsWorkingOnceEntered()
    {
        QCOMPARE(
            Form5->MaskEdit4->toolTip(),
            QS("درجه نامعینی وقتی حساب می‌شود که مکان‌نما وارد این خانه شود:\nn = Ra + ma − 2j"));
        fill(QS("3"), QS("2"), QS("3"));
        clickOn(Form5->MaskEdit4);
        QCOMPARE(Form5->MaskEdit4->accessibleDescription(),
                 QS("درجه نامعینی:\nn = Ra + ma − 2j = 3 + 2 − 2×3 = -1"));
        QCOMPARE(Form5->MaskEdit4->toolTip(), Form5->MaskEdit4->accessibleDescription());
    }

    // The result is a snapshot taken on entry. Changing ma leaves it alone, and so does a click
    // while n already has the focus; leaving and returning gives 3 + 31 − 2×3 = 28.
    void staleUntilEnteredAgain()
    {
        fill(QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("3"));
        clickOn(Form5->MaskEdit4);
        QCOMPARE(Form5->MaskEdit4->text(), QStringLiteral("0"));
        type(Form5->MaskEdit2, QStringLiteral("1")); // ma is now 31, typed without the focus
        QCOMPARE(Form5->MaskEdit4->text(), QStringLiteral("0"));
        clickOn(Form5->MaskEdit4); // already has the focus: no entry
        QCOMPARE(Form5->MaskEdit4->text(), QStringLiteral("0"));
        clickOn(Form5->MaskEdit2);
        clickOn(Form5->MaskEdit4);
        QCOMPARE(Form5->MaskEdit4->text(), QStringLiteral("28"));
    }

    // Getting the focus back because the window is shown again is not an entry. If it were, the
    // typed x would be lost and the field would read 0 again.
    void reshownWithTheFocusInTheResultComputesNothing()
    {
        fill(QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("3"));
        clickOn(Form5->MaskEdit4);
        type(Form5->MaskEdit4, QStringLiteral("x"));
        Form5->close(); // back to the menu, the focus still in n
        waitActive(Form1);
        clickOn(Form1->Button5);
        waitActive(Form5);
        // The focus may return a little after the window becomes active, hence the retrying
        // comparison.
        QTRY_COMPARE(QApplication::focusWidget(), Form5->MaskEdit4);
        QCOMPARE(Form5->MaskEdit4->text(), QStringLiteral("0x"));
    }

    // Three Tabs lead from Ra to n with all counts empty. The doubled quotes in the message
    // enclose the offending text, which here is nothing.
    void freshWindowReportsTheEmptyRa()
    {
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form5->MaskEdit4);
        QCOMPARE(failures, QStringList{QStringLiteral("'''' is not a valid integer value.")});
        // The field counts as entered: a click into it does not retry.
        clickOn(Form5->MaskEdit4);
        QCOMPARE(failures.size(), 1);
    }

    // In the first row all three counts are bad and just Ra is named, so conversion stops at the
    // first failure. The j row shows that blanks around a digit are not trimmed away.
    void failuresNameRaThenMaThenJ_data()
    {
        QTest::addColumn<QString>("Ra");
        QTest::addColumn<QString>("ma");
        QTest::addColumn<QString>("j");
        QTest::addColumn<QString>("failure");
        QTest::newRow("Ra") << QS("a") << QS("b") << QS("c")
                            << QS("''a'' is not a valid integer value.");
        QTest::newRow("ma") << QS("1") << QS("b") << QS("c")
                            << QS("''b'' is not a valid integer value.");
        QTest::newRow("j") << QS("1") << QS("2") << QS(" 3 ")
                           << QS("'' 3 '' is not a valid integer value.");
    }

    void failuresNameRaThenMaThenJ()
    {
        QFETCH(QString, Ra);
        QFETCH(QString, ma);
        QFETCH(QString, j);
        QFETCH(QString, failure);
        fill(Ra, ma, j);
        type(Form5->MaskEdit4, QStringLiteral("kept"));
        // The focus is put on Ra first so that the click into n is a real entry. The failed
        // computation must then leave the old text in n.
        clickOn(Form5->MaskEdit1);
        clickOn(Form5->MaskEdit4);
        QCOMPARE(failures, QStringList{failure});
        QCOMPARE(Form5->MaskEdit4->text(), QStringLiteral("kept"));
    }

    // Emptying the counts must not set off a computation, which would report an empty Ra.
    void clearButtonEmptiesAllFourSilently()
    {
        fill(QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("3"));
        clickOn(Form5->MaskEdit4);
        clickOn(Form5->Button2);
        for (MaskEdit *field :
             {Form5->MaskEdit1, Form5->MaskEdit2, Form5->MaskEdit3, Form5->MaskEdit4})
            QCOMPARE(field->text(), QString());
        QCOMPARE(failures, QStringList());
    }

    void spaceTrussWindowIsLeftToRightExplicitly()
    {
        // Qt sets this attribute when a direction is given to the widget itself, not when it is
        // inherited. Form6 therefore stays left to right whatever the application's direction is,
        // while Form5 follows it.
        QVERIFY(Form6->testAttribute(Qt::WA_SetLayoutDirection));
        QCOMPARE(Form6->layoutDirection(), Qt::LeftToRight);
        QVERIFY(!Form5->testAttribute(Qt::WA_SetLayoutDirection));
    }

private:
    // Goes back through the main menu, as Button6 that opens the space window is there.
    TrussWindow *openSpaceTruss()
    {
        clickOn(Form5->Button1);
        clickOn(Form1->Button6);
        waitActive(Form6);
        return Form6;
    }

    // Types without moving the focus, so n is not computed here. Text is added to what a field
    // holds, so the fields should be empty beforehand.
    void fill(const QString &Ra, const QString &ma, const QString &j)
    {
        type(Form5->MaskEdit1, Ra);
        type(Form5->MaskEdit2, ma);
        type(Form5->MaskEdit3, j);
    }
};

FRAMES_TEST_MAIN(TrussWindowTest)
#include "Unit5_test.moc"
