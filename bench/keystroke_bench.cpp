// SPDX-License-Identifier: GPL-3.0-or-later
// What one user action costs: a keystroke in the plane frame's c through to the written result,
// and one focus entry into the stability window's verdict field. Run it by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/keystroke_bench
#include "Guard.h"
#include "Project1.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit7.h"

#include <QTest>

using namespace frames;

class KeystrokeBench : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        program = std::make_unique<Program>();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    void cleanup() { program.reset(); }

    void keystrokeInCWritesTheResult()
    {
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        QTest::keyClicks(Form2->MaskEdit1, QStringLiteral("6"));
        QTest::keyClicks(Form2->MaskEdit2, QStringLiteral("3"));
        QTest::keyClicks(Form2->MaskEdit3, QStringLiteral("4"));
        Form2->MaskEdit4->setFocus(Qt::MouseFocusReason);
        QBENCHMARK
        {
            QTest::keyClick(Form2->MaskEdit4, Qt::Key_1);         // c = 1: n = 2
            QTest::keyClick(Form2->MaskEdit4, Qt::Key_Backspace); // c empty: nothing
        }
        QCOMPARE(Form2->MaskEdit5->text(), QStringLiteral("2"));
    }

    void focusEntryWritesTheVerdict()
    {
        QTest::mouseClick(Form1->Button7, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(Form7));
        QBENCHMARK
        {
            Form7->MaskEdit6->setFocus(Qt::TabFocusReason);
            Form7->MaskEdit5->setFocus(Qt::BacktabFocusReason);
        }
        QVERIFY(!Form7->MaskEdit6->text().isEmpty());
    }

private:
    std::unique_ptr<Program> program;
};

int main(int argc, char *argv[])
{
    Application application(argc, argv);
    KeystrokeBench bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "keystroke_bench.moc"
