// SPDX-License-Identifier: GPL-3.0-or-later
// A window shown in place of another follows it onto its screen (two screens side by side).
#include "Harness.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QScreen>

using namespace frames;

class ScreenTest : public test::WindowTest {
    Q_OBJECT
private slots:
    void init() { startProgram(); }
    void cleanup() { endProgram(); }

    void twoScreens() { QCOMPARE(QGuiApplication::screens().size(), 2); }

    void aShownWindowMovesOntoTheScreenOfTheWindowItReplaces()
    {
        QScreen *right = QGuiApplication::screens().at(1);
        Form1->move(900, 50);
        QTRY_COMPARE(Form1->screen(), right);
        Form3->move(100, 40); // on the left screen, 100, 40 from its corner
        clickOn(Form1->Button2);
        QCOMPARE(Form3->screen(), right);
        QCOMPARE(Form3->pos(), QPoint(800 + 100, 40));
    }

    void itIsPulledBackSoThatItsRightAndBottomEdgesStayOnThatScreen()
    {
        // Shown once before, so that its frame is known.
        clickOn(Form1->Button1);
        waitActive(Form2);
        clickOn(Form2->Button4);
        QScreen *right = QGuiApplication::screens().at(1);
        Form1->move(900, 50);
        QTRY_COMPARE(Form1->screen(), right);
        Form2->move(700, 500); // 700, 500 from the left screen's corner
        clickOn(Form1->Button1);
        const QRect frame = Form2->frameGeometry();
        QCOMPARE(frame.right(), right->geometry().right());
        QCOMPARE(frame.bottom(), right->geometry().bottom());
    }

    void onTheSameScreenItKeepsItsPlace()
    {
        Form2->move(300, 200);
        clickOn(Form1->Button1);
        QCOMPARE(Form2->pos(), QPoint(300, 200));
    }
};

FRAMES_TEST_MAIN(ScreenTest)
#include "Window_test.moc"
