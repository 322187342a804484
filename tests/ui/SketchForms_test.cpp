// SPDX-License-Identifier: GPL-3.0-or-later
// The sketch window's forms: typed joints, loads, stiffness, settlements and misfits,
// influence lines, the grid step, the kind and the templates.
#include "SketchWindowTest.h"

class SketchFormsTest : public SketchWindowTest {
    Q_OBJECT
private slots:
    void init() { openSketchWindow(); }
    void cleanup() { closeSketchWindow(); }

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

    void aFrameSwitchedToATrussSaysWhatChangesInOneStep()
    {
        QVERIFY(Form8->open(QS(":/examples/three-hinged-portal.frames")));
        QCOMPARE(panel(), (QStringList{"5", "4", "4", "0", "0", "0"}));
        QCOMPARE(Form8->MaskEdit4->text(), QS("1"));
        QString asked;
        answerNextBox(QMessageBox::Yes, &asked);
        Form8->Menus.kind->setFocus();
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
        QCOMPARE(Form8->Menus.kind->currentIndex(), 1);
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

    // The load tool: a joint's force asked in one right-to-left form as a size and a way
    // (Persian digits read as digits), a frame member's uniform load likewise; each one edit,
    // solved at once.
    void loadsAreDrawnWithTheLoadTool()
    {
        QVERIFY(Form8->open(QS(":/examples/simple-beam.frames"))); // 6 m, a pin and a roller
        tool(TForm8::Tool::Load);
        QVERIFY(bare(Form8->Menus.statusText->text()).startsWith(QS("بار: کلیک روی گره")));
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
            Form8->Menus.diagram->setCurrentIndex(
                Form8->Menus.diagram->findText(QS("شکل تغییرشکل‌یافته")));
            QVERIFY(Form8->grab().save(folder + QS("/sketch-settled.png")));
            Form8->Menus.diagram->setCurrentIndex(0);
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

    // A right click on a support's joint asks its settlement; on a member, its misfit, typed or
    // from α and ΔT (α·ΔT·L, and in a frame α·ΔT/h across its depth): each one edit.
    void aSupportOrAMemberIsSettledOrMisfitFromItsContext()
    {
        const Sketch beam = test::sketchOf(StructureKind::Frame, {{0, 0}, {4, 0}}, {{0, 1}},
                                           {{0, SupportType::Fixed}, {1, SupportType::Roller}});
        QVERIFY(openSketch(beam));
        QWidget *view = Form8->View->viewport();
        chooseInNextMenu(QS("نشست"), {QS("-۰٫۰۱")});
        QTest::mouseClick(view, Qt::RightButton, {}, Form8->View->placeOf({4, 0}));
        QCOMPARE(menuTexts, (QStringList{QS("نشست تکیه‌گاه 1…")}));
        QCOMPARE(Form8->sketch().supports[1].settlement,
                 (std::vector<Number>{Number{"-0.01", true}}));
        // α = 1/100000 over 30 °C along its 4 m: 3/2500 m; its right face 10 °C warmer across
        // a depth of 1/2 m: 1/5000 per metre.
        chooseInNextMenu(QS("ناجوری"),
                         {QString(), QS("1/100000"), QS("30"), QString(), QS("0.5"), QS("10")});
        QTest::mouseClick(view, Qt::RightButton, {},
                          (Form8->View->placeOf({0, 0}) + Form8->View->placeOf({4, 0})) / 2);
        QCOMPARE(Form8->sketch().misfits,
                 (std::vector<Misfit>{{0, Number{"3/2500", true}, Number{"1/5000", true}}}));
        // Opened again, the form shows the misfit as it stands; emptied, it goes.
        chooseInNextMenu(QS("ناجوری"), {QString(), QString(), QString(), QString()});
        QTest::mouseClick(view, Qt::RightButton, {},
                          (Form8->View->placeOf({0, 0}) + Form8->View->placeOf({4, 0})) / 2);
        QCOMPARE(formTexts.mid(0, 1), (QStringList{QS("3/2500")}));
        QVERIFY(Form8->sketch().misfits.empty());
        Form8->Undo.undo();
        Form8->Undo.undo();
        QVERIFY(Form8->sketch().misfits.empty());
        QVERIFY(!Form8->sketch().supports[1].settlement.empty()); // an edit each
        Form8->Undo.setClean();

        // A member whose length is not rational takes its lengthening typed, and what is not a
        // support or a member offers nothing.
        const Sketch slant = test::sketchOf(StructureKind::Truss, {{0, 0}, {1, 1}}, {{0, 1}},
                                            {{0, SupportType::Pin}, {1, SupportType::Pin}});
        QVERIFY(openSketch(slant));
        QString told;
        chooseInNextMenu(QS("ناجوری"), {QString(), QS("1/100000"), QS("30")},
                         [&] { answerNextBox(QMessageBox::Ok, &told); });
        QTest::mouseClick(view, Qt::RightButton, {},
                          (Form8->View->placeOf({0, 0}) + Form8->View->placeOf({1, 1})) / 2);
        QVERIFY2(bare(told).contains(QS("طول این عضو گویا نیست")), qPrintable(told));
        QVERIFY(Form8->sketch().misfits.empty());
        QTest::mouseClick(view, Qt::RightButton, {}, Form8->View->placeOf({5, -5}));
        QVERIFY(!QApplication::activePopupWidget());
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
};

FRAMES_TEST_MAIN(SketchFormsTest)
#include "SketchForms_test.moc"
