// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing: members drawn and chosen, loads, forces, diagrams, the deflected shape, the
// numbers and what the pointer is over.
#include "SketchWindowTest.h"

class SketchDrawingTest : public SketchWindowTest {
    Q_OBJECT
private slots:
    void init() { openSketchWindow(); }
    void cleanup() { closeSketchWindow(); }

    // The member tool draws as on paper: each click ends a member and starts the next, on a
    // joint or on an empty grid point that becomes one; a rubber band follows the pointer and
    // the status bar says where it is; a right click or Esc ends the chain.
    void membersAreDrawnInAChain()
    {
        tool(TForm8::Tool::Member);
        QVERIFY(bare(Form8->Menus.statusText->text()).startsWith(QS("کشیدن اعضا پشت سر هم")));
        // Read from the right, as the window reads: its ink ends at the bar's right edge.
        const QImage bar = Form8->Menus.statusBar->grab().toImage();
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
        QTRY_VERIFY(bare(Form8->Menus.statusText->text()).endsWith(QS("x = -2، y = 2")));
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
        QVERIFY(bare(Form8->Menus.statusText->text()).startsWith(QS("انتخاب با کلیک یا کادر")));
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

    // The joints' and members' numbers are drawn on a small sketch by default, and as the
    // toggle says once it is used.
    void theNumbersAreDrawnWhereTheyCanBeRead()
    {
        QVERIFY(Form8->open(QS(":/examples/pratt-truss.frames")));
        QVERIFY(Form8->Menus.numbers->isChecked());
        const QImage with = Form8->View->viewport()->grab().toImage();
        Form8->Menus.numbers->click();
        QVERIFY(!Form8->Menus.numbers->isChecked());
        QVERIFY(Form8->View->viewport()->grab().toImage() != with);
        Form8->Menus.numbers->click();
        QCOMPARE(Form8->View->viewport()->grab().toImage(), with);
        // Once chosen, the choice holds for the next sketch, however large.
        Sketch many;
        for (std::int64_t i = 0; i < 150; ++i)
            many.joints.push_back({i % 15, i / 15});
        QVERIFY(openSketch(many));
        QVERIFY(Form8->Menus.numbers->isChecked());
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
        Form8->Menus.diagram->setCurrentIndex(Form8->Menus.diagram->findText(QS("نمودار M")));
        Form8->View->fitAll();
        const QString middle =
            tipAt((Form8->View->placeOf({2, 0}) + Form8->View->placeOf({4, 0})) / 2);
        QVERIFY2(
            QRegularExpression(QS("؛ در 3(\\.0\\d)? m از a: M ≈ 9 kN·m$")).match(middle).hasMatch(),
            qPrintable(middle));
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
        QVERIFY(Form8->Menus.diagram->isEnabled());
        Form8->View->fitAll();
        const QImage coloured = Form8->View->viewport()->grab().toImage();
        QVERIFY(Form8->View->showsLegend());
        Form8->Menus.diagram->setCurrentIndex(Form8->Menus.diagram->findText(QS("نمودار M")));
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
        Form8->Menus.diagram->setCurrentIndex(0);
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
        const int shape =
            Form8->Menus.diagram->findText(QS("شکل تغییرشکل‌یافته"));
        QVERIFY(shape > 0);
        Form8->View->fitAll();
        const QImage coloured = Form8->View->viewport()->grab().toImage();
        Form8->Menus.diagram->setCurrentIndex(shape);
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
        Form8->Menus.diagram->setCurrentIndex(0);
        QCOMPARE(Form8->View->viewport()->grab().toImage(), coloured);
    }

    // A truss has no N, V or M diagram to choose, but its deflected shape.
    void aTrussOffersOnlyItsDeflectedShape()
    {
        QVERIFY(Form8->open(QS(":/examples/pratt-truss.frames")));
        QTRY_VERIFY(Form8->View->showsForces());
        QVERIFY(Form8->Menus.diagram->isEnabled());
        const auto *items = qobject_cast<QStandardItemModel *>(Form8->Menus.diagram->model());
        QVERIFY(!items->item(Form8->Menus.diagram->findText(QS("نمودار M")))->isEnabled());
        const int shape =
            Form8->Menus.diagram->findText(QS("شکل تغییرشکل‌یافته"));
        QVERIFY(items->item(shape)->isEnabled());
        const QImage coloured = Form8->View->viewport()->grab().toImage();
        Form8->Menus.diagram->setCurrentIndex(shape);
        QVERIFY(Form8->View->viewport()->grab().toImage() != coloured);
        if (const QString folder = qEnvironmentVariable("FRAMES_SCREENSHOTS"); !folder.isEmpty())
            QVERIFY(Form8->grab().save(folder + QS("/sketch-truss-shape.png")));
        Form8->Menus.diagram->setCurrentIndex(0);
    }
};

FRAMES_TEST_MAIN(SketchDrawingTest)
#include "SketchDrawing_test.moc"
