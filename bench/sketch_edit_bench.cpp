// SPDX-License-Identifier: GPL-3.0-or-later
// What one edit of a 500-joint sketch costs in the sketch window: the joint tool's click through
// the undo command, the counts and the exact analysis, to the drawing repainted; once with the
// self-stress and mechanism states drawn (their exact bases on every edit) and once without;
// the member tool's rubber band following the pointer; a selection of the whole sketch dragged;
// a loaded 500-joint truss edited, to its exact forces drawn.
// Run it by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/sketch_edit_bench
#include "Guard.h"
#include "Lattice.h"
#include "Project1.h"
#include "Unit1.h"
#include "Unit8.h"
#include "sketch_file.h"
#include "templates.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace frames;

class SketchEditBench : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        program = std::make_unique<Program>();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QTest::mouseClick(Form1->Button8, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(Form8));
    }
    void cleanup()
    {
        Form8->Undo.setClean();
        program.reset();
    }

    void repaintOnly_data()
    {
        sizes();
        QTest::newRow("500 joints") << 25 << 20;
        QTest::newRow("100,000 joints") << 316 << 316;
    }
    void repaintOnly()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        openLattice(width, height);
        QBENCHMARK
        {
            Form8->View->viewport()->repaint();
        }
    }
    // On the event loop: what one edit costs before the window can take the next input (a
    // large sketch's rank and every sketch's states follow aside).
    void oneEdit_data()
    {
        sizes();
        QTest::addColumn<bool>("states");
        for (const char *size : {"500 joints", "100,000 joints"}) {
            const bool large = size[0] == '1';
            QTest::addRow("%s, counts and rank", size)
                << (large ? 316 : 25) << (large ? 316 : 20) << false;
            QTest::addRow("%s, with the exact states drawn", size)
                << (large ? 316 : 25) << (large ? 316 : 20) << true;
        }
    }

    void oneEdit()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, states);
        openLattice(width, height);
        for (QAction *a : Form8->Menus.toolBar->actions()) {
            if (a->isCheckable() && a->data().isNull())
                a->setChecked(states);
        }
        const QPoint free = Form8->View->placeOf({-2, -2});
        QBENCHMARK
        {
            QTest::mouseClick(Form8->View->viewport(), Qt::LeftButton, {}, free); // a joint
            Form8->View->viewport()->repaint();
            Form8->Undo.undo();
            Form8->View->viewport()->repaint();
        }
        QCOMPARE(Form8->MaskEdit1->text(), QString::number(width * height));
    }

    // A loaded determinate truss of 500 joints (a Pratt truss of 250 panels, 10 kN down on
    // every bottom joint), edited until its forces are found and drawn again: a top joint dragged
    // up (past the drag distance), which keeps it determinate, and the undo; or a free joint
    // placed, which makes it a mechanism that the load does no work on, and the undo.
    void oneEditOfALoadedTruss_data()
    {
        QTest::addColumn<bool>("mechanism");
        QTest::addColumn<bool>("shape");
        QTest::newRow("a joint moved, determinate") << false << false;
        QTest::newRow("a joint moved, its deflected shape drawn") << false << true;
        QTest::newRow("a free joint placed, unstable") << true << false;
    }
    void oneEditOfALoadedTruss()
    {
        QFETCH(bool, mechanism);
        QFETCH(bool, shape);
        Sketch truss = trussTemplate(TrussPattern::Pratt, 250, 1, 1);
        for (std::size_t j = 0; j < truss.joints.size(); ++j) {
            if (truss.joints[j].y == 0)
                truss.loads.push_back({j, std::nullopt, Number{"-10", false}, std::nullopt});
        }
        QCOMPARE(truss.joints.size(), std::size_t(500));
        openSketch(truss);
        QVERIFY(untilForcesDrawn());
        QWidget *view = Form8->View->viewport();
        const QPoint top = Form8->View->placeOf({125, 1}), up = Form8->View->placeOf({125, 12}),
                     free = Form8->View->placeOf({125, -60}); // well clear of the truss
        QVERIFY(view->rect().contains(free));
        if (!mechanism)
            Form8->action(TForm8::Tool::Select)->trigger(); // which drags a joint
        Form8->Menus.diagram->setCurrentIndex(
            shape ? Form8->Menus.diagram->findData(int(SketchView::Overlay::Diagram::Shape)) : 0);
        QBENCHMARK
        {
            if (mechanism) {
                QTest::mouseClick(view, Qt::LeftButton, {}, free);
            } else {
                QTest::mousePress(view, Qt::LeftButton, {}, top);
                QTest::mouseMove(view, up);
                QTest::mouseRelease(view, Qt::LeftButton, {}, up);
            }
            QVERIFY(untilForcesDrawn()); // with the edit, or aside for a mechanism
            view->repaint();
            Form8->Undo.undo(); // determinate again: its forces come with the edit
            QVERIFY(Form8->View->showsForces());
            view->repaint();
        }
        QCOMPARE(Form8->MaskEdit1->text(), QStringLiteral("500"));
        QCOMPARE(Form8->MaskEdit7->text(), QStringLiteral("0"));
    }

    // A small determinate truss under 50,000 loads of distinct denominators: a joint moved and
    // the undo, each with its repaint, the forces left to be worked out aside.
    void oneEditUnderManyLoads()
    {
        Sketch truss = trussTemplate(TrussPattern::Pratt, 4, 1, 1);
        for (std::size_t i = 0; i < 50'000; ++i)
            truss.loads.push_back({i % truss.joints.size(), std::nullopt,
                                   Number{"-1/" + std::to_string(i + 2), true}, std::nullopt});
        openSketch(truss);
        QWidget *view = Form8->View->viewport();
        const QPoint top = Form8->View->placeOf({2, 1}), up = Form8->View->placeOf({2, 3});
        Form8->action(TForm8::Tool::Select)->trigger();
        QBENCHMARK
        {
            QTest::mousePress(view, Qt::LeftButton, {}, top);
            QTest::mouseMove(view, up);
            QTest::mouseRelease(view, Qt::LeftButton, {}, up);
            view->repaint();
            Form8->Undo.undo();
            view->repaint();
        }
        QCOMPARE(Form8->MaskEdit7->text(), QStringLiteral("0"));
    }

    // The member tool's rubber band following the pointer across the 500-joint sketch, each
    // step's repaint (of what the band covered and covers) included.
    void rubberBand()
    {
        openLattice(25, 20);
        Form8->action(TForm8::Tool::Member)->trigger();
        QTest::mouseClick(Form8->View->viewport(), Qt::LeftButton, {},
                          Form8->View->placeOf({0, 0}));
        QVERIFY(Form8->tools().memberFrom());
        int step = 0;
        QBENCHMARK
        {
            const int x = 3 + step++ % 17;
            QTest::mouseMove(Form8->View->viewport(), Form8->View->placeOf({x, 7}));
            QCoreApplication::processEvents();
        }
    }
    // One pointer move with the select tool over the 100,000-joint lattice, with its repaint (of
    // what the pointer's ring covered and covers).
    void pointerMove100k()
    {
        openLattice(316, 316);
        Form8->action(TForm8::Tool::Select)->trigger();
        QWidget *view = Form8->View->viewport();
        // The analysis aside done, and the drawing painted once, as the window shows it before
        // the pointer moves.
        QTRY_COMPARE_WITH_TIMEOUT(Form8->MaskEdit7->text(), QStringLiteral("0"), 120000);
        QTest::qWait(500);
        QTest::mouseMove(view, Form8->View->placeOf({149, 150}));
        view->repaint();
        int step = 0;
        QBENCHMARK
        {
            QTest::mouseMove(view, Form8->View->placeOf({150 + step++ % 7, 150}));
            QCoreApplication::processEvents();
        }
    }
    // The whole 500-joint sketch chosen by a box and dragged one grid step: the drawing following
    // the drag, the move as one edit with its counts and rank, and its undo.
    void selectionDragged()
    {
        QWidget *view = selectedLattice();
        QCOMPARE(Form8->tools().selection().joints.size(), std::size_t(500));
        QBENCHMARK
        {
            QTest::mousePress(view, Qt::LeftButton, {}, Form8->View->placeOf({0, 0}));
            QTest::mouseMove(view, Form8->View->placeOf({1, 0}));
            QCoreApplication::processEvents();
            QTest::mouseRelease(view, Qt::LeftButton, {}, Form8->View->placeOf({1, 0}));
            QCoreApplication::processEvents();
            Form8->Undo.undo();
            QCoreApplication::processEvents();
        }
        QCOMPARE(Form8->sketch().joints.front(), (Joint{0, 0}));
    }
    // One step of the drawing following a drag of the whole sketch under way.
    void dragStep()
    {
        QWidget *view = selectedLattice();
        QTest::mousePress(view, Qt::LeftButton, {}, Form8->View->placeOf({0, 0}));
        int step = 0;
        QBENCHMARK
        {
            QTest::mouseMove(view, Form8->View->placeOf({1 + step++ % 5, 0}));
            QCoreApplication::processEvents();
        }
        QTest::mouseRelease(view, Qt::LeftButton, {}, Form8->View->placeOf({0, 0}));
    }

private:
    // The 500-joint lattice, all of it chosen by a box under the select tool; its drawing.
    static QWidget *selectedLattice()
    {
        openLattice(25, 20);
        Form8->action(TForm8::Tool::Select)->trigger();
        QWidget *view = Form8->View->viewport();
        QTest::mousePress(view, Qt::LeftButton, {}, Form8->View->placeOf({-1, -1}));
        QTest::mouseMove(view, Form8->View->placeOf({30, 30}));
        QTest::mouseRelease(view, Qt::LeftButton, {}, Form8->View->placeOf({30, 30}));
        return view;
    }
    static void sizes() // the lattice's width and height in joints
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
    }
    static void openLattice(int width, int height)
    {
        openSketch(test::lattice(std::size_t(width), std::size_t(height)));
    }
    static void openSketch(const Sketch &sketch)
    {
        QTemporaryDir scratch;
        QFile file(scratch.filePath(QStringLiteral("sketch.frames")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(writeSketch(sketch)));
        file.close();
        QVERIFY(Form8->open(file.fileName()));
        Form8->action(TForm8::Tool::Joint)->trigger();
    }

    // The forces are worked out aside: the event loop runs until they are drawn.
    static bool untilForcesDrawn()
    {
        QDeadlineTimer deadline(10'000);
        while (!Form8->View->showsForces() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return Form8->View->showsForces();
    }

    std::unique_ptr<Program> program;
};

int main(int argc, char *argv[])
{
    Application application(argc, argv);
    SketchEditBench bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "sketch_edit_bench.moc"
