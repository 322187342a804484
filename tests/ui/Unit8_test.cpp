// SPDX-License-Identifier: GPL-3.0-or-later
// The sketch window as it is assembled: opened from the main menu and back, its keys on both
// layouts, undo, help, the counts handed to the calculators, the rank of a large sketch aside.
#include "SketchWindowTest.h"

class SketchWindowTest8 : public SketchWindowTest {
    Q_OBJECT
private slots:
    void init() { openSketchWindow(); }
    void cleanup() { closeSketchWindow(); }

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
        for (QToolButton *button : Form8->Menus.toolBar->findChildren<QToolButton *>()) {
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
        for (QAction *a : Form8->Menus.toolBar->actions()) {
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
};

FRAMES_TEST_MAIN(SketchWindowTest8)
#include "Unit8_test.moc"
