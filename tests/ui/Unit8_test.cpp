// SPDX-License-Identifier: GPL-3.0-or-later
// The sketch window: drawing with the tools by real mouse and key input, undo, the panel, the
// kind, files, and handing the counts to the calculators.
#include "Dialogs.h"
#include "Harness.h"
#include "Lattice.h"
#include "SketchDocument.h"
#include "SketchExport.h"
#include "TestSketches.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit5.h"
#include "Unit8.h"
#include "answers.h"
#include "sketch_file.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>

#include <fstream>

#include <QToolButton>
#include <QUrl>
#include <sys/stat.h>

#include <functional>

using namespace frames;

namespace {

// A text without its bidirectional isolates (U+2066 … U+2069), which keep each number of a
// Persian line left to right: what a reader sees, the order aside.
QString bare(QString text)
{
    for (const char16_t isolate : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
        text.remove(QChar(isolate));
    return text;
}

// The digits, signs, strokes and Latin letters of a line outside every isolate.
QString outsideIslands(const QString &line)
{
    QString found;
    int depth = 0;
    for (const QChar c : line) {
        if (c == QChar(0x2066))
            ++depth;
        else if (c == QChar(0x2069))
            --depth;
        else if (depth == 0 && c.unicode() < 128 &&
                 (c.isLetterOrNumber() || c == u'-' || c == u'/'))
            found += c;
    }
    return found;
}

QStringList bare(const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts)
        out << bare(text);
    return out;
}

} // namespace

class SketchWindowTest : public test::WindowTest {
    Q_OBJECT
private slots:
    void init()
    {
        startProgram();
        clickOn(Form1->Button8);
        QVERIFY(Form8);
        waitActive(Form8);
    }
    void cleanup()
    {
        if (Form8)
            Form8->Undo.setClean(); // nothing to ask about at the end
        endProgram();
    }

    void opensFromTheMainMenuEmptyAndReturns()
    {
        QCOMPARE(visibleWindows(), QStringList{QS("frames::TForm8")});
        QCOMPARE(Form8->windowTitle(), QS("بی‌نام — رسم و تحلیل سازه"));
        QCOMPARE(Form8->MaskEdit1->text(), QS("0"));
        QCOMPARE(Form8->MaskEdit5->text(), QString());
        QCOMPARE(bare(Form8->Label8->text()), QString());
        clickOn(Form8->Button4);
        QCOMPARE(visibleWindows(), QStringList{QS("frames::TForm1")});
        QVERIFY(!Form8->close()); // its close control returns to the menu too
    }

    // The newcomer's case: a triangle on three parallel rollers counts determinate and folds.
    void theTriangleOnThreeRollersCountsZeroAndMoves()
    {
        drawTriangle();
        tool(TForm8::Tool::Roller);
        for (Joint at : triangle)
            clickAt(at);
        QCOMPARE(panel(), (QStringList{"3", "3", "3", "0", "1", "1"}));
        // Every joint is drawn where it stands (red), and the members between them.
        const QImage drawn = Form8->View->viewport()->grab().toImage();
        for (Joint at : triangle) {
            const QColor c = drawn.pixelColor(Form8->View->placeOf(at));
            QVERIFY2(c.red() > 200 && c.green() < 80, qPrintable(c.name()));
        }
        const QColor member = drawn.pixelColor(
            (Form8->View->placeOf(triangle[0]) + Form8->View->placeOf(triangle[1])) / 2);
        QVERIFY2(member != drawn.pixelColor(0, 0), qPrintable(member.name()));
        // The drawing's extent holds them all, so that a later edit repaints all it covers.
        for (Joint at : triangle)
            QVERIFY(Form8->View->drawnArea().contains(
                Form8->View->mapToScene(Form8->View->placeOf(at))));
        QCOMPARE(Form8->MaskEdit5->toolTip(),
                 QS("درجه نامعینی:\nn = m + r − 2j = 3 + 3 − 2×3 = 0"));
        QCOMPARE(
            Form8->MaskEdit6->accessibleDescription(),
            QS("حالت‌های خودتنش، از رتبه ماتریس تعادل:\ns = (m + r) − rank = (3 + 3) − 5 = 1"));
        QCOMPARE(Form8->MaskEdit7->toolTip(),
                 QS("سازوکارها، از رتبه ماتریس تعادل:\nk = 2j − rank = 2×3 − 5 = 1"));
        QVERIFY2(
            bare(Form8->Label8->text())
                .startsWith(QS(
                    "سازه ناپایدار است و 1 سازوکار دارد. شمارش‌ها برای پایداری کافی است، ولی "
                    "سازه همان‌گونه که رسم شده حرکت می‌کند.")),
            qPrintable(bare(Form8->Label8->text())));
        QTRY_VERIFY2(Form8->View->showsMechanism(), "the mechanism drawn dashed");
        // It swings to and fro; stopped, it stands still. A picture is drawn at the full swing
        // whenever it is taken.
        const auto shown = [] { return Form8->View->viewport()->grab().toImage(); };
        const auto picture = [] {
            return sketchPicture(*Form8->View, {}, QS("t"), PictureFormat::Png);
        };
        const QImage first = shown();
        const QByteArray still = picture();
        QTRY_VERIFY(shown() != first);
        QCOMPARE(picture(), still);
        QVERIFY(Form8->Swing->isChecked());
        Form8->Swing->click();
        const QImage stopped = shown();
        QTest::qWait(200);
        QCOMPARE(shown(), stopped);
        Form8->Swing->click();
        // A pin in place of one roller holds it: stable, and the count says it too.
        tool(TForm8::Tool::Pin);
        clickAt(triangle[0]);
        QCOMPARE(panel(), (QStringList{"3", "3", "4", "1", "1", "0"}));
        QVERIFY(!Form8->View->showsMechanism());
    }

    // Why it folds and what would stop it: in general position it stands, so the geometry is
    // to blame; the whole triangle slides; a roller turned a quarter is suggested, drawn dashed
    // at the first press and made at the second, as one edit that undo takes back.
    void theTriangleIsExplainedAndMended()
    {
        drawTriangle();
        tool(TForm8::Tool::Roller);
        for (Joint at : triangle)
            clickAt(at);
        QTRY_COMPARE(bare(Form8->MaskEdit10->text()), QS("s = 0، k = 0"));
        QCOMPARE(Form8->MaskEdit10->accessibleName(), QS("در وضع عمومی"));
        QVERIFY2(Form8->MaskEdit10->toolTip().contains(QS("s = (m + r) − rank = (3 + 3) − 6 = 0")),
                 qPrintable(Form8->MaskEdit10->toolTip()));
        const QString cause = QS(
            "تفاوت وضع رسم‌شده با وضع عمومی از هندسه است: واکنش‌ها یا "
            "اعضایی موازی، هم‌خط یا هم‌رس‌اند.");
        QVERIFY2(bare(Form8->Label8->text()).contains(cause),
                 qPrintable(bare(Form8->Label8->text())));
        QVERIFY(Form8->MaskEdit7->accessibleDescription().endsWith(QS(
            "\nاین سازوکار کل سازه را چون یک جسم صلب حرکت می‌دهد: تکیه‌گاه‌ها بسنده نیستند.")));
        QVERIFY(Form8->Button5->isEnabled());
        const int edits = Form8->Undo.count();
        clickOn(Form8->Button5);
        QVERIFY(Form8->View->showsSuggestion());
        QVERIFY2(
            bare(Form8->Label8->text())
                .endsWith(QS(
                    " پیشنهاد: تکیه‌گاه غلتکی با نرمال (1، 0) در گره 0.")),
            qPrintable(bare(Form8->Label8->text())));
        QCOMPARE(Form8->Undo.count(), edits); // shown, not made
        clickOn(Form8->Button5);
        QCOMPARE(Form8->Undo.count(), edits + 1);
        QCOMPARE(panel(), (QStringList{"3", "3", "3", "0", "0", "0"}));
        QVERIFY(!Form8->View->showsSuggestion());
        QTRY_COMPARE(bare(Form8->MaskEdit10->text()), QS("s = 0، k = 0"));
        QVERIFY(!Form8->Button5->isEnabled()); // nothing left to suggest
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(panel(), (QStringList{"3", "3", "3", "0", "1", "1"}));
    }

    // A bar between two pins is redundant once: the suggestion takes the bar away.
    void aRedundantBarIsSuggestedForRemoval()
    {
        tool(TForm8::Tool::Joint);
        for (Joint at : {Joint{0, 0}, Joint{3, 0}})
            clickAt(at);
        tool(TForm8::Tool::Member);
        clickAt({0, 0});
        clickAt({3, 0});
        tool(TForm8::Tool::Pin);
        clickAt({0, 0});
        clickAt({3, 0});
        QCOMPARE(panel(), (QStringList{"2", "1", "4", "1", "1", "0"}));
        QTRY_VERIFY(Form8->Button5->isEnabled());
        clickOn(Form8->Button5);
        QVERIFY2(
            bare(Form8->Label8->text())
                .endsWith(QS(
                    " پیشنهاد: برداشتن عضو 0. اعضای برداشتنی به‌تنهایی (×): 0.")),
            qPrintable(bare(Form8->Label8->text())));
        clickOn(Form8->Button5);
        QCOMPARE(panel(), (QStringList{"2", "0", "4", "0", "0", "0"}));
    }

    // The member tool draws as on paper: each click ends a member and starts the next, on a
    // joint or on an empty grid point that becomes one; a rubber band follows the pointer and
    // the status bar says where it is; a right click or Esc ends the chain.
    void membersAreDrawnInAChain()
    {
        tool(TForm8::Tool::Member);
        QVERIFY(bare(Form8->StatusText->text()).startsWith(QS("کشیدن اعضا پشت سر هم")));
        // Read from the right, as the window reads: its ink ends at the bar's right edge.
        const QImage bar = Form8->StatusBar->grab().toImage();
        int rightmost = 0;
        for (int x = 0; x < bar.width(); ++x) {
            for (int y = 0; y < bar.height(); ++y) {
                if (bar.pixelColor(x, y).lightness() < 100)
                    rightmost = std::max(rightmost, x);
            }
        }
        QVERIFY2(rightmost > bar.width() - 40, qPrintable(QString::number(rightmost)));
        for (Joint at : {Joint{0, 0}, Joint{3, 0}, Joint{3, 2}})
            clickAt(at);
        QCOMPARE(panel().mid(0, 2), (QStringList{"3", "2"}));
        QCOMPARE(Form8->Undo.count(), 3); // a joint, then a joint and a member twice
        // The band from the chain's last joint to the pointer.
        const QPoint from = Form8->View->placeOf({3, 2}), to = Form8->View->placeOf({-2, 2});
        QTest::mouseMove(Form8->View->viewport(), to);
        QTRY_VERIFY(bare(Form8->StatusText->text()).endsWith(QS("x = -2، y = 2")));
        const QImage drawn = Form8->View->viewport()->grab().toImage();
        const QPoint middle = (from + to) / 2;
        QVERIFY2(drawn.pixelColor(middle).lightness() < 128 ||
                     drawn.pixelColor(middle + QPoint(0, 1)).lightness() < 128,
                 qPrintable(drawn.pixelColor(middle).name()));
        // A right click ends the chain: the next click starts one.
        QTest::mouseClick(Form8->View->viewport(), Qt::RightButton, {}, to);
        clickAt({0, 0});
        QCOMPARE(panel().mid(0, 2), (QStringList{"3", "2"}));
        clickAt({3, 2}); // closes the triangle
        QCOMPARE(panel().mid(0, 2), (QStringList{"3", "3"}));
        key(Qt::Key_Escape);
        clickAt({6, 2}); // a new joint that starts a chain
        QCOMPARE(panel().mid(0, 2), (QStringList{"4", "3"}));
    }

    // The select tool chooses by a box and by Shift+click; Delete takes the choice away, a drag
    // moves it whole with the drawing following, each one undoable edit.
    void aSelectionIsDeletedOrMovedTogether()
    {
        drawTriangle();
        tool(TForm8::Tool::Select);
        QVERIFY(bare(Form8->StatusText->text()).startsWith(QS("انتخاب با کلیک یا کادر")));
        // A box round the bottom: its two joints and the member between them.
        QTest::mousePress(Form8->View->viewport(), Qt::LeftButton, {},
                          Form8->View->placeOf({-1, -1}));
        QTest::mouseMove(Form8->View->viewport(), Form8->View->placeOf({5, 1}));
        QTest::mouseRelease(Form8->View->viewport(), Qt::LeftButton, {},
                            Form8->View->placeOf({5, 1}));
        QCOMPARE(Form8->tools().selection().joints, (std::vector<std::size_t>{0, 1}));
        QCOMPARE(Form8->tools().selection().members, (std::vector<std::size_t>{0}));
        // Dragged by its left joint two steps down: the drawing follows before the release.
        const QPoint from = Form8->View->placeOf(triangle[0]);
        QTest::mousePress(Form8->View->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Form8->View->viewport(), Form8->View->placeOf({0, -2}));
        const QImage following = Form8->View->viewport()->grab().toImage();
        const QColor atNewPlace = following.pixelColor(Form8->View->placeOf({4, -2}));
        QVERIFY2(atNewPlace.red() > 200 && atNewPlace.green() < 80, qPrintable(atNewPlace.name()));
        QTest::mouseRelease(Form8->View->viewport(), Qt::LeftButton, {},
                            Form8->View->placeOf({0, -2}));
        QCOMPARE(Form8->sketch().joints, (std::vector<Joint>{{0, -2}, {4, -2}, {2, 3}}));
        const int edits = Form8->Undo.count();
        // Shift+click adds the top joint; Delete takes all three away, with their members.
        QTest::mouseClick(Form8->View->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          Form8->View->placeOf(triangle[2]));
        QCOMPARE(Form8->tools().selection().joints, (std::vector<std::size_t>{0, 1, 2}));
        key(Qt::Key_Delete);
        QCOMPARE(panel().mid(0, 2), (QStringList{"0", "0"}));
        QCOMPARE(Form8->Undo.count(), edits + 1);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(panel().mid(0, 2), (QStringList{"3", "3"}));
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form8->sketch().joints, triangle);
    }

    void everyEditIsOneUndoStep()
    {
        drawTriangle(); // 3 joints and 3 members: 6 edits
        QCOMPARE(Form8->Undo.count(), 6);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form8->MaskEdit2->text(), QS("2"));
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Form8->MaskEdit2->text(), QS("3"));
        // A drag is one step however far it goes.
        tool(TForm8::Tool::Select);
        const QPoint from = Form8->View->placeOf(triangle[2]), to = Form8->View->placeOf({2, 5});
        QTest::mousePress(Form8->View->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Form8->View->viewport(), (from + to) / 2);
        QTest::mouseRelease(Form8->View->viewport(), Qt::LeftButton, {}, to);
        QCOMPARE(Form8->sketch().joints[2], (Joint{2, 5}));
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form8->sketch().joints[2], triangle[2]);
    }

    // The tool keys work on the Persian layout too, by the same keys' letters.
    void toolKeysWorkOnThePersianLayout_data()
    {
        QTest::addColumn<int>("letter");
        QTest::addColumn<int>("tool");
        QTest::newRow("S as س: select") << 0x633 << int(TForm8::Tool::Select);
        QTest::newRow("M as پ: member") << 0x67E << int(TForm8::Tool::Member);
        QTest::newRow("D as ی: delete") << 0x6CC << int(TForm8::Tool::Delete);
    }
    void toolKeysWorkOnThePersianLayout()
    {
        QFETCH(int, letter);
        QFETCH(int, tool);
        Form8->View->setFocus();
        // A letter no ASCII key gives, sent with its text as the Persian layout sends it.
        QTest::sendKeyEvent(QTest::Click, Form8->View, Qt::Key(letter), QString(QChar(letter)),
                            Qt::NoModifier);
        QVERIFY(Form8->action(TForm8::Tool(tool))->isChecked());
    }

    // The window's keys reach it from a typed coordinate too: Ctrl+E, which a line edit takes
    // for the end of its line, exports; Ctrl+Shift+S saves as on any desktop; F10 opens the
    // file menu.
    void theWindowsKeysWorkFromEveryField()
    {
        const auto opensAFileDialog = [this](QWidget *from, Qt::Key key,
                                             Qt::KeyboardModifiers modifiers) {
            fileDialogDirection = Qt::LayoutDirectionAuto;
            answerNextFileDialog(QString());
            from->setFocus(Qt::TabFocusReason);
            QTest::keyClick(from, key, modifiers);
            Form8->activateWindow();
            waitActive(Form8);
            return fileDialogDirection == Qt::RightToLeft;
        };
        QVERIFY(opensAFileDialog(Form8->MaskEdit8, Qt::Key_E, Qt::ControlModifier));
        QVERIFY(
            opensAFileDialog(Form8->MaskEdit9, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier));
        QVERIFY(opensAFileDialog(Form8->View, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier));
        // The field keeps its own editing keys.
        Form8->MaskEdit8->setText(QS("12"));
        Form8->MaskEdit8->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Form8->MaskEdit8, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(Form8->MaskEdit8->selectedText(), QS("12"));
        bool shown = false;
        QTimer::singleShot(0, this, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                shown = menu->actions().value(0)->text() == QS("جدید");
                menu->close();
            }
        });
        Form8->View->setFocus();
        key(Qt::Key_F10);
        QVERIFY(shown);
    }

    void controlWClosesTheWindowAndControlQEndsTheProgram()
    {
        Form8->View->setFocus();
        key(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(visibleWindows(), QStringList{QS("frames::TForm1")});
        clickOn(Form1->Button8);
        waitActive(Form8);
        Form8->View->setFocus();
        // A way out if the program does not end, gone with this test so as not to end a later one.
        QObject thisTest;
        QTimer::singleShot(5000, &thisTest, [] { QCoreApplication::exit(99); });
        QTimer::singleShot(0, Form8,
                           [] { QTest::keyClick(Form8->View, Qt::Key_Q, Qt::ControlModifier); });
        QCOMPARE(QApplication::exec(), 0);
    }

    void jointsCanBePlacedByTypingTheirCoordinates()
    {
        Form8->MaskEdit8->setFocus(Qt::TabFocusReason);
        type(Form8->MaskEdit8, QS("-3"));
        key(Qt::Key_Tab);
        type(Form8->MaskEdit9, QS("$10"));
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form8->Button1);
        key(Qt::Key_Return);
        QCOMPARE(Form8->sketch().joints, (std::vector<Joint>{{-3, 16}}));
        QCOMPARE(Form8->MaskEdit1->text(), QS("1"));
        // Persian and Arabic-Indic digits are digits; anything else is said in Persian.
        Form8->MaskEdit8->setText(QS("۱۲"));
        Form8->MaskEdit9->setText(QS("-٣"));
        clickOn(Form8->Button1);
        QCOMPARE(Form8->sketch().joints.back(), (Joint{12, -3}));
        QString told;
        answerNextBox(QMessageBox::Ok, &told);
        Form8->MaskEdit8->setText(QS("-3x"));
        clickOn(Form8->Button1);
        QCOMPARE(told, QS("«\u2066-3x\u2069» عدد صحیحی برای مختصات x نیست."));
        // They count grid steps: a decimal on the grid is taken, one between its lines is said
        // to be off it, with the step and where to change it.
        Form8->MaskEdit8->setText(QS("۵٫۰"));
        Form8->MaskEdit9->setText(QS("2"));
        clickOn(Form8->Button1);
        QCOMPARE(Form8->sketch().joints.back(), (Joint{5, 2}));
        answerNextBox(QMessageBox::Ok, &told);
        Form8->MaskEdit8->setText(QS("1.5"));
        clickOn(Form8->Button1);
        QCOMPARE(
            told,
            QS("«\u20661.5\u2069» برای مختصات x روی شبکه نیست: مختصات به "
               "گام شبکه (\u20661\u2069 متر) شمرده می‌شوند و عدد "
               "صحیح‌اند. برای گامی ریزتر، «طول گام شبکه» را در منوی "
               "پرونده کوچک‌تر کنید."));
        QVERIFY(failures.isEmpty());
        QCOMPARE(Form8->MaskEdit1->text(), QS("3"));
        // Enter in either field places the joint, and the drawing scrolls to it however far.
        Form8->activateWindow(); // the offscreen platform does not, once the box is gone
        waitActive(Form8);
        Form8->MaskEdit8->setText(QS("400"));
        Form8->MaskEdit9->setText(QS("300"));
        Form8->MaskEdit9->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        QCOMPARE(Form8->sketch().joints.back(), (Joint{400, 300}));
        QVERIFY(Form8->View->viewport()->rect().contains(Form8->View->placeOf({400, 300})));
        Form8->MaskEdit8->setText(QS("-400"));
        Form8->MaskEdit8->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Enter);
        QCOMPARE(Form8->sketch().joints.back(), (Joint{-400, 300}));
        QVERIFY(Form8->View->viewport()->rect().contains(Form8->View->placeOf({-400, 300})));
    }

    void deletingAJointTakesItsMembers()
    {
        drawTriangle();
        tool(TForm8::Tool::Delete);
        clickAt(triangle[0]);
        QCOMPARE(Form8->MaskEdit1->text(), QS("2"));
        QCOMPARE(Form8->MaskEdit2->text(), QS("1"));
        const QPoint middle =
            (Form8->View->placeOf(triangle[1]) + Form8->View->placeOf(triangle[2])) / 2;
        QTest::mouseClick(Form8->View->viewport(), Qt::LeftButton, {}, middle);
        QCOMPARE(Form8->MaskEdit2->text(), QS("0"));
    }

    void aFrameSwitchedToATrussSaysWhatChangesInOneStep()
    {
        QVERIFY(Form8->open(QS(":/examples/three-hinged-portal.frames")));
        QCOMPARE(panel(), (QStringList{"5", "4", "4", "0", "0", "0"}));
        QCOMPARE(Form8->MaskEdit4->text(), QS("1"));
        QString asked;
        answerNextBox(QMessageBox::Yes, &asked);
        Form8->Kind->setFocus();
        key(Qt::Key_Up); // from frame to truss
        // No fixed support to name: only the hinge.
        QCOMPARE(
            bare(asked),
            QS("در خرپا همه گره‌ها مفصلی‌اند: 1 مفصل برداشته می‌شود. ادامه می‌دهید؟"));
        QCOMPARE(Form8->sketch().kind, StructureKind::Truss);
        QVERIFY(Form8->sketch().hinges.empty());
        QVERIFY(!Form8->MaskEdit4->isEnabled());
        Form8->Undo.undo();
        QCOMPARE(Form8->sketch().hinges, (std::vector<std::size_t>{2}));
        QCOMPARE(Form8->Kind->currentIndex(), 1);
        Form8->Undo.setClean();
        Form8->activateWindow(); // the offscreen platform does not, once the box is gone
        waitActive(Form8);
        Form8->MaskEdit8->setFocus();
        key(Qt::Key_N, Qt::ControlModifier); // a new sketch keeps the kind
        QCOMPARE(Form8->sketch(), (Sketch{StructureKind::Frame, {}, {}, {}, {}, {}, {}, {}, {}}));
    }

    // A template asks its proportions in one form and replaces the drawing as one edit.
    void templatesMakeTextbookStructuresInOneEdit()
    {
        tool(TForm8::Tool::Joint);
        clickAt({9, 9});
        // The drawing has unsaved content: asked first, and kept when the answer is no.
        QString asked;
        answerNextBox(QMessageBox::Cancel, &asked);
        templateAction(QS("خرپای پرات…"))->trigger();
        QCOMPARE(
            bare(asked),
            QS("الگو جای طرح کنونی را می‌گیرد که تغییرات "
               "ذخیره‌نشده دارد (واگرد آن را برمی‌گرداند). ادامه "
               "می‌دهید؟"));
        QCOMPARE(Form8->sketch().joints, (std::vector<Joint>{{9, 9}}));
        // Yes, then the proportions.
        const auto yesThenForm = [this](QList<std::pair<QString, int>> values, int choice) {
            QTimer::singleShot(0, this, [this, values, choice] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                QVERIFY(box);
                answerNextForm(values, choice);
                box->button(QMessageBox::Yes)->click();
            });
        };
        Form8->activateWindow();
        waitActive(Form8);
        yesThenForm({{QS("تعداد چشمه‌ها"), 4}, {QS("پهنای چشمه (گام شبکه)"), 3}}, 0);
        templateAction(QS("خرپای پرات…"))->trigger();
        QCOMPARE(formDirection, Qt::RightToLeft);
        QCOMPARE(panel(), (QStringList{"8", "13", "3", "0", "0", "0"}));
        const std::vector<Joint> &joints = Form8->sketch().joints; // four 3-step panels, 4 high
        QVERIFY(std::count(joints.begin(), joints.end(), Joint{12, 0}) == 1);
        QVERIFY(std::count(joints.begin(), joints.end(), Joint{9, 4}) == 1);
        QCOMPARE(Form8->Undo.undoText(), QS("خرپای پرات"));
        Form8->activateWindow(); // the offscreen platform does not, once the form is gone
        waitActive(Form8);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form8->sketch().joints, (std::vector<Joint>{{9, 9}}));
        // Two bays and two storeys on pinned feet, over the truss drawn again.
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        yesThenForm({}, 1);
        templateAction(QS("قاب چنددهانه و چندطبقه…"))->trigger();
        QCOMPARE(Form8->sketch().kind, StructureKind::Frame);
        QCOMPARE(panel(), (QStringList{"9", "10", "6", "9", "9", "0"}));
    }

    // A file saved or opened is first among the recent files, kept in the settings at once and
    // offered in the file menu; a sketch file dropped on the window opens, after asking about
    // unsaved changes.
    void recentFilesAndDroppedFilesOpen()
    {
        drawTriangle();
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QS("recent.frames"));
        answerNextFileDialog(path);
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(SketchDocument::recentFiles().at(0), QFile::encodeName(path).toStdString());
        const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QS("frames"),
                                 QS("frames"));
        QCOMPARE(settings.value(QS("sketch/recentFiles")).toList().value(0).toByteArray(),
                 QFile::encodeName(path));
        Form8->activateWindow(); // the offscreen platform does not, once the dialog is gone
        waitActive(Form8);
        key(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(Form8->MaskEdit1->text(), QS("0"));
        QAction *recent = fileMenuEntry(QS("پرونده‌های اخیر"));
        emit recent->menu()->aboutToShow();
        QCOMPARE(recent->menu()->actions().value(0)->text(), QS("recent.frames"));
        recent->menu()->actions().value(0)->trigger();
        QCOMPARE(Form8->fileName(), path);
        QCOMPARE(Form8->MaskEdit1->text(), QS("3"));
        // Dropped: an unsaved change is asked about first.
        key(Qt::Key_N, Qt::ControlModifier);
        tool(TForm8::Tool::Joint);
        clickAt({7, 7});
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(Form8, &enter);
        QVERIFY(enter.isAccepted());
        QString asked;
        answerNextBox(QMessageBox::Discard, &asked);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(Form8, &drop);
        QCOMPARE(asked, QS("تغییرات این طرح ذخیره نشده است. ذخیره شود؟"));
        QCOMPARE(Form8->MaskEdit1->text(), QS("3"));
        // Anything else is not taken.
        QMimeData other;
        other.setUrls({QUrl::fromLocalFile(scratch.filePath(QS("picture.png")))});
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, {});
        QApplication::sendEvent(Form8, &refused);
        QVERIFY(!refused.isAccepted());
        // The window's size is kept for the next start once the window goes.
        Form8->resize(Form8->size() + QSize(40, 30));
        const QSize size = Form8->size();
        clickOn(Form8->Button4);
        QCOMPARE(
            QSettings(QSettings::NativeFormat, QSettings::UserScope, QS("frames"), QS("frames"))
                .value(QS("sketch/windowSize"))
                .toSize(),
            size);
    }

    // F1 opens this window's help; the help menu says what the program is and under what
    // licence, with the maker's credit.
    void helpAndAbout()
    {
        QString title, shown;
        QStringList headings;
        bool toolsPictured = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            if (auto *reading = dialog->findChild<QTextBrowser *>()) {
                shown = reading->toPlainText();
                for (QTextBlock b = reading->document()->begin(); b.isValid(); b = b.next()) {
                    if (b.blockFormat().headingLevel() > 0)
                        headings << b.text();
                }
                toolsPictured = !reading->document()
                                     ->resource(QTextDocument::ImageResource, QUrl(QS("tools")))
                                     .value<QImage>()
                                     .isNull();
            }
            QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
            dialog->reject();
        });
        key(Qt::Key_F1);
        QCOMPARE(title, QS("راهنمای رسم و تحلیل سازه"));
        QVERIFY2(shown.contains(
                     QS("Esc یا کلیک راست زنجیره را پایان می‌دهد")),
                 qPrintable(shown));
        QVERIFY(!shown.contains(u'#'));
        // In sections: the tools first, each with its keys; the signs as the results use them.
        for (const QString &heading : {QS("ابزارها"), QS("نشانه‌ها"), QS("کلیدها")})
            QVERIFY2(headings.contains(heading), qPrintable(headings.join(u' ')));
        QVERIFY2(shown.contains(QS("S یا")), qPrintable(shown));
        QVERIFY(toolsPictured);
        Form8->activateWindow(); // the offscreen platform does not, once the dialog is gone
        waitActive(Form8);
        QString about;
        answerNextBox(QMessageBox::Ok, &about);
        QAction *aboutAction = nullptr;
        for (QToolButton *button : Form8->ToolBar->findChildren<QToolButton *>()) {
            if (button->text() == QS("راهنما"))
                aboutAction = button->menu()->actions().value(1);
        }
        QVERIFY(aboutAction);
        aboutAction->trigger();
        QVERIFY2(about.startsWith(QS("frames ")), qPrintable(about));
        QVERIFY(about.contains(QS("GPL-3.0-or-later")));
        QVERIFY(about.contains(QS("طراحی نرم‌افزار:")));
    }

    // Redo by either key; the buttons keep their labels and name the edit in their tips.
    void undoAndRedoByKeysWithFixedLabels()
    {
        QAction *undo = nullptr, *redo = nullptr;
        for (QAction *a : Form8->ToolBar->actions()) {
            if (a->text() == QS("برگرداندن"))
                undo = a;
            if (a->text() == QS("انجام دوباره"))
                redo = a;
        }
        QVERIFY(undo && redo);
        QVERIFY(!undo->isEnabled());
        tool(TForm8::Tool::Joint);
        clickAt({1, 1});
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->text(), QS("برگرداندن"));
        QCOMPARE(undo->toolTip(), QS("برگرداندن «گره» (Ctrl+Z)"));
        for (const QKeySequence &keys : redo->shortcuts()) {
            key(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(Form8->MaskEdit1->text(), QS("0"));
            QCOMPARE(redo->toolTip(), QS("انجام دوباره «گره» (Ctrl+Shift+Z، Ctrl+Y)"));
            QTest::keySequence(Form8, keys);
            QCOMPARE(Form8->MaskEdit1->text(), QS("1"));
        }
        QCOMPARE(redo->shortcuts().size(), 2);
    }

    // Unsaved changes are asked about before the file dialog, not after a file was chosen.
    void openAsksAboutUnsavedChangesFirst()
    {
        drawTriangle();
        QString asked;
        answerNextBox(QMessageBox::Cancel, &asked);
        key(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(asked, QS("تغییرات این طرح ذخیره نشده است. ذخیره شود؟"));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Form8->MaskEdit1->text(), QS("3"));
    }

    void theCountsGoToTheTrussWindowAsIfTyped()
    {
        drawTriangle();
        tool(TForm8::Tool::Roller);
        for (Joint at : triangle)
            clickAt(at);
        clickOn(Form8->Button3);
        // The calculator opens beside the sketch window, which stays to go back to.
        QCOMPARE(sorted(visibleWindows()),
                 (QStringList{QS("frames::TForm5"), QS("frames::TForm8")}));
        QCOMPARE((QStringList{Form5->MaskEdit1->text(), Form5->MaskEdit2->text(),
                              Form5->MaskEdit3->text(), Form5->MaskEdit4->text()}),
                 (QStringList{"3", "3", "3", "0"}));
        waitActive(Form5);
        clickOn(Form5->Button1); // its return still goes to the main menu
        QCOMPARE(sorted(visibleWindows()),
                 (QStringList{QS("frames::TForm1"), QS("frames::TForm8")}));
    }

    void theCountsGoToTheFrameWindowAsIfTyped()
    {
        QVERIFY(Form8->open(QS(":/examples/three-hinged-portal.frames")));
        clickOn(Form8->Button3);
        QCOMPARE(sorted(visibleWindows()),
                 (QStringList{QS("frames::TForm2"), QS("frames::TForm8")}));
        QCOMPARE((QStringList{Form2->MaskEdit1->text(), Form2->MaskEdit2->text(),
                              Form2->MaskEdit3->text(), Form2->MaskEdit4->text(),
                              Form2->MaskEdit5->text()}),
                 (QStringList{"4", "4", "5", "1", "0"}));
        QCOMPARE(failures, QStringList());
    }

    void savedAndOpenedAgainItIsTheSameSketch()
    {
        drawTriangle();
        QCOMPARE(Form8->windowTitle(),
                 QS("بی‌نام* — رسم و تحلیل سازه")); // not saved
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QS("triangle"));
        answerNextFileDialog(path);
        key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(Form8->Undo.isClean());
        QCOMPARE(fileDialogDirection, Qt::RightToLeft); // as the window reads
        QCOMPARE(Form8->fileName(), path + QS(".frames"));
        QCOMPARE(Form8->windowTitle(), QS("triangle.frames — رسم و تحلیل سازه"));
        const Sketch drawn = Form8->sketch();
        QCOMPARE(readSketchFile((path + QS(".frames")).toStdString()), drawn);
        Form8->activateWindow(); // the offscreen platform does not, once the dialog is gone
        waitActive(Form8);
        Form8->MaskEdit8->setFocus();
        key(Qt::Key_N, Qt::ControlModifier); // saved: no question

        QCOMPARE(Form8->MaskEdit1->text(), QS("0"));
        QVERIFY(Form8->open(path + QS(".frames")));
        QCOMPARE(Form8->sketch(), drawn);
    }

    void aNameThatIsNotUtf8OpensAndSavesBackToItself()
    {
        drawTriangle();
        const Sketch drawn = Form8->sketch();
        Form8->Undo.setClean();
        QTemporaryDir scratch;
        const std::string path =
            QFile::encodeName(scratch.path()).toStdString() + "/bad\xff\xfe.frames";
        writeFileWhole(path, writeSketch(Sketch{}));
        QVERIFY(Form8->openLocal(path));
        QCOMPARE(Form8->MaskEdit1->text(), QS("0"));
        drawTriangle();
        key(Qt::Key_S, Qt::ControlModifier); // no dialog: the name is known
        QVERIFY(Form8->Undo.isClean());
        QCOMPARE(readSketchFile(path), drawn);
        // The recent list keeps the name's bytes, and opens it again from the menu.
        QCOMPARE(SketchDocument::recentFiles().at(0), path);
        key(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(Form8->MaskEdit1->text(), QS("0"));
        QAction *recent = fileMenuEntry(QS("پرونده‌های اخیر"));
        emit recent->menu()->aboutToShow();
        recent->menu()->actions().value(0)->trigger();
        QCOMPARE(Form8->MaskEdit1->text(), QS("3"));
        QCOMPARE(Form8->fileName(), QFile::decodeName(path.c_str()));
    }

    // The examples menu offers every example the program carries, each under its Persian
    // name, and each opens.
    void everyBundledExampleIsOffered()
    {
        QAction *examples = fileMenuEntry(QS("نمونه‌ها"));
        QVERIFY(examples && examples->menu());
        QStringList names;
        for (QAction *a : examples->menu()->actions())
            names << a->text();
        QCOMPARE(
            names,
            (QStringList{
                QS("خرپای نمونه پنجره پایداری"), QS("تیر ساده"), QS("قاب سه مفصلی"),
                QS("خرپایی که شمارش آن معین است ولی تا می‌شود"),
                QS("خرپای پرات")}));
        QCOMPARE(names.size(), QDir(QS(":/examples")).entryList(QDir::Files).size());
        examples->menu()->actions().last()->trigger();
        QCOMPARE(Form8->MaskEdit1->text(), QS("8")); // the Pratt truss's joints
        QCOMPARE(Form8->fileName(), QString());      // a starting point, not a file
    }

    // A settings file that is a FIFO, or a link to a device, is moved aside and said so, not
    // read (which would wait for good); a regular one and a missing one are left alone.
    void aSettingsFileThatIsNoFileIsSetAside()
    {
        QTemporaryDir scratch;
        const QString fifo = scratch.filePath(QS("fifo.conf")),
                      device = scratch.filePath(QS("device.conf")),
                      plain = scratch.filePath(QS("plain.conf"));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(QS("/dev/zero"), device));
        QFile(plain).open(QIODevice::WriteOnly);
        QCOMPARE(setAsideIfNotAFile(fifo), QS("پروندهٔ تنظیمات برنامه پروندهٔ معمولی نبود و خوانده "
                                              "نشد؛ با نام\n") +
                                               fifo + QS(".not-a-file\nکنار گذاشته شد."));
        QVERIFY(!QFileInfo::exists(fifo));
        QVERIFY(QFileInfo(fifo + QS(".not-a-file")).exists());
        QVERIFY(!setAsideIfNotAFile(device).isEmpty());
        QVERIFY(QFileInfo(device + QS(".not-a-file")).isSymLink());
        QCOMPARE(setAsideIfNotAFile(plain), QString());
        QCOMPARE(setAsideIfNotAFile(scratch.filePath(QS("missing.conf"))), QString());
        QVERIFY(QFileInfo::exists(plain));
    }

    // Saving over a file that another window or program wrote since it was opened here asks
    // first; kept, the file stays as the other wrote it. A link is saved through, to its target.
    void aFileChangedElsewhereIsAskedAboutBeforeItIsSavedOver()
    {
        QTemporaryDir scratch;
        const std::string target = QFile::encodeName(scratch.filePath(QS("target.frames")))
                                       .toStdString(),
                          link =
                              QFile::encodeName(scratch.filePath(QS("link.frames"))).toStdString();
        writeFileWhole(target, writeSketch(Sketch{}));
        QVERIFY(QFile::link(QS("target.frames"), QFile::decodeName(link.c_str())));
        QVERIFY(Form8->openLocal(link));
        Form8->activateWindow(); // the offscreen platform does not, once a menu is gone
        waitActive(Form8);
        drawTriangle();
        const std::string elsewhere = writeSketch(Sketch{}) + "\n";
        {
            std::ofstream other(target, std::ios::trunc);
            other << elsewhere;
        }
        QString asked;
        answerNextBox(QMessageBox::Cancel, &asked);
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(asked, QS("پروندهٔ «link.frames» پس از باز شدن در اینجا بیرون از این "
                           "پنجره تغییر کرده است. تغییرات خود را روی آن ذخیره کنید؟"));
        QVERIFY(!Form8->Undo.isClean());
        QFile kept(QFile::decodeName(target.c_str()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll().toStdString(), elsewhere);
        Form8->activateWindow(); // nor once a box is gone
        waitActive(Form8);
        answerNextBox(QMessageBox::Save, &asked);
        key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(Form8->Undo.isClean());
        QVERIFY(QFileInfo(QFile::decodeName(link.c_str())).isSymLink());
        QCOMPARE(readSketchFile(target).joints.size(), std::size_t(3));
        Form8->activateWindow();
        waitActive(Form8);
        // Saved here, it is not asked about again.
        tool(TForm8::Tool::Joint);
        clickAt({7, 7});
        asked.clear();
        key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(asked.isEmpty());
        QCOMPARE(readSketchFile(target).joints.size(), std::size_t(4));
    }

    // A 40 × 40 lattice truss: its rank is worked out aside while the panel says so, and its
    // 1,444 states of self-stress are too many to draw.
    // A picture of a sketch 10,000 grid steps wide fits 4,096 pixels, as PNG and as SVG.
    void aWideSketchIsExportedAtABoundedSize_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("PNG") << QS(".png");
        QTest::newRow("SVG") << QS(".svg");
    }
    void aWideSketchIsExportedAtABoundedSize()
    {
        QFETCH(QString, suffix);
        tool(TForm8::Tool::Joint);
        for (const char *x : {"0", "10000"}) {
            Form8->MaskEdit8->setText(QString::fromLatin1(x));
            Form8->MaskEdit9->setText(QS("0"));
            clickOn(Form8->Button1);
        }
        QCOMPARE(Form8->MaskEdit1->text(), QS("2"));
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QS("wide") + suffix);
        answerNextFileDialog(path);
        key(Qt::Key_E, Qt::ControlModifier);
        // The SVG's view box is the picture's pixels (its width is written in millimetres).
        QSize size = QImage(path).size();
        if (suffix == QS(".svg")) {
            QFile svg(path);
            QVERIFY(svg.open(QIODevice::ReadOnly));
            const QRegularExpressionMatch box =
                QRegularExpression(QS("viewBox=\"0 0 (\\d+) (\\d+)\""))
                    .match(QString::fromUtf8(svg.readAll()));
            QVERIFY(box.hasMatch());
            size = QSize(box.captured(1).toInt(), box.captured(2).toInt());
        }
        QVERIFY2(size.width() > 1000 && size.width() <= 4096,
                 qPrintable(QString::number(size.width())));
        QVERIFY(size.height() > 0 && size.height() <= 4096);
    }

    // A long verdict is wrapped to the picture's width, not cut at its edge; PDF is a page.
    void picturesWrapTheirLinesAndComeAsPdfToo()
    {
        drawTriangle();
        const QString verdict = bare(Form8->Label8->text()).repeated(10);
        QImage shortLine, longLine;
        QVERIFY(shortLine.loadFromData(
            sketchPicture(*Form8->View, {QS("s = 1")}, QS("t"), PictureFormat::Png)));
        QVERIFY(longLine.loadFromData(
            sketchPicture(*Form8->View, {verdict}, QS("t"), PictureFormat::Png)));
        QCOMPARE(longLine.width(), shortLine.width());
        QVERIFY2(
            longLine.height() >= shortLine.height() + 2 * 16,
            qPrintable(QStringLiteral("%1 %2").arg(longLine.height()).arg(shortLine.height())));
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QS("triangle.pdf"));
        answerNextFileDialog(path);
        key(Qt::Key_E, Qt::ControlModifier);
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    // Ctrl+P prints through the system's print dialog, laid out right to left; with no printer
    // the dialog prints to a PDF file, which holds the drawing and the panel's lines.
    void aSketchPrintsThroughTheRightToLeftPrintDialog()
    {
        drawTriangle();
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QS("printed.pdf"));
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool answered = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->metaObject()->className(), "QPrintDialog");
            direction = dialog->layoutDirection();
            auto *file = dialog->findChild<QLineEdit *>(QS("filename"));
            QVERIFY(file);
            file->setText(path);
            answered = true;
            dialog->accept();
        });
        key(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(answered);
        QCOMPARE(direction, Qt::RightToLeft);
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray printed = pdf.readAll();
        QVERIFY(printed.startsWith("%PDF-"));
        QVERIFY(printed.contains("/Count 1")); // one page
        // Read back, the page's words are the panel's, at a size that can be read on paper.
        QProcess words;
        words.start(QS("pdftotext"), {QS("-bbox"), path, QS("-")});
        QVERIFY(words.waitForFinished());
        const QString page = QString::fromUtf8(words.readAllStandardOutput());
        const QRegularExpression word(
            QS(R"re(yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)<)re"));
        QStringList readBack;
        for (const QRegularExpressionMatch &m : word.globalMatch(page)) {
            const double height = m.captured(2).toDouble() - m.captured(1).toDouble();
            QVERIFY2(height >= 7, qPrintable(m.captured(3) + u' ' + QString::number(height)));
            readBack << m.captured(3);
        }
        // The drawing's joint and member numbers first, then the panel's words.
        QVERIFY2(readBack.join(u' ').contains(QS("[0]")), qPrintable(readBack.join(u' ')));
        QVERIFY2(readBack.join(u' ').contains(QS("j = 3 m = 3 r = 0")),
                 qPrintable(readBack.join(u' ')));
        // Cancelled, nothing is printed and nothing is said.
        QVERIFY(QFile::remove(path));
        Form8->activateWindow();
        waitActive(Form8);
        QTimer::singleShot(0, this, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        key(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // The exported page carries the forces under the drawing, every one readable on paper: read
    // back from the PDF, the Pratt truss's reactions and its end post's push are there, each
    // number whole.
    void theExportedPageCarriesTheForces()
    {
        QVERIFY(Form8->openLocal(
            QFile::encodeName(QS(FRAMES_EXAMPLES "/pratt-truss.frames")).toStdString()));
        QTRY_VERIFY(Form8->View->showsForces());
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QS("pratt.pdf"));
        answerNextFileDialog(path);
        key(Qt::Key_E, Qt::ControlModifier);
        QStringList readBack;
        for (const auto &[height, text] : pdfWords(path)) {
            QVERIFY2(height >= 7, qPrintable(text + u' ' + QString::number(height)));
            readBack << bare(text);
        }
        for (const QString &expected : {QS("-75/4"), QS("-18.75)"), QS("15"), QS("kN")})
            QVERIFY2(readBack.contains(expected), qPrintable(readBack.join(u' ')));
    }

    // The report to hand in, from the file menu: A4 pages in the file chosen, every word at
    // 7 pt or more, the Pratt truss's forces in its table and its joints' working, each page
    // numbered in its footer with the sketch's name.
    void theReportCarriesTheForcesAndTheWorking()
    {
        QVERIFY(Form8->openLocal(
            QFile::encodeName(QS(FRAMES_EXAMPLES "/pratt-truss.frames")).toStdString()));
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QS("pratt-report"));
        answerNextFileDialog(path);
        fileMenuEntry(QS("گزارش برای تحویل (PDF)…"))->trigger();
        const QString written = path + QS(".pdf"); // the type's ending added
        QVERIFY(QFile::exists(written));
        QProcess info;
        info.start(QS("pdfinfo"), {written});
        QVERIFY(info.waitForFinished());
        const QString details = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(details.contains(QS("595 x 842 pts (A4)")), qPrintable(details));
        const int pages =
            QRegularExpression(QS(R"(Pages:\s+(\d+))")).match(details).captured(1).toInt();
        QVERIFY(pages >= 2);
        QStringList readBack;
        for (const auto &[height, text] : pdfWords(written)) {
            QVERIFY2(height >= 7, qPrintable(text + u' ' + QString::number(height)));
            readBack << bare(text);
        }
        // The forces by hand: chords 45/4 and -15, end posts -75/4, hangers 10, diagonals
        // 25/4; a joint's equation; the footer's name and the last page's number.
        for (const QString &expected :
             {QS("45/4"), QS("-15"), QS("-75/4"), QS("10"), QS("25/4"), QS("ΣFy"),
              QS("pratt-truss.frames"), QString::number(pages)})
            QVERIFY2(readBack.contains(expected), qPrintable(readBack.join(u' ')));
        QCOMPARE(readBack.count(QS("pratt-truss.frames")), pages + 1); // the title and footers
    }

    // A student's answers checked on the drawing: the forces hidden; a member clicked asks its
    // force, the hanger's force with its sign wrong is marked so and joint 1's ΣFy named and
    // ringed; an answer written through the keyboard; the answers saved, the solution shown,
    // and the answers opened again.
    void aStudentsAnswersAreCheckedOnTheDrawing()
    {
        QVERIFY(Form8->openLocal(
            QFile::encodeName(QS(FRAMES_EXAMPLES "/pratt-truss.frames")).toStdString()));
        QTRY_VERIFY(Form8->View->showsForces());
        fileMenuEntry(QS("بررسی پاسخ‌های من"))->trigger();
        QVERIFY(!Form8->View->showsForces());
        QVERIFY(!Form8->Label12->text().contains(QS("45/4")));
        tool(TForm8::Tool::Select);
        // Member 8 runs from joint 1 at (3, 0) up to joint 5 at (3, 4); its force is 10.
        const QPoint middle = (Form8->View->placeOf({3, 0}) + Form8->View->placeOf({3, 4})) / 2;
        answerNextTexts({QS("-10")}, 0);
        QTest::mouseClick(Form8->View->viewport(), Qt::LeftButton, {}, middle);
        QCOMPARE(formTexts, QStringList{QString()}); // nothing given yet
        const QString panelText = bare(Form8->Label12->text());
        QVERIFY2(panelText.contains(QS("نیروی محوری عضو 8: -10 — اندازه درست است، علامت نادرست")),
                 qPrintable(panelText));
        QVERIFY2(panelText.contains(QS("در تعادل گره 1، ΣFy = -20 kN است")), qPrintable(panelText));
        QCOMPARE(bare(Form8->View->accessibleDescription()), panelText);
        // The mark in the sign's colour, and the ring in the wrong's.
        const QImage drawn = Form8->View->viewport()->grab().toImage();
        const auto seen = [&](QRgb colour) {
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    if ((drawn.pixel(x, y) & 0xffffff) == colour)
                        return true;
                }
            }
            return false;
        };
        QVERIFY(seen(0xbc4c00));
        QVERIFY(seen(0xcf222e));
        if (const QString folder = qEnvironmentVariable("FRAMES_SCREENSHOTS"); !folder.isEmpty())
            Form8->grab().save(folder + QS("/answers-checked.png"));
        // An edit numbers the members anew: the answer follows its member. A brace from joint
        // 0 to joint 6 added, and the bottom chord's first bar (member 0) taken away, member 8
        // is member 7.
        tool(TForm8::Tool::Member);
        clickAt({0, 0});
        clickAt({6, 4});
        QTest::mouseClick(Form8->View->viewport(), Qt::RightButton, {},
                          Form8->View->placeOf({6, 4}));
        tool(TForm8::Tool::Delete);
        QTest::mouseClick(Form8->View->viewport(), Qt::LeftButton, {},
                          (Form8->View->placeOf({0, 0}) + Form8->View->placeOf({3, 0})) / 2);
        QCOMPARE(Form8->sketch().members.size(), std::size_t(13));
        QTRY_VERIFY2(bare(Form8->Label12->text()).contains(QS("نیروی محوری عضو 7: -10 — ")),
                     qPrintable(bare(Form8->Label12->text())));
        QVERIFY(!bare(Form8->Label12->text()).contains(QS("عضو 8:")));
        Form8->Undo.undo();
        Form8->Undo.undo();
        QTRY_VERIFY(bare(Form8->Label12->text()).contains(QS("نیروی محوری عضو 8: -10 — ")));
        tool(TForm8::Tool::Select);
        // Member 0's force through the keyboard: its number, then its value.
        answerNextTexts({QS("0")}, 0, [this] { answerNextTexts({QS("۱۱٫۲۵")}, 0); });
        fileMenuEntry(QS("نوشتن پاسخ…"))->trigger();
        QVERIFY2(bare(Form8->Label12->text()).contains(QS("نیروی محوری عضو 0: ۱۱٫۲۵ — درست")),
                 qPrintable(bare(Form8->Label12->text())));
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QS("mine"));
        answerNextFileDialog(path);
        fileMenuEntry(QS("ذخیرهٔ پاسخ‌ها…"))->trigger();
        const Answers saved =
            readAnswersInput(QFile::encodeName(path + QS(".answers")).toStdString());
        QCOMPARE(saved.answers.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(saved.answers[0].given.text), QS("-10"));
        QVERIFY(saved.sketch && saved.sketch->ends_with("pratt-truss.frames"));
        fileMenuEntry(QS("نمایش پاسخ درست"))->trigger();
        QVERIFY(Form8->View->showsForces());
        QVERIFY(Form8->Label12->text().contains(QS("45/4")));
        answerNextFileDialog(path + QS(".answers"));
        fileMenuEntry(QS("باز کردن پاسخ‌ها…"))->trigger();
        QVERIFY(!Form8->View->showsForces());
        QVERIFY(bare(Form8->Label12->text()).contains(QS("2 پاسخ")));
        fileMenuEntry(QS("نمایش پاسخ درست"))->trigger();
    }

    // A small form with a long title is as wide as the title, not cut short by its title bar.
    void aFormIsAsWideAsItsTitle()
    {
        const QString title = QS(
            "بار گسترده روی عضوی بسیار بلند با نامی که از خانه‌های فرم "
            "بسیار بلندتر است");
        answerNextTexts({QS("1")}, 0);
        const std::optional<QStringList> typed = askTexts(Form8, title, {QS("x")});
        QVERIFY(typed);
        QVERIFY(formFitsTitle);
    }

    // An SVG export drawn by librsvg (rsvg-convert, as Debian's image viewers draw it) looks
    // as the PNG export does: the members thin lines at their places, the lines of text
    // where the PNG has them.
    void anSvgExportDrawsAsThePngDoes()
    {
        drawTriangle();
        tool(TForm8::Tool::Roller);
        for (Joint at : triangle)
            clickAt(at);
        QTRY_VERIFY(bare(Form8->Label8->text()).contains(QS("هندسه")));
        const QStringList lines{QS("j = 3   m = 3   r = 3   n = 0   s = 1   k = 1"),
                                bare(Form8->Label8->text())};
        QImage png;
        QVERIFY(png.loadFromData(sketchPicture(*Form8->View, lines, QS("t"), PictureFormat::Png)));
        QTemporaryDir scratch;
        const QString svg = scratch.filePath(QS("t.svg")), drawn = scratch.filePath(QS("t.png"));
        QFile out(svg);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(sketchPicture(*Form8->View, lines, QS("t"), PictureFormat::Svg));
        out.close();
        QProcess rsvg;
        rsvg.start(QS("rsvg-convert"),
                   {QS("-w"), QString::number(png.width()), QS("-h"), QString::number(png.height()),
                    QS("-b"), QS("white"), QS("-o"), drawn, svg});
        QVERIFY(rsvg.waitForFinished(30000));
        QCOMPARE(rsvg.exitCode(), 0);
        QImage rendered(drawn);
        QCOMPARE(rendered.size(), png.size());
        // Compared in blocks of 8 × 8 pixels, by how much ink each holds.
        int differing = 0, blocks = 0;
        for (int by = 0; by + 8 <= png.height(); by += 8) {
            for (int bx = 0; bx + 8 <= png.width(); bx += 8) {
                double a = 0, b = 0;
                for (int y = by; y < by + 8; ++y) {
                    for (int x = bx; x < bx + 8; ++x) {
                        a += 255 - qGray(png.pixel(x, y));
                        b += 255 - qGray(rendered.pixel(x, y));
                    }
                }
                ++blocks;
                differing += std::abs(a - b) > 64 * 60;
            }
        }
        QVERIFY2(differing * 50 < blocks,
                 qPrintable(QStringLiteral("%1 of %2 blocks differ").arg(differing).arg(blocks)));
    }

    void aLargeSketchIsAnalysedAsideAndItsStatesAreNotDrawn()
    {
        const Sketch lattice = test::lattice(40, 40);
        QVERIFY(openSketch(lattice));
        QCOMPARE(Form8->MaskEdit6->text(), QS("…"));
        QCOMPARE(bare(Form8->Label8->text()), QS("رتبهٔ ماتریس تعادل در حال محاسبه است…"));
        // m = 2 × 39 × 40 + 39² = 4,641, r = 3, j = 1,600: n = m + r - 2j = 1,444 states.
        QTRY_COMPARE(Form8->MaskEdit6->text(), QS("1444"));
        QCOMPARE(Form8->MaskEdit7->text(), QS("0"));
        QCOMPARE(
            bare(Form8->Label8->text()),
            QS("سازه پایدار و نامعین از درجه 1444 است. حالت‌ها برای طرحی به این بزرگی رسم "
               "نمی‌شوند."));
    }

    // The loads of a file are kept and judged: one the structure cannot carry is said to move
    // its mechanism; a beam tied between two pins, its EA rigid, is solved as the limit of a
    // stiff tie, with nothing more to say than its verdict.
    void aLoadThatCannotBeCarriedOrSolvedIsSaid_data()
    {
        QTest::addColumn<QString>("supports");
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("said");
        QTest::newRow("sliding")
            << QS(R"([{"joint": 0, "type": "roller"}, {"joint": 1, "type": "roller"}])")
            << QS(R"({"joint": 1, "x": 5})")
            << QS("این بار سازوکار 1 را به حرکت درمی‌آورد: سازه آن را "
                  "تحمل نمی‌کند.");
        QTest::newRow("tied") << QS(R"([{"joint": 0, "type": "pin"}, {"joint": 1, "type": "pin"}])")
                              << QS(R"({"joint": 1, "m": 2})")
                              << QS("سازه پایدار و نامعین از درجه 1 است.");
    }

    void aLoadThatCannotBeCarriedOrSolvedIsSaid()
    {
        QFETCH(QString, supports);
        QFETCH(QString, load);
        QFETCH(QString, said);
        QTemporaryDir scratch;
        const std::string path =
            QFile::encodeName(scratch.filePath(QS("loaded.frames"))).toStdString();
        const QString file =
            QS(R"({"format": "frames-sketch", "version": 2, "kind": "frame", "joints": [{"x": 0, "y": 0}, {"x": 4, "y": 0}], "members": [{"a": 0, "b": 1}], "supports": )") +
            supports + QS(R"(, "loads": [)") + load + QS("]}");
        writeFileWhole(path, file.toStdString());
        QVERIFY(Form8->openLocal(path));
        QTRY_VERIFY2(bare(Form8->Label8->text()).endsWith(said),
                     qPrintable(bare(Form8->Label8->text())));
        QCOMPARE(Form8->sketch().loads.size(), 1u);
    }

    // Loads are drawn as on a textbook figure: an arrow onto each loaded joint, in the loads'
    // colour, and a row of arrows onto a loaded member.
    void loadsAreDrawnAsArrowsOntoWhatTheyLoad()
    {
        QTemporaryDir scratch;
        const std::string path =
            QFile::encodeName(scratch.filePath(QS("loaded.frames"))).toStdString();
        const std::string file =
            R"({"format": "frames-sketch", "version": 2, "kind": "frame", "joints": [{"x": 0, "y": 0}, {"x": 6, "y": 0}, {"x": 12, "y": 0}], "members": [{"a": 0, "b": 1}, {"a": 1, "b": 2}], "supports": [{"joint": 0, "type": "pin"}, {"joint": 2, "type": "roller"}], "loads": [{"joint": 1, "y": -10, "m": "5/2"}], "memberLoads": [{"member": 1, "w": -3, "direction": "y"}]})";
        writeFileWhole(path, file);
        QVERIFY(Form8->openLocal(path));
        Form8->View->fitAll();
        const QImage drawn = Form8->View->viewport()->grab().toImage();
        const double step = Form8->View->placeOf({1, 0}).x() - Form8->View->placeOf({0, 0}).x();
        const auto loadColourNear = [&](QPoint at) {
            for (int dx = -2; dx <= 2; ++dx) {
                for (int dy = -2; dy <= 2; ++dy) {
                    const QColor c = drawn.pixelColor(at + QPoint(dx, dy));
                    if (c.green() > 110 && c.red() < 90 && c.blue() < 130)
                        return true;
                }
            }
            return false;
        };
        // Above joint 1, on the shaft of its downward arrow; above the middle of member 1, on
        // the arrows' back line; nothing of the kind above the unloaded member 0's middle.
        const QPoint joint = Form8->View->placeOf({6, 0}), member = Form8->View->placeOf({9, 0});
        QVERIFY(loadColourNear(joint - QPoint(0, int(0.6 * step))));
        QVERIFY(loadColourNear(member - QPoint(0, int(0.72 * step))));
        QVERIFY(!loadColourNear(Form8->View->placeOf({3, 0}) - QPoint(0, int(0.72 * step))));
        if (const QString folder = qEnvironmentVariable("FRAMES_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(Form8->grab().save(folder + QS("/sketch-loads.png")));
    }

    // The load tool: a joint's force asked in one right-to-left form as a size and a way
    // (Persian digits read as digits), a frame member's uniform load likewise; each one edit,
    // solved at once.
    void loadsAreDrawnWithTheLoadTool()
    {
        QVERIFY(Form8->open(QS(":/examples/simple-beam.frames"))); // 6 m, a pin and a roller
        tool(TForm8::Tool::Load);
        QVERIFY(bare(Form8->StatusText->text()).startsWith(QS("بار: کلیک روی گره")));
        // Down 2 kN/m across the whole beam, its size typed and the way chosen (down, the first
        // way, as offered): the file keeps it as the y load it is.
        answerNextTexts({QS("۲")}, 0);
        clickAt({3, 0});
        QCOMPARE(formDirection, Qt::RightToLeft);
        QCOMPARE(formChoice, 0);
        QCOMPARE(Form8->sketch().memberLoads,
                 (std::vector<MemberLoad>{{0, wholeNumber(-2), LoadDirection::Y}}));
        QTRY_VERIFY(Form8->View->showsForces());
        QVERIFY2(
            bare(Form8->View->accessibleDescription())
                .contains(QS("واکنش تکیه‌گاه 0 (گره 0): x = 0 kN، y = 6 kN")),
            qPrintable(bare(Form8->View->accessibleDescription())));
        // Pressed again, the member's load is offered as its size and way to change: across the
        // member on the right of 0 → 1, that is down here; emptied, it goes.
        answerNextTexts({QS("3")}, 5);
        clickAt({3, 0});
        QCOMPARE(formTexts, QStringList{QS("2")});
        QCOMPARE(formChoice, 0);
        QCOMPARE(Form8->sketch().memberLoads,
                 (std::vector<MemberLoad>{{0, wholeNumber(-3), LoadDirection::Normal}}));
        answerNextTexts({QString()}, 5);
        clickAt({3, 0});
        QCOMPARE(formChoice, 5);
        QVERIFY(Form8->sketch().memberLoads.empty());
        answerNextTexts({QS("2")}, 0);
        clickAt({3, 0});
        QTRY_VERIFY(bare(Form8->View->accessibleDescription()).contains(QS("y = 6 kN")));
        // 5/2 kN to the right at the roller's joint, as a fraction; down by default.
        answerNextTexts({QS("5/2"), QString()}, 2);
        clickAt({6, 0});
        QCOMPARE(formChoice, 0);
        QCOMPARE(Form8->sketch().loads.size(), std::size_t(1));
        QCOMPARE(Form8->sketch().loads[0].x, std::optional(Number{"5/2", true}));
        QCOMPARE(Form8->sketch().loads[0].y, std::optional<Number>());
        QTRY_VERIFY(
            bare(Form8->View->accessibleDescription()).contains(QS("x = -5/2 (≈ -2.5) kN")));
        // Pressed again, the joint's load is offered to change (3 kN down now), and emptied it
        // goes.
        answerNextTexts({QS("3"), QString()}, 0);
        clickAt({6, 0});
        QCOMPARE(formTexts, (QStringList{QS("5/2"), QString()}));
        QCOMPARE(formChoice, 2);
        QCOMPARE(Form8->sketch().loads.size(), std::size_t(1));
        QCOMPARE(Form8->sketch().loads[0].y, std::optional(wholeNumber(-3)));
        QCOMPARE(Form8->sketch().loads[0].x, std::optional<Number>());
        answerNextTexts({QString(), QString()}, 0);
        clickAt({6, 0});
        QVERIFY(Form8->sketch().loads.empty());
        Form8->activateWindow(); // the offscreen platform does not, once the form is gone
        waitActive(Form8);
        key(Qt::Key_Z, Qt::ControlModifier);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form8->sketch().loads[0].x, std::optional(Number{"5/2", true}));
        // Not a number: said so, nothing added.
        QString told;
        answerNextTexts({QS("abc")}, 0, [&] { answerNextBox(QMessageBox::Ok, &told); });
        clickAt({0, 0});
        QCOMPARE(
            told,
            QS("«\u2066abc\u2069» عدد دقیقی نیست: عددی مانند \u206612\u2069، \u2066-2.5\u2069 یا "
               "\u20667/3\u2069 بنویسید."));
        QCOMPARE(Form8->sketch().loads.size(), std::size_t(1));
        Form8->activateWindow(); // the offscreen platform does not, once the box is gone
        waitActive(Form8);
        key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(Form8->sketch().loads.empty());
    }

    // A drag from a joint under the load tool draws a force that way, snapped to a direction
    // whose components are exact (here 3-4-5), and asks only its size; it adds to the joint's
    // load. A drag to nowhere in particular on the paper is no load.
    void aForceIsDrawnByDraggingFromAJoint()
    {
        QVERIFY(Form8->open(QS(":/examples/simple-beam.frames")));
        tool(TForm8::Tool::Load);
        QWidget *view = Form8->View->viewport();
        const auto drag = [&](Joint from, QPointF by) {
            const QPoint start = Form8->View->placeOf(from);
            const QPoint step = Form8->View->placeOf({1, 0}) - Form8->View->placeOf({0, 0});
            const QPoint end = start + QPoint(int(by.x() * step.x()), int(-by.y() * step.x()));
            QTest::mousePress(view, Qt::LeftButton, {}, start);
            QTest::mouseMove(view, (start + end) / 2);
            QTest::mouseMove(view, end);
            QTest::mouseRelease(view, Qt::LeftButton, {}, end);
        };
        answerNextTexts({QS("10")}, 0);
        drag({6, 0}, {2.9, 4.2});
        QCOMPARE(formTexts, QStringList{QString()}); // the size alone is asked
        QCOMPARE(Form8->sketch().loads.size(), std::size_t(1));
        QCOMPARE(Form8->sketch().loads[0].x, std::optional(wholeNumber(6)));
        QCOMPARE(Form8->sketch().loads[0].y, std::optional(wholeNumber(8)));
        // A second force, 5/2 kN straight down, is added: 8 − 5/2 = 11/2.
        answerNextTexts({QS("5/2")}, 0);
        drag({6, 0}, {0.2, -1.5});
        QCOMPARE(Form8->sketch().loads.size(), std::size_t(1));
        QCOMPARE(Form8->sketch().loads[0].x, std::optional(wholeNumber(6)));
        QCOMPARE(Form8->sketch().loads[0].y, std::optional(Number{"11/2", true}));
        // A force whose parts would need more digits than the file keeps is refused, in words,
        // and the load stays as it was.
        QString told;
        answerNextTexts({QString(30, u'9')}, 0, [&] { answerNextBox(QMessageBox::Ok, &told); });
        drag({6, 0}, {2.9, 4.2});
        QCOMPARE(
            told,
            QS("این بار را نمی‌توان دقیق نگه داشت: مؤلفه‌ای از آن بیش از "
               "\u206630\u2069 رقم می‌خواهد. اندازه‌ای با رقم‌های کمتر بدهید."));
        QCOMPARE(Form8->sketch().loads[0].y, std::optional(Number{"11/2", true}));
        QTRY_VERIFY(Form8->View->showsForces());
        // A press without a drag still asks the whole load, as a click: a slanting one by its
        // components.
        answerNextTexts({QString(), QString(), QString()}, 0);
        drag({6, 0}, {0, 0});
        QCOMPARE(formTexts, (QStringList{QS("6"), QS("11/2"), QString()}));
        QVERIFY(Form8->sketch().loads.empty());
        Form8->activateWindow();
        waitActive(Form8);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form8->sketch().loads[0].y, std::optional(Number{"11/2", true}));
        // Dragged from its joint onto another, the load moves there, as one edit.
        drag({6, 0}, {-6, 0});
        QCOMPARE(Form8->sketch().loads,
                 (std::vector<Load>{{0, wholeNumber(6), Number{"11/2", true}, std::nullopt}}));
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form8->sketch().loads.at(0).joint, std::size_t(1));
    }

    // A triangle on three rollers slides sideways: a side load cannot be carried. The panel
    // says which mechanism it moves, and that mechanism is drawn, moving; a load straight down
    // it carries, but only as it stands.
    void aLoadOnAMechanismIsExplainedNotSolved()
    {
        Sketch triangle =
            test::sketchOf(StructureKind::Truss, {{0, 0}, {4, 0}, {2, 3}}, {{0, 1}, {1, 2}, {2, 0}},
                           {{0, SupportType::Roller}, {1, SupportType::Roller}});
        triangle.loads = {{2, wholeNumber(5), std::nullopt, std::nullopt}};
        QVERIFY(openSketch(triangle));
        QTRY_VERIFY2(
            bare(Form8->Label8->text())
                .contains(QS(
                    "این بار سازوکار 1 را به حرکت درمی‌آورد: سازه آن را تحمل نمی‌کند.")),
            qPrintable(bare(Form8->Label8->text())));
        QVERIFY(!Form8->View->showsForces());
        QVERIFY(bare(Form8->Label12->text()).isEmpty());
        QTRY_VERIFY(Form8->View->showsMechanism());
        QVERIFY(Form8->Swing->isEnabled());
        tool(TForm8::Tool::Load);
        answerNextTexts({QS("5")}, 0);
        clickAt({2, 3});
        QTRY_VERIFY(
            bare(Form8->Label8->text())
                .contains(QS(
                    "سازه این بار را تنها در همین وضع تحمل می‌کند.")));
        QTRY_VERIFY(Form8->View->showsForces());
    }

    // A joint held by five bars to five pins, four of them of irrational lengths of distinct
    // roots (√2, √5, √13, √17), carries its load redundantly: the forces come in floating
    // point, and the panel says so.
    void approximateForcesAreSaidSo()
    {
        Sketch fan{StructureKind::Truss,
                   {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 1}, {0, 2}},
                   {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}},
                   {{1, SupportType::Pin},
                    {2, SupportType::Pin},
                    {3, SupportType::Pin},
                    {4, SupportType::Pin},
                    {5, SupportType::Pin}},
                   {},
                   {},
                   {{0, wholeNumber(5), std::nullopt, std::nullopt}},
                   {},
                   {}};
        QVERIFY(openSketch(fan));
        QTRY_VERIFY2(
            bare(Form8->Label8->text())
                .endsWith(QS(
                    "نیروها تقریبی‌اند (≈، تنها رقم‌های قطعی، دست‌بالا دوازده رقم معنادار): "
                    "طول برخی اعضای نامعین گویا نیست.")),
            qPrintable(bare(Form8->Label8->text())));
        QVERIFY(Form8->View->showsForces());
    }

    // A propped cantilever 8 m long under 2 kN/m is redundant: with the members' default EI
    // the prop takes 3wL/8 = 6 kN; stiffer on the prop's half, it takes more. The table is
    // offered only for a redundant structure, and says its defaults.
    void theMembersStiffnessIsSetInATable()
    {
        QVERIFY(Form8->open(QS(":/examples/simple-beam.frames")));
        QVERIFY(!fileMenuEntry(QS("سختی اعضا (EA، EI)…"))->isEnabled());
        Sketch beam =
            test::sketchOf(StructureKind::Frame, {{0, 0}, {4, 0}, {8, 0}}, {{0, 1}, {1, 2}},
                           {{0, SupportType::Fixed}, {2, SupportType::Roller}});
        beam.memberLoads = {{0, wholeNumber(-2), LoadDirection::Y},
                            {1, wholeNumber(-2), LoadDirection::Y}};
        QVERIFY(openSketch(beam));
        const QString prop = QS("واکنش تکیه‌گاه 1 (گره 2): x = 0 kN، y = 6 kN");
        QTRY_VERIFY2(bare(Form8->View->accessibleDescription()).contains(prop),
                     qPrintable(bare(Form8->View->accessibleDescription())));
        QAction *entry = fileMenuEntry(QS("سختی اعضا (EA، EI)…"));
        QVERIFY(entry->isEnabled());
        QString note;
        QList<QStringList> shown;
        const auto answer = [&](int row, int column, const QString &typed) {
            QTimer::singleShot(0, this, [&, row, column, typed] {
                auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                QVERIFY(form);
                QCOMPARE(form->layoutDirection(), Qt::RightToLeft);
                auto *table = form->findChild<QTableWidget *>();
                QVERIFY(table);
                note = form->findChild<QLabel *>()->text();
                shown.clear();
                for (int r = 0; r < table->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < table->columnCount(); ++c)
                        cells << table->item(r, c)->text();
                    shown << cells;
                }
                table->item(row, column)->setText(typed);
                form->accept();
            });
        };
        answer(1, 1, QS("۲"));
        entry->trigger();
        QVERIFY(bare(note).contains(QS("در قاب EI = 1 و EA صلب")));
        QCOMPARE(shown, (QList<QStringList>{{QString(), QString()}, {QString(), QString()}}));
        QCOMPARE(Form8->sketch().stiffness,
                 (std::vector<Stiffness>{{1, std::nullopt, Rigidity{false, wholeNumber(2)}}}));
        QTRY_VERIFY(Form8->View->showsForces());
        QVERIFY(!bare(Form8->View->accessibleDescription()).contains(prop));
        // Shown again as set; emptied, the default is back, and with it 6 kN.
        answer(1, 1, QString());
        entry->trigger();
        QCOMPARE(shown[1], (QStringList{QString(), QS("2")}));
        QVERIFY(Form8->sketch().stiffness.empty());
        QTRY_VERIFY(bare(Form8->View->accessibleDescription()).contains(prop));
    }

    // A cantilever's prop (L = 2 m, EI = 1000 kN·m²) set to sink 1/100 m in the settlements'
    // table (Persian digits and decimal sign): it pulls the tip down with 3EIΔ/L³ = 15/4 kN, and
    // the tip is where it is sent, in metres. One undo takes it back. A misfit of the beam,
    // bent to 1/100 per metre, is one more edit; a pin's rotation is refused, not dropped.
    void settlementsAndMisfitsAreSetInTables()
    {
        Sketch beam = test::sketchOf(StructureKind::Frame, {{0, 0}, {2, 0}}, {{0, 1}},
                                     {{0, SupportType::Fixed}, {1, SupportType::Roller}});
        beam.stiffness = {{0, std::nullopt, Rigidity{false, wholeNumber(1000)}}};
        QVERIFY(openSketch(beam));
        // The table's cells typed, and the box that may follow it answered.
        QString told;
        const auto answer = [&](std::vector<std::tuple<int, int, QString>> cells) {
            QTimer::singleShot(0, this, [&, cells] {
                auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                QVERIFY(form);
                auto *table = form->findChild<QTableWidget *>();
                QVERIFY(table);
                for (const auto &[row, column, typed] : cells)
                    table->item(row, column)->setText(typed);
                form->accept();
                answerNextBox(QMessageBox::Ok, &told);
            });
        };
        answer({{1, 0, QS("-۰٫۰۱")}});
        fileMenuEntry(QS("نشست تکیه‌گاه‌ها…"))->trigger();
        QCOMPARE(Form8->sketch().supports[1].settlement,
                 (std::vector<Number>{Number{"-0.01", true}}));
        QTRY_VERIFY(Form8->View->showsForces());
        const QString read = bare(Form8->View->accessibleDescription());
        QVERIFY2(
            read.contains(QS(
                "واکنش تکیه‌گاه 1 (گره 1): x = 0 kN، y = -15/4 (≈ -3.75) kN")),
            qPrintable(read));
        QVERIFY2(read.contains(QS("گره 1: u = 0، v = -1/100 m (≈ -0.01 m)، دوران θ = -3/400 rad "
                                  "(≈ -0.0075 rad)")),
                 qPrintable(read));
        answer({{0, 1, QS("1/100")}});
        fileMenuEntry(QS("ناجوری اعضا (افزایش طول، انحنا)…"))->trigger();
        QCOMPARE(Form8->sketch().misfits,
                 (std::vector<Misfit>{{0, std::nullopt, Number{"1/100", true}}}));
        if (const QString folder = qEnvironmentVariable("FRAMES_SCREENSHOTS"); !folder.isEmpty()) {
            QTRY_VERIFY(Form8->View->showsForces());
            Form8->Diagram->setCurrentIndex(
                Form8->Diagram->findText(QS("شکل تغییرشکل‌یافته")));
            QVERIFY(Form8->grab().save(folder + QS("/sketch-settled.png")));
            Form8->Diagram->setCurrentIndex(0);
        }
        Form8->Undo.undo();
        QVERIFY(Form8->sketch().misfits.empty());
        Form8->Undo.undo();
        QVERIFY(Form8->sketch().supports[1].settlement.empty());
        answer({{0, 2, QS("1")}, {1, 1, QS("1")}});
        fileMenuEntry(QS("نشست تکیه‌گاه‌ها…"))->trigger();
        QVERIFY2(bare(told).contains(
                     QS("غلتک تنها در راستای نرمال خود می‌نشیند")),
                 qPrintable(told));
        QVERIFY(Form8->sketch().supports[0].settlement.empty());
    }

    // A sketch's influence lines are listed and drawn below it, without a load on it: the pin's
    // reaction of a beam 8 m long falls from 1 at the pin, drawn a step and a half above its
    // axis there.
    void influenceLinesAreListedAndDrawnBelow()
    {
        Sketch beam = test::sketchOf(StructureKind::Frame, {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}},
                                     {{0, 1}, {1, 2}, {2, 3}, {3, 4}},
                                     {{0, SupportType::Pin}, {4, SupportType::Roller}});
        InfluenceResponse pin;
        pin.support = 0;
        beam.influence = {{pin, {0, 1, 2, 3, 4}, std::nullopt}};
        QVERIFY(openSketch(beam));
        QTRY_VERIFY(bare(Form8->Label12->text())
                        .contains(QS("خط تأثیر واکنش y تکیه‌گاه 0")));
        QVERIFY2(bare(Form8->Label12->text())
                     .contains(QS("گره 0: 1، گره 1: 3/4 (≈ 0.75)، گره 2: 1/2 (≈ 0.5)")),
                 qPrintable(Form8->Label12->text()));
        Form8->View->fitAll();
        const QImage drawn = Form8->View->viewport()->grab().toImage();
        if (const QString folder = qEnvironmentVariable("FRAMES_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(Form8->grab().save(folder + QS("/sketch-influence.png")));
        const QPoint pinAt = Form8->View->placeOf({0, 0});
        const double step = Form8->View->placeOf({0, 0}).y() - Form8->View->placeOf({0, 1}).y();
        // The axis four steps below the beam, the line's start a step and a half above it.
        const QPoint start = pinAt + QPoint(0, int(std::lround((4 - 1.5) * step)));
        const QColor paper = Form8->View->palette().color(QPalette::Base);
        int most = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor c = drawn.pixelColor(start + QPoint(dx, dy));
                most = std::max(most, std::abs(c.red() - paper.red()) +
                                          std::abs(c.green() - paper.green()) +
                                          std::abs(c.blue() - paper.blue()));
            }
        }
        QVERIFY2(most > 60, qPrintable(QString::number(most)));
        // One more from the file menu, over the lowest chord: the roller's moment is none to
        // choose, its y is; taking every line away is one edit too, and undone.
        answerNextTexts({}, 4); // x and y of the pin, x and y of the roller
        fileMenuEntry(QS("خط تأثیر…"))->trigger();
        QCOMPARE(Form8->sketch().influence.size(), std::size_t(2));
        QCOMPARE(Form8->sketch().influence[1].response.support, std::optional<std::size_t>(1));
        QCOMPARE(Form8->sketch().influence[1].path, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
        QTRY_VERIFY(bare(Form8->Label12->text())
                        .contains(QS("خط تأثیر واکنش y تکیه‌گاه 1")));
        answerNextTexts({}, 0);
        fileMenuEntry(QS("خط تأثیر…"))->trigger();
        QVERIFY(Form8->sketch().influence.empty());
        Form8->Undo.undo();
        QCOMPARE(Form8->sketch().influence.size(), std::size_t(2));
    }

    // The grid step in metres: the beam of six steps at half a metre is 3 m long, its uniform
    // load's reactions half of what they were; a step of no length is refused.
    void theGridStepIsSet()
    {
        QVERIFY(Form8->open(QS(":/examples/simple-beam.frames")));
        tool(TForm8::Tool::Load);
        answerNextTexts({QS("2")}, 0);
        clickAt({3, 0});
        QTRY_VERIFY(bare(Form8->View->accessibleDescription()).contains(QS("y = 6 kN")));
        answerNextTexts({QS("۰٫۵")}, 0);
        fileMenuEntry(QS("طول گام شبکه (متر)…"))->trigger();
        QCOMPARE(formTexts, QStringList{QString()});
        QCOMPARE(Form8->sketch().grid, std::optional(Number{"0.5", true}));
        QTRY_VERIFY(bare(Form8->View->accessibleDescription()).contains(QS("y = 3 kN")));
        QString told;
        answerNextTexts({QS("0")}, 0, [&] { answerNextBox(QMessageBox::Ok, &told); });
        fileMenuEntry(QS("طول گام شبکه (متر)…"))->trigger();
        QVERIFY2(!told.isEmpty(), "a step of no length is refused");
        QCOMPARE(Form8->sketch().grid, std::optional(Number{"0.5", true}));
    }

    // With the forces found, the select tool on a joint shows its equilibrium with every term,
    // on a member how its force was found: over the drawing and to a screen reader.
    void theWorkingOfAJointAndAMember()
    {
        QVERIFY(Form8->openLocal(
            QFile::encodeName(QS(FRAMES_EXAMPLES "/pratt-truss.frames")).toStdString()));
        QTRY_VERIFY(Form8->View->showsForces());
        Form8->View->fitAll();
        tool(TForm8::Tool::Select);
        const QImage before = Form8->View->viewport()->grab().toImage();
        clickAt({0, 0});
        QCOMPARE(
            bare(Form8->View->note()),
            (QStringList{
                QS("تعادل گره 0 (kN):"),
                QS("ΣFx = 45/4 (عضو 0) + (-45/4) (عضو 6) + 0 (تکیه‌گاه 0) = 0"),
                QS("ΣFy = 0 (عضو 0) + (-15) (عضو 6) + 15 (تکیه‌گاه 0) = 0")}));
        QVERIFY(
            bare(Form8->View->accessibleDescription()).startsWith(QS("تعادل گره 0 (kN):\nΣFx")));
        QVERIFY(bare(Form8->View->accessibleDescription()).contains(QS("نیروها (دقیق):")));
        QVERIFY(Form8->View->viewport()->grab().toImage() != before); // the note is drawn
        if (const QString folder = qEnvironmentVariable("FRAMES_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(Form8->grab().save(folder + QS("/sketch-working.png")));
        clickAt({6, 2}); // on no joint: the vertical 2-6 carries nothing
        QCOMPARE(bare(Form8->View->note()).value(0).left(6), QS("عضو 9:"));
        clickAt({20, 20});
        QVERIFY(bare(Form8->View->note()).isEmpty());
    }

    // The joints' and members' numbers are drawn on a small sketch by default, and as the
    // toggle says once it is used.
    void theNumbersAreDrawnWhereTheyCanBeRead()
    {
        QVERIFY(Form8->open(QS(":/examples/pratt-truss.frames")));
        QVERIFY(Form8->Numbers->isChecked());
        const QImage with = Form8->View->viewport()->grab().toImage();
        Form8->Numbers->click();
        QVERIFY(!Form8->Numbers->isChecked());
        QVERIFY(Form8->View->viewport()->grab().toImage() != with);
        Form8->Numbers->click();
        QCOMPARE(Form8->View->viewport()->grab().toImage(), with);
        // Once chosen, the choice holds for the next sketch, however large.
        Sketch many;
        for (std::int64_t i = 0; i < 150; ++i)
            many.joints.push_back({i % 15, i / 15});
        QVERIFY(openSketch(many));
        QVERIFY(Form8->Numbers->isChecked());
    }

    // A resting pointer on a joint or a member says its number, where it is and what was found.
    void aJointOrMemberUnderThePointerSaysWhatItIs()
    {
        QVERIFY(Form8->openLocal(
            QFile::encodeName(QS(FRAMES_EXAMPLES "/pratt-truss.frames")).toStdString()));
        QTRY_VERIFY(Form8->View->showsForces());
        Form8->View->fitAll();
        const auto tipAt = [&](QPoint at) {
            QHelpEvent help(QEvent::ToolTip, at, Form8->View->viewport()->mapToGlobal(at));
            QApplication::sendEvent(Form8->View->viewport(), &help);
            return bare(QToolTip::text());
        };
        QCOMPARE(tipAt(Form8->View->placeOf({6, 0})),
                 QS("گره 2 (x = 6، y = 0)؛ جابه‌جایی u = 135/(2EA) (≈ 67.5/EA)، "
                    "v = -2195/(8EA) (≈ -274.375/EA)"));
        const QPoint post = (Form8->View->placeOf({0, 0}) + Form8->View->placeOf({3, 4})) / 2;
        QCOMPARE(tipAt(post), QS("عضو 6 (گره 0 ← گره 5)؛ نیروی محوری -75/4 kN"));
        // Under a frame's moment diagram, its value where the pointer rests: the simple beam of
        // 6 m under 2 kN/m down, wL²/8 = 9 kN·m at mid-span (where the curve is flat, a pixel
        // off the middle as well).
        QVERIFY(Form8->open(QS(":/examples/simple-beam.frames")));
        tool(TForm8::Tool::Load);
        answerNextTexts({QS("2")}, 0);
        clickAt({3, 0});
        QTRY_VERIFY(Form8->View->showsForces());
        Form8->Diagram->setCurrentIndex(Form8->Diagram->findText(QS("نمودار M")));
        Form8->View->fitAll();
        const QString middle =
            tipAt((Form8->View->placeOf({2, 0}) + Form8->View->placeOf({4, 0})) / 2);
        QVERIFY2(
            QRegularExpression(QS("؛ در 3(\\.0\\d)? m از a: M ≈ 9 kN·m$")).match(middle).hasMatch(),
            qPrintable(middle));
    }

    // With the displacements found, the status bar's choice turns a chosen joint's working to
    // the unit-load method: the Pratt truss's mid-span sag, its sum the displacement listed.
    // A truss has no rotation to choose.
    void theWorkingOfAJointsDisplacement()
    {
        QVERIFY(Form8->openLocal(
            QFile::encodeName(QS(FRAMES_EXAMPLES "/pratt-truss.frames")).toStdString()));
        QTRY_VERIFY(Form8->View->showsForces());
        QVERIFY(Form8->Moved->isEnabled());
        const auto *items = qobject_cast<QStandardItemModel *>(Form8->Moved->model());
        QVERIFY(!items->item(Form8->Moved->findText(QS("کار مجازی: \u2066θ\u2069")))->isEnabled());
        Form8->Moved->setCurrentIndex(Form8->Moved->findText(QS("کار مجازی: \u2066v\u2069")));
        Form8->View->fitAll();
        tool(TForm8::Tool::Select);
        clickAt({6, 0});
        const QStringList note = bare(Form8->View->note());
        QVERIFY2(note.value(0).startsWith(QS("v گره 2 به روش بار واحد")),
                 qPrintable(note.join(u'\n')));
        QCOMPARE(note.value(note.size() - 1), QS("جمع: v = -2195/(8EA) (≈ -274.375/EA)"));
        QVERIFY(bare(Form8->View->accessibleDescription()).startsWith(note.value(0)));
        Form8->Moved->setCurrentIndex(0);
        clickAt({6, 0});
        QCOMPARE(bare(Form8->View->note()).value(0), QS("تعادل گره 2 (kN):"));
    }

    // Once found, the forces are drawn: members in tension and compression in their colours,
    // a member of zero force thin and grey (the Pratt truss's middle vertical).
    void theForcesAreDrawnOnTheMembers()
    {
        QVERIFY(Form8->openLocal(
            QFile::encodeName(QS(FRAMES_EXAMPLES "/pratt-truss.frames")).toStdString()));
        QTRY_VERIFY(Form8->View->showsForces());
        Form8->View->fitAll();
        const QImage drawn = Form8->View->viewport()->grab().toImage();
        // A quarter of the way from the first joint, clear of the force written at the middle
        // (and of the load's arrow at the second).
        const auto middle = [&](Joint a, Joint b) {
            return (3 * Form8->View->placeOf(a) + Form8->View->placeOf(b)) / 4;
        };
        const auto colourAt = [&](QPoint at) { return drawn.pixelColor(at); };
        // The end post 0-5 is pushed, the vertical 1-5 pulled, 2-6 carries nothing.
        const QColor post = colourAt(middle({0, 0}, {3, 4})),
                     vertical = colourAt(middle({3, 4}, {3, 0}));
        QVERIFY2(post.red() > 180 && post.blue() < 80, qPrintable(post.name()));
        QVERIFY2(vertical.blue() > 140 && vertical.red() < 60, qPrintable(vertical.name()));
        // Each axial force is written at its member's middle: black ink on the paper there,
        // not the member's blue.
        const QPoint label = (Form8->View->placeOf({0, 0}) + Form8->View->placeOf({3, 0})) / 2;
        int ink = 0;
        for (int x = label.x() - 15; x <= label.x() + 15; ++x) {
            for (int y = label.y() - 6; y <= label.y() + 6; ++y) {
                const QColor c = drawn.pixelColor(x, y);
                ink += c.lightness() < 110 && std::max({c.red(), c.green(), c.blue()}) -
                                                      std::min({c.red(), c.green(), c.blue()}) <
                                                  40;
            }
        }
        QVERIFY2(ink > 10, qPrintable(QString::number(ink)));
        // A screen reader reads what the drawing shows: every reaction and member force, the
        // joint that moves farthest and every joint's displacements.
        const QStringList read = bare(Form8->View->accessibleDescription()).split(u'\n');
        QCOMPARE(read.size(), 16 + 2 + 8);
        QCOMPARE(read[16], QS("جابه‌جایی گره‌ها (دقیق):"));
        QCOMPARE(read[18 + 2],
                 QS("گره 2: u = 135/(2EA) (≈ 67.5/EA)، v = -2195/(8EA) (≈ -274.375/EA)"));
        QCOMPARE(read[0], QS("نیروها (دقیق):"));
        QCOMPARE(read[1], QS("واکنش تکیه‌گاه 0 (گره 0): x = 0 kN، y = 15 kN"));
        QCOMPARE(read[3 + 6], QS("عضو 6 (گره 0 ← گره 5): نیروی محوری = -75/4 (≈ -18.75) kN"));
        // The panel lists the same lines under its buttons, grown to hold them all.
        QCOMPARE(bare(Form8->Label12->text()).split(u'\n'), read);
        // Each number, sign and unit in those Persian lines, and in the verdict above them, is
        // a left-to-right island: "-75/4" is not drawn "4/75-".
        for (const QString &line :
             Form8->Label12->text().split(u'\n') + QStringList{Form8->Label8->text()})
            QVERIFY2(outsideIslands(line).isEmpty(), qPrintable(line));
        QVERIFY(Form8->Label12->height() >= read.size() * Form8->Label12->fontMetrics().ascent());
        QVERIFY(Form8->Panel1->height() >= Form8->Label12->geometry().bottom());
        QVERIFY(Form8->Label12->y() > Form8->Button4->geometry().bottom());
        // The legend, in the view's upper right corner.
        const auto legendHasTension = [&] {
            const QImage now = Form8->View->viewport()->grab().toImage();
            for (int x = now.width() - 120; x < now.width(); ++x) {
                for (int y = 0; y < 60; ++y) {
                    const QColor c = now.pixelColor(x, y);
                    if (c.blue() > 150 && c.red() < 40 && c.green() > 90 && c.green() < 140)
                        return true;
                }
            }
            return false;
        };
        QVERIFY(legendHasTension());
        if (const QString folder = qEnvironmentVariable("FRAMES_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(Form8->grab().save(folder + QS("/sketch-forces.png")));
        // Without loads the list goes and the panel takes its designed height again.
        const int designed = Form8->Panel1->height() - Form8->Label12->height();
        QVERIFY(Form8->openLocal(
            QFile::encodeName(QS(FRAMES_EXAMPLES "/folding-truss.frames")).toStdString()));
        QVERIFY(bare(Form8->Label12->text()).isEmpty());
        QCOMPARE(Form8->Label12->height(), 0);
        QVERIFY(Form8->Panel1->height() < designed);
        QCOMPARE(Form8->Panel1->height(), 516);
    }

    // A three-hinged portal, 6 m wide and 4 m high, under 2 kN/m over its beam: each foot takes
    // wL/2 = 6 kN up and wL²/8h = 9/4 kN inwards, the knees 9 kN·m. Its moment diagram lies
    // on the tension side: outside the columns at the knees.
    void aPortalsMomentDiagramLiesOnItsTensionSide()
    {
        QVERIFY(openSketch(test::loadedPortal()));
        QTRY_VERIFY(Form8->View->showsForces());
        const QStringList listed = bare(Form8->Label12->text()).split(u'\n');
        QVERIFY2(
            listed.contains(
                QS("واکنش تکیه‌گاه 0 (گره 0): x = 9/4 (≈ 2.25) kN، y = 6 kN")),
            qPrintable(listed.join(u'\n')));
        QVERIFY(listed.contains(
            QS("واکنش تکیه‌گاه 1 (گره 4): x = -9/4 (≈ -2.25) kN، y = 6 kN")));
        QVERIFY(Form8->Diagram->isEnabled());
        Form8->View->fitAll();
        const QImage coloured = Form8->View->viewport()->grab().toImage();
        QVERIFY(Form8->View->showsLegend());
        Form8->Diagram->setCurrentIndex(Form8->Diagram->findText(QS("نمودار M")));
        const QImage diagram = Form8->View->viewport()->grab().toImage();
        QVERIFY(diagram != coloured);
        QVERIFY(!Form8->View->showsLegend()); // the colours it keys are not drawn
        const QColor paper = Form8->View->palette().color(QPalette::Base);
        // Beside the left column, a step below its knee: outside it, not inside.
        const auto besideLeft = [&](double dx) {
            const QPoint at =
                Form8->View->placeOf({0, 3}) + QPoint(int(dx * (Form8->View->placeOf({1, 0}).x() -
                                                                Form8->View->placeOf({0, 0}).x())),
                                                      0);
            const QColor c = diagram.pixelColor(at);
            return std::abs(c.red() - paper.red()) + std::abs(c.green() - paper.green()) +
                       std::abs(c.blue() - paper.blue()) >
                   40;
        };
        QVERIFY(besideLeft(-0.4));
        QVERIFY(!besideLeft(0.4));
        if (const QString folder = qEnvironmentVariable("FRAMES_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(Form8->grab().save(folder + QS("/sketch-moment.png")));
        Form8->Diagram->setCurrentIndex(0);
        QCOMPARE(Form8->View->viewport()->grab().toImage(), coloured);
    }

    // The same portal displaced: the crown hinge sinks straight down (the portal and its load
    // are symmetric), drawn as the largest displacement, a tenth of the drawing's 6 steps; the
    // portal as it stands stays beneath, faint, and the scale is written.
    void thePortalsDeflectedShapeIsDrawnOverIt()
    {
        QVERIFY(openSketch(test::loadedPortal()));
        QTRY_VERIFY(Form8->View->showsForces());
        const QStringList listed = bare(Form8->Label12->text()).split(u'\n');
        QVERIFY2(listed.contains(QS("جابه‌جایی گره‌ها (دقیق):")),
                 qPrintable(listed.join(u'\n')));
        const int shape = Form8->Diagram->findText(QS("شکل تغییرشکل‌یافته"));
        QVERIFY(shape > 0);
        Form8->View->fitAll();
        const QImage coloured = Form8->View->viewport()->grab().toImage();
        Form8->Diagram->setCurrentIndex(shape);
        const QImage displaced = Form8->View->viewport()->grab().toImage();
        QVERIFY(displaced != coloured);
        if (const QString folder = qEnvironmentVariable("FRAMES_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(Form8->grab().save(folder + QS("/sketch-shape.png")));
        const QPoint crown = Form8->View->placeOf({3, 4});
        const double step = Form8->View->placeOf({0, 0}).y() - Form8->View->placeOf({0, 1}).y();
        const QColor paper = Form8->View->palette().color(QPalette::Base);
        const auto inked = [&](QPoint at) {
            int most = 0;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const QColor c = displaced.pixelColor(at + QPoint(dx, dy));
                    most = std::max(most, std::abs(c.red() - paper.red()) +
                                              std::abs(c.green() - paper.green()) +
                                              std::abs(c.blue() - paper.blue()));
                }
            }
            return most > 60;
        };
        QVERIFY(inked(crown + QPoint(0, int(std::lround(0.6 * step)))));
        QVERIFY(!inked(crown + QPoint(0, int(std::lround(0.3 * step)))));
        Form8->Diagram->setCurrentIndex(0);
        QCOMPARE(Form8->View->viewport()->grab().toImage(), coloured);
    }

    // A truss has no N, V or M diagram to choose, but its deflected shape.
    void aTrussOffersOnlyItsDeflectedShape()
    {
        QVERIFY(Form8->open(QS(":/examples/pratt-truss.frames")));
        QTRY_VERIFY(Form8->View->showsForces());
        QVERIFY(Form8->Diagram->isEnabled());
        const auto *items = qobject_cast<QStandardItemModel *>(Form8->Diagram->model());
        QVERIFY(!items->item(Form8->Diagram->findText(QS("نمودار M")))->isEnabled());
        const int shape = Form8->Diagram->findText(QS("شکل تغییرشکل‌یافته"));
        QVERIFY(items->item(shape)->isEnabled());
        const QImage coloured = Form8->View->viewport()->grab().toImage();
        Form8->Diagram->setCurrentIndex(shape);
        QVERIFY(Form8->View->viewport()->grab().toImage() != coloured);
        if (const QString folder = qEnvironmentVariable("FRAMES_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(Form8->grab().save(folder + QS("/sketch-truss-shape.png")));
        Form8->Diagram->setCurrentIndex(0);
    }

    void aLimitMetByAnEditIsSaidInPersian()
    {
        Sketch full;
        for (std::int64_t i = 0; i < 100'000; ++i)
            full.joints.push_back({i % 1000, i / 1000});
        QVERIFY(openSketch(full));
        QString told;
        answerNextBox(QMessageBox::Ok, &told);
        Form8->MaskEdit8->setText(QS("5000"));
        Form8->MaskEdit9->setText(QS("5000"));
        clickOn(Form8->Button1);
        QCOMPARE(told, QS("یک طرح بیش از \u2066100000\u2069 گره نمی‌گیرد."));
        QCOMPARE(Form8->MaskEdit1->text(), QS("100000"));
    }

    void aSketchThatCannotBeReadIsSaidSoAndTheDrawingStays()
    {
        drawTriangle();
        Form8->Undo.setClean();
        QTemporaryDir scratch;
        QFile bad(scratch.filePath(QS("bad.frames")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(R"({"format": "frames-sketch", "version": 1, "kind": "arch"})");
        bad.close();
        QString told;
        answerNextBox(QMessageBox::Ok, &told);
        QVERIFY(!Form8->open(bad.fileName()));
        QCOMPARE(told, QS("این طرح خوانده نشد:\n") + bad.fileName() +
                           QS("\nنوع سازهٔ «\u2066arch\u2069» شناخته نیست (خرپا یا قاب)."));
        QCOMPARE(Form8->MaskEdit1->text(), QS("3"));
    }

    // Where a file cannot be written, the old one stays, the box says why, and nothing counts
    // as saved. Run with FRAMES_FULL_DISK (tests/full-disk.sh), a full file system is tried too.
    void aFileThatCannotBeWrittenStaysAsItWasAndSaysWhy_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<int>("shortcut"); // Ctrl+S saves the sketch, Ctrl+E exports a picture
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("toldFirst");
        const QString notSaved = QS("طرح ذخیره نشد:\n"), noPicture = QS("تصویر ذخیره نشد:\n");
        for (const bool fullDisk : {false, true}) {
            if (fullDisk && !qEnvironmentVariableIsSet("FRAMES_FULL_DISK"))
                continue;
            const char *where = fullDisk ? "on a full disk" : "into a missing folder";
            QTest::addRow("sketch %s", where)
                << fullDisk << int(Qt::Key_S) << QS(".frames") << notSaved;
            QTest::addRow("PNG %s", where) << fullDisk << int(Qt::Key_E) << QS(".png") << noPicture;
            QTest::addRow("SVG %s", where) << fullDisk << int(Qt::Key_E) << QS(".svg") << noPicture;
        }
        // The print dialog itself refuses a missing folder; a full disk it cannot see.
        if (qEnvironmentVariableIsSet("FRAMES_FULL_DISK"))
            QTest::addRow("print to a file on a full disk")
                << true << int(Qt::Key_P) << QS(".pdf") << QS("چاپ در پرونده ذخیره نشد:\n");
    }
    void aFileThatCannotBeWrittenStaysAsItWasAndSaysWhy()
    {
        QFETCH(bool, fullDisk);
        QFETCH(int, shortcut);
        QFETCH(QString, suffix);
        QFETCH(QString, toldFirst);
        QTemporaryDir scratch;
        const QString folder = fullDisk ? qEnvironmentVariable("FRAMES_FULL_DISK") : scratch.path();
        const QString path = folder + QS("/sketch") + suffix, filler = folder + QS("/filler");
        drawTriangle();
        const QByteArray before = "an earlier file\n";
        if (fullDisk) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(before);
            old.close();
            fill(filler);
        }
        QString told;
        if (shortcut == Qt::Key_P) {
            // The print dialog's file, which it asks to overwrite, then the box that says why.
            QTimer::singleShot(0, this, [&] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->findChild<QLineEdit *>(QS("filename"))->setText(path);
                // Each box as it comes: the question whether to overwrite, where the dialog
                // asks it, is answered yes; the one that says why the page was not kept is read.
                std::function<void()> answer = [&] {
                    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                    if (!box) {
                        QTimer::singleShot(10, this, answer);
                    } else if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                        QTimer::singleShot(10, this, answer);
                        yes->click();
                    } else {
                        told = box->text();
                        box->button(QMessageBox::Ok)->click();
                    }
                };
                QTimer::singleShot(0, this, answer);
                dialog->accept();
            });
        } else {
            // The folder goes once the name is chosen, before the file is written.
            answerNextFileDialog(path, [&] {
                if (!fullDisk)
                    scratch.remove();
                answerNextBox(QMessageBox::Ok, &told);
            });
        }
        key(Qt::Key(shortcut), Qt::ControlModifier);
        QFile::remove(filler);
        const QString reason =
            fullDisk
                ? QS("جایی روی دیسک نمانده است (\u2066No space left on device\u2069)")
                : QS("چنین پرونده یا پوشه‌ای نیست (\u2066No such file or directory\u2069)");
        QCOMPARE(told, toldFirst + path + u'\n' + reason);
        QVERIFY(!Form8->Undo.isClean());
        QCOMPARE(Form8->fileName(), QString());
        if (fullDisk) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), before);
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
            old.remove();
        }
    }

    void unsavedChangesAreAskedAboutBeforeTheProgramEnds()
    {
        drawTriangle();
        clickOn(Form8->Button4);
        waitActive(Form1);
        QString asked;
        answerNextBox(QMessageBox::Cancel, &asked);
        clickOn(Form1->Button4); // exit
        QCOMPARE(asked, QS("تغییرات این طرح ذخیره نشده است. ذخیره شود؟"));
        QVERIFY(Form1->isVisible());
        asked.clear();
        // A way out if the program does not end, gone with this test so as not to end a later one.
        QObject thisTest;
        QTimer::singleShot(5000, &thisTest, [] { QCoreApplication::exit(99); });
        QTimer::singleShot(0, Form1, [this, &asked] {
            answerNextBox(QMessageBox::Discard, &asked);
            QTest::mouseClick(Form1->Button4, Qt::LeftButton);
        });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!asked.isEmpty());
    }

    void panelFieldsAreNamedAsInTheCalculators()
    {
        QCOMPARE(Form8->MaskEdit1->accessibleName(), QS("تعداد گره‌ها j"));
        QCOMPARE(Form8->MaskEdit6->accessibleName(), QS("حالت‌های خودتنش s"));
        QCOMPARE(Form8->MaskEdit7->accessibleName(), QS("سازوکارها k"));
        QVERIFY(Form8->MaskEdit5->isReadOnly());
    }

private:
    const std::vector<Joint> triangle{{0, 0}, {4, 0}, {2, 3}};

    static void tool(TForm8::Tool which) { Form8->action(which)->trigger(); }

    static void clickAt(Joint at)
    {
        QTest::mouseClick(Form8->View->viewport(), Qt::LeftButton, {}, Form8->View->placeOf(at));
    }

    void drawTriangle()
    {
        tool(TForm8::Tool::Joint);
        for (Joint at : triangle)
            clickAt(at);
        tool(TForm8::Tool::Member);
        for (auto [a, b] : {std::pair(0, 1), {1, 2}, {2, 0}}) {
            clickAt(triangle[std::size_t(a)]);
            clickAt(triangle[std::size_t(b)]);
        }
    }

    // j, m, r, n, s, k as the panel shows them.
    static QStringList panel()
    {
        return {Form8->MaskEdit1->text(), Form8->MaskEdit2->text(), Form8->MaskEdit3->text(),
                Form8->MaskEdit5->text(), Form8->MaskEdit6->text(), Form8->MaskEdit7->text()};
    }

    // Writes to path until the file system is full.
    static void fill(const QString &path)
    {
        QFile filler(path);
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) > 0)
            ;
    }

    // Presses `button` in the next message box and keeps its text.
    void answerNextBox(QMessageBox::StandardButton button, QString *text)
    {
        QTimer::singleShot(0, this, [button, text] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            *text = box->text();
            box->button(button)->click();
        });
    }

    Qt::LayoutDirection fileDialogDirection = Qt::LayoutDirectionAuto; // of the last one answered
    bool formFitsTitle = false; // the last form answered is as wide as its title
    Qt::LayoutDirection formDirection = Qt::LayoutDirectionAuto;
    QStringList formTexts; // the last form's fields as it opened
    int formChoice = -1;   // the last form's choice as it opened

    // Opens the sketch as a file of its own, as a student would.
    static bool openSketch(const Sketch &sketch)
    {
        QTemporaryDir scratch;
        const std::string path =
            QFile::encodeName(scratch.filePath(QS("sketch.frames"))).toStdString();
        writeFileWhole(path, writeSketch(sketch));
        return Form8->openLocal(path);
    }

    // An entry of the file menu by its text.
    // Each word of a PDF as a reader extracts it, with its height in points.
    static QList<std::pair<double, QString>> pdfWords(const QString &path)
    {
        QProcess words;
        words.start(QS("pdftotext"), {QS("-bbox"), path, QS("-")});
        words.waitForFinished();
        const QRegularExpression word(
            QS(R"re(yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)<)re"));
        QList<std::pair<double, QString>> out;
        for (const QRegularExpressionMatch &m :
             word.globalMatch(QString::fromUtf8(words.readAllStandardOutput())))
            out.append({m.captured(2).toDouble() - m.captured(1).toDouble(), m.captured(3)});
        return out;
    }

    static QAction *fileMenuEntry(const QString &name)
    {
        for (QToolButton *button : Form8->ToolBar->findChildren<QToolButton *>()) {
            if (!button->menu())
                continue;
            for (QAction *a : button->menu()->actions()) {
                if (a->text() == name)
                    return a;
            }
        }
        qFatal("no file menu entry %s", qPrintable(name));
    }

    static QStringList sorted(QStringList names)
    {
        names.sort();
        return names;
    }

    static QAction *templateAction(const QString &name)
    {
        for (QAction *t : fileMenuEntry(QS("الگوها"))->menu()->actions()) {
            if (t->text() == name)
                return t;
        }
        qFatal("no template %s", qPrintable(name));
    }

    // Types the texts into the next form's fields in order, picks the choice, accepts it; then
    // calls then, before the form's answer is acted on.
    void answerNextTexts(QStringList texts, int choice, std::function<void()> then = {})
    {
        QTimer::singleShot(0, this, [this, texts, choice, then] {
            auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!form)
                return;
            formDirection = form->layoutDirection();
            formFitsTitle =
                form->width() >= QFontMetrics(form->font()).horizontalAdvance(form->windowTitle());
            const QList<QLineEdit *> fields = form->findChildren<QLineEdit *>();
            formTexts.clear();
            for (QLineEdit *field : fields)
                formTexts << field->text();
            for (qsizetype i = 0; i < texts.size() && i < fields.size(); ++i)
                fields[i]->setText(texts[i]);
            if (auto *words = form->findChild<QComboBox *>()) {
                formChoice = words->currentIndex();
                words->setCurrentIndex(choice);
            }
            if (then)
                then();
            form->accept();
        });
    }

    // Fills the next form's fields by their names, picks the choice, and accepts it.
    void answerNextForm(QList<std::pair<QString, int>> values, int choice)
    {
        QTimer::singleShot(0, this, [this, values, choice] {
            auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!form)
                return;
            formDirection = form->layoutDirection();
            for (const auto &[name, value] : values) {
                for (QSpinBox *box : form->findChildren<QSpinBox *>()) {
                    if (box->accessibleName() == name)
                        box->setValue(value);
                }
            }
            if (auto *words = form->findChild<QComboBox *>())
                words->setCurrentIndex(choice);
            form->accept();
        });
    }

    // Chooses `path` in the next file dialog, or cancels it for an empty path; then calls then.
    void answerNextFileDialog(const QString &path, std::function<void()> then = {})
    {
        QTimer::singleShot(0, this, [this, path, then] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            fileDialogDirection = dialog->layoutDirection();
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->setOption(QFileDialog::DontConfirmOverwrite); // the replacing is chosen
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
            if (then)
                then();
        });
    }
};

FRAMES_TEST_MAIN(SketchWindowTest)
#include "Unit8_test.moc"
