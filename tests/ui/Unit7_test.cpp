// SPDX-License-Identifier: GPL-3.0-or-later
// The stability window: verdicts on the worked example and on the user's counts.
#include "Artwork.h"
#include "Harness.h"
#include "Unit1.h"
#include "Unit7.h"
#include "rules.h"

#include <algorithm>

using namespace frames;

namespace {

// Checks the stability window, which compares Ra with r + Rc for the external verdict and ma with
// 2j − (r + Rc) for the internal one. The counts sit in MaskEdit1 to MaskEdit5 in the order Ra,
// ma, j, r, Rc, and a verdict is worked out when the focus enters MaskEdit6 or MaskEdit7. Most
// tests therefore change a count, move the focus and compare the verdict with the shared
// constants, which text() turns into a QString. Others check the clear button, the colours and
// reading directions, and the picture of the example, down to the thickness of its lettering.
QString text(std::u16string_view verdict)
{
    return QStringView(verdict).toString();
}

} // namespace

class StabilityWindowTest : public test::WindowTest {
    Q_OBJECT
private slots:
    // Runs before each test function and data row, so the worked example is back in the fields
    // whatever the previous test typed or cleared.
    void init()
    {
        startProgram();
        clickOn(Form1->Button7);
        waitActive(Form7);
    }
    void cleanup() { endProgram(); }

    // The example balances on both sides: r + Rc = 3 + 3 = 6 equals Ra, and 2×14 − 6 = 22 equals
    // ma. Both verdicts are there on opening, before either field has been entered.
    void opensOnTheExampleWithFocusOnClear()
    {
        QCOMPARE(QApplication::focusWidget(), Form7->Button2);
        const QStringList counts{Form7->MaskEdit1->text(), Form7->MaskEdit2->text(),
                                 Form7->MaskEdit3->text(), Form7->MaskEdit4->text(),
                                 Form7->MaskEdit5->text()};
        QCOMPARE(counts, QStringList({"6", "22", "14", "3", "3"}));
        QCOMPARE(Form7->MaskEdit6->text(), text(verdict::externallyDeterminate));
        QCOMPARE(Form7->MaskEdit7->text(), text(verdict::internallyDeterminate));
    }

    // Starts on the last count so that two Tabs pass through the two verdict fields in order, each
    // entry working out its own verdict without a failure.
    void tabFromRcRefreshesBothVerdictsInTurn()
    {
        Form7->MaskEdit5->setFocus(Qt::MouseFocusReason);
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form7->MaskEdit6);
        QCOMPARE(Form7->MaskEdit6->text(), text(verdict::externallyDeterminate));
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form7->MaskEdit7);
        QCOMPARE(Form7->MaskEdit7->text(), text(verdict::internallyDeterminate));
        QCOMPARE(failures, QStringList());
    }

    // Each row changes one count of the example; field is the number in the MaskEdit name. Ra is
    // weighed against 6 and ma against 22, so one less is unstable and one more indeterminate, and
    // a change to either leaves the other verdict as it was.
    void verdictsForTheUsersCounts_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("external");
        QTest::addColumn<QString>("internal");
        const QString determinateOut = text(verdict::externallyDeterminate);
        const QString determinateIn = text(verdict::internallyDeterminate);
        QTest::newRow("Ra 5") << 1 << QS("5") << text(verdict::externallyUnstable) << determinateIn;
        QTest::newRow("Ra 7") << 1 << QS("7") << text(verdict::externallyIndeterminate)
                              << determinateIn;
        QTest::newRow("ma 21") << 2 << QS("21") << determinateOut
                               << text(verdict::internallyUnstable);
        QTest::newRow("ma 23") << 2 << QS("23") << determinateOut
                               << text(verdict::internallyIndeterminate);
        // r + Rc = 2^31 + 2: a 32-bit sum would wrap negative and call it indeterminate.
        QTest::newRow("r at the 32-bit limit")
            << 4 << QS("2147483647") << text(verdict::externallyUnstable)
            << text(verdict::internallyIndeterminate);
        // The value is read as -1, so r + Rc = 3 − 1 = 2. Then Ra = 6 is more than 2, while ma =
        // 22 is less than 2×14 − 2 = 26.
        QTest::newRow("hexadecimal -1 in Rc")
            << 5 << QS("$FFFFFFFF") << text(verdict::externallyIndeterminate)
            << text(verdict::internallyUnstable);
    }

    void verdictsForTheUsersCounts()
    {
        QFETCH(int, field);
        QFETCH(QString, count);
        QFETCH(QString, external);
        QFETCH(QString, internal);
        MaskEdit *edited = Form7->findChild<MaskEdit *>(QStringLiteral("MaskEdit%1").arg(field));
        clickOn(edited);
        // The example's number is still in the field; without the selection the new digits would
        // be added to it.
        edited->selectAll();
        type(edited, count);
        clickOn(Form7->MaskEdit6);
        QCOMPARE(Form7->MaskEdit6->text(), external);
        key(Qt::Key_Tab);
        QCOMPARE(Form7->MaskEdit7->text(), internal);
        QCOMPARE(failures, QStringList());
    }

    // Unlike the truss windows, this one refuses 3000000000, which is above 2147483647. The
    // external verdict keeps its old text when the conversion fails.
    void countBeyond32BitsIsRejected()
    {
        clickOn(Form7->MaskEdit1);
        Form7->MaskEdit1->selectAll();
        type(Form7->MaskEdit1, QStringLiteral("3000000000"));
        clickOn(Form7->MaskEdit6);
        QCOMPARE(failures,
                 QStringList{QStringLiteral("''3000000000'' is not a valid integer value.")});
        QCOMPARE(Form7->MaskEdit6->text(), text(verdict::externallyDeterminate));
        // The internal verdict does not read Ra.
        key(Qt::Key_Tab);
        QCOMPARE(failures.size(), 1);
    }

    void clearEmptiesAllSevenAtOnceFromTheKeyboard_data()
    {
        QTest::addColumn<Qt::Key>("press");
        QTest::newRow("Enter") << Qt::Key_Return;
        QTest::newRow("Space") << Qt::Key_Space;
    }

    // Works without placing the focus first because the window opens with it on the clear button.
    // Emptying the fields must itself report nothing.
    void clearEmptiesAllSevenAtOnceFromTheKeyboard()
    {
        QFETCH(Qt::Key, press);
        key(press);
        for (MaskEdit *field :
             {Form7->MaskEdit1, Form7->MaskEdit2, Form7->MaskEdit3, Form7->MaskEdit4,
              Form7->MaskEdit5, Form7->MaskEdit6, Form7->MaskEdit7})
            QCOMPARE(field->text(), QString());
        QCOMPARE(failures, QStringList());
        // Tab leads to Ra; entering a verdict field now reports the empty r.
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form7->MaskEdit1);
        clickOn(Form7->MaskEdit7);
        QCOMPARE(failures, QStringList{QStringLiteral("'''' is not a valid integer value.")});
    }

    // The mark is added at the end of the verdict. Leaving by Tab and returning by Shift+Tab is a
    // new entry, which writes the verdict afresh without it.
    void verdictFieldsAreEditableUntilEnteredAgain()
    {
        clickOn(Form7->MaskEdit6);
        type(Form7->MaskEdit6, QStringLiteral("!"));
        QCOMPARE(Form7->MaskEdit6->text(), text(verdict::externallyDeterminate) + u'!');
        key(Qt::Key_Tab);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Form7->MaskEdit6->text(), text(verdict::externallyDeterminate));
    }

    // The window is fixed left to right whatever the application's direction, while the verdicts
    // and the label, being Persian text, read right to left. The highlight colour is taken from
    // the palette because it depends on the desktop's theme.
    void readingOrderAndColours()
    {
        QVERIFY(Form7->testAttribute(Qt::WA_SetLayoutDirection));
        QCOMPARE(Form7->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(Form7->MaskEdit6->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(Form7->MaskEdit7->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(Form7->MaskEdit1->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(Form7->Label1->layoutDirection(), Qt::RightToLeft);
        const QList<QPair<MaskEdit *, QColor>> colours{
            {Form7->MaskEdit1, QColor(0, 0, 0)},
            {Form7->MaskEdit2, QApplication::palette().color(QPalette::Highlight)},
            {Form7->MaskEdit3, QColor(255, 0, 0)},
            {Form7->MaskEdit4, QColor(0, 255, 0)},
            {Form7->MaskEdit5, QColor(255, 0, 255)},
        };
        for (const auto &[field, colour] : colours)
            QCOMPARE(field->palette().color(QPalette::Text), colour);
    }

    // The tip first says when the check is made and what is compared; after an entry it gives the
    // numbers and the relation that held. With Ra = 5 the external side reads 5 < 6, but the
    // internal side is still 22 = 22 since Ra plays no part in it.
    void verdictsShowTheComparisonThatDecidedThem()
    {
        QCOMPARE(
            Form7->MaskEdit6->toolTip(),
            QS("پایداری بیرونی وقتی بررسی می‌شود که مکان‌نما وارد این خانه شود: Ra با r + Rc "
               "مقایسه می‌شود."));
        Form7->MaskEdit1->setFocus(Qt::MouseFocusReason);
        // The example's Ra is the single digit 6, so one Backspace empties the field before the 5
        // is typed.
        key(Qt::Key_Backspace);
        type(Form7->MaskEdit1, QS("5"));
        clickOn(Form7->MaskEdit6);
        QCOMPARE(Form7->MaskEdit6->accessibleDescription(),
                 QS("مقایسه Ra با r + Rc:\nRa = 5، r + Rc = 3 + 3 = 6\nRa < r + Rc"));
        clickOn(Form7->MaskEdit7);
        QCOMPARE(Form7->MaskEdit7->toolTip(),
                 QS("مقایسه ma با 2j − (r + Rc):\nma = 22، 2j − (r + Rc) = 2×14 − (3 + 3) = 22\n"
                    "ma = 2j − (r + Rc)"));
    }

    void thePictureIsTheExampleStretchedIntoThePanel()
    {
        QVERIFY(Form7->Image1->path().endsWith(QS(".svg")));
        QCOMPARE(Form7->Image1->parentWidget(), Form7->Panel1);
        QCOMPARE(Form7->Image1->geometry(), QRect(4, 4, 417, 211));
        QCOMPARE(Form7->Image1->fit(), Picture::Fit::Stretch);
        // Shown, it is drawn at exactly the control's size: its corners are the picture's.
        const QImage shown = Form7->Image1->grab().toImage();
        // The grabbed image is measured in device pixels, so this equals the control's size only
        // at a scale factor of 1.
        QCOMPARE(shown.size(), QSize(417, 211));
        QCOMPARE(Form7->Image1->image().size(), QSize(417, 211));
        QCOMPARE(shown.pixelColor(2, 2), QColor(Qt::white));
    }

    // Only the band of rows 390 to 439 and columns 250 to 749 is scanned, in a picture drawn at a
    // fixed 1000 × 452, so the thresholds below hold for that size alone.
    void balanceEquationsAreWrittenInBold()
    {
        // The green line under the truss: its strokes, measured as runs of green pixels across
        // each row, are as thick as a bold face draws them at 34 pixels (7; a regular face, 4).
        const QImage picture =
            drawing(Form7->Image1->path(), QSize(1000, 452), 1, QApplication::palette());
        QList<int> runs;
        for (int y = 390; y < 440; ++y) {
            int run = 0;
            for (int x = 250; x < 750; ++x) {
                const QColor c = picture.pixelColor(x, y);
                // Green must lead both other channels by more than 60, which drops the pale edge
                // pixels of smoothed strokes: (200, 240, 200) fails, as 240 is not above 260,
                // while (50, 200, 50) passes.
                const bool green = c.green() > c.red() + 60 && c.green() > c.blue() + 60;
                if (green) {
                    ++run;
                } else if (run) {
                    // A run is recorded when the first pixel after it is not green, so one still
                    // open at the right end of the row is not counted.
                    runs << run;
                    run = 0;
                }
            }
        }
        // Enough runs are needed for the median to mean anything, and this also stops the test
        // before an empty list is indexed.
        QVERIFY(runs.size() > 100);
        std::sort(runs.begin(), runs.end());
        // The median is used because a few very long runs, along horizontal strokes, or very short
        // ones would pull an average. The limit of 6 lies between the regular face's 4 and the
        // bold face's 7.
        QVERIFY2(runs[runs.size() / 2] >= 6, qPrintable(QString::number(runs[runs.size() / 2])));
    }
};

FRAMES_TEST_MAIN(StabilityWindowTest)
#include "Unit7_test.moc"
