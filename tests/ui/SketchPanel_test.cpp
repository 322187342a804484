// SPDX-License-Identifier: GPL-3.0-or-later
// The panel beside the drawing: the counts, the verdicts and their causes, the suggestions, the
// forces' notes, the working, and a student's answers marked.
#include "SketchWindowTest.h"

class SketchPanelTest : public SketchWindowTest {
    Q_OBJECT
private slots:
    void init() { openSketchWindow(); }
    void cleanup() { closeSketchWindow(); }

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
        QVERIFY(Form8->Menus.swing->isChecked());
        Form8->Menus.swing->click();
        const QImage stopped = shown();
        QTest::qWait(200);
        QCOMPARE(shown(), stopped);
        Form8->Menus.swing->click();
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
        QVERIFY(Form8->Menus.swing->isEnabled());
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

    // With the displacements found, the status bar's choice turns a chosen joint's working to
    // the unit-load method: the Pratt truss's mid-span sag, its sum the displacement listed.
    // A truss has no rotation to choose.
    void theWorkingOfAJointsDisplacement()
    {
        QVERIFY(Form8->openLocal(
            QFile::encodeName(QS(FRAMES_EXAMPLES "/pratt-truss.frames")).toStdString()));
        QTRY_VERIFY(Form8->View->showsForces());
        QVERIFY(Form8->Menus.moved->isEnabled());
        const auto *items = qobject_cast<QStandardItemModel *>(Form8->Menus.moved->model());
        QVERIFY(!items->item(Form8->Menus.moved->findText(QS("کار مجازی: \u2066θ\u2069")))
                     ->isEnabled());
        Form8->Menus.moved->setCurrentIndex(
            Form8->Menus.moved->findText(QS("کار مجازی: \u2066v\u2069")));
        Form8->View->fitAll();
        tool(TForm8::Tool::Select);
        clickAt({6, 0});
        const QStringList note = bare(Form8->View->note());
        QVERIFY2(note.value(0).startsWith(QS("v گره 2 به روش بار واحد")),
                 qPrintable(note.join(u'\n')));
        QCOMPARE(note.value(note.size() - 1), QS("جمع: v = -2195/(8EA) (≈ -274.375/EA)"));
        QVERIFY(bare(Form8->View->accessibleDescription()).startsWith(note.value(0)));
        Form8->Menus.moved->setCurrentIndex(0);
        clickAt({6, 0});
        QCOMPARE(bare(Form8->View->note()).value(0), QS("تعادل گره 2 (kN):"));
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

    void panelFieldsAreNamedAsInTheCalculators()
    {
        QCOMPARE(Form8->MaskEdit1->accessibleName(), QS("تعداد گره‌ها j"));
        QCOMPARE(Form8->MaskEdit6->accessibleName(), QS("حالت‌های خودتنش s"));
        QCOMPARE(Form8->MaskEdit7->accessibleName(), QS("سازوکارها k"));
        QVERIFY(Form8->MaskEdit5->isReadOnly());
    }
};

FRAMES_TEST_MAIN(SketchPanelTest)
#include "SketchPanel_test.moc"
