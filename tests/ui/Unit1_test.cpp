// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the main menu, navigation between the windows and the end of the program.
#include "Harness.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

using namespace frames;

namespace {

// Calls `seen` whenever the watched object gets an event of the type.
class EventWatch : public QObject {
public:
    // The filter is installed here and Qt drops it when this object is destroyed, so a watch
    // covers just its own lifetime. `watched` is not kept.
    EventWatch(QObject *watched, QEvent::Type type, std::function<void()> seen)
        : type_(type), seen_(std::move(seen))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Qt runs event filters before the object's own handler, so `seen_` sees the state as it
        // was just before the event took effect.
        if (event->type() == type_)
            seen_();
        // Returning false passes the event on; returning true would swallow the paint that the
        // test is waiting for.
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> seen_;
};

} // namespace

// Each test gets a fresh program from init(). The tests that need one whose event loop has not run
// end it and build their own `Program`, so cleanup() then calls endProgram() a second time.
class MainMenuTest : public test::WindowTest {
    Q_OBJECT
private slots:
    void init() { startProgram(); }
    void cleanup() { endProgram(); }

    void startsWithOnlyTheMainMenuShownAndFocusOnButton1()
    {
        QCOMPARE(visibleWindows(), QStringList{QStringLiteral("frames::TForm1")});
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        // The other windows must already exist at start-up, merely hidden: a null pointer fails
        // this check just as a visible window does.
        for (QWidget *window : {static_cast<QWidget *>(Form2), static_cast<QWidget *>(Form3),
                                static_cast<QWidget *>(Form4), static_cast<QWidget *>(Form5),
                                static_cast<QWidget *>(Form6), static_cast<QWidget *>(Form7)})
            QVERIFY(window && !window->isVisible());
    }

    void theHiddenWindowsAndTheLargeIconsFollowTheMenusFirstPaint()
    {
        endProgram(); // a program whose event loop has not run yet
        Program program;
        for (Role role : allRoles) {
            const Window *window = Window::of(role);
            // Every role but Sketch has its window object from the start, though at this point
            // just the main menu's is filled.
            QCOMPARE(window != nullptr, role != Role::Sketch);
            if (window)
                QCOMPARE(window->isPrepared(), role == Role::MainMenu);
        }
        // Before the first paint the application icon ends at 48×48. The 256×256 size is expected
        // at the end of the test, once the windows are filled.
        QCOMPARE(QApplication::windowIcon().availableSizes().constLast(), QSize(48, 48));

        // Both flags are declared before `watch`, so they outlive the lambda that refers to them.
        bool painted = false, filledBeforePaint = false;
        // std::exchange returns the old value of `painted`, so the first paint alone records
        // whether Form7 was filled. Later paints may well find it filled, and must not overwrite
        // the answer.
        const std::unique_ptr<QObject> watch(new EventWatch(Form1, QEvent::Paint, [&] {
            if (!std::exchange(painted, true))
                filledBeforePaint = Form7->isPrepared();
        }));
        // QTRY_VERIFY runs the event loop while it waits, which is what lets the first paint and
        // the filling after it happen.
        QTRY_VERIFY(Form7->isPrepared());
        QVERIFY(painted);
        QVERIFY(!filledBeforePaint);
        // There is no further waiting here: once Form7 is filled, all the other existing windows
        // must be filled too. A change that fills Form7 earlier than another window would break
        // this.
        for (Role role : allRoles) {
            if (const Window *window = Window::of(role))
                QVERIFY(window->isPrepared());
        }
        QCOMPARE(Form1->windowIcon().availableSizes().constLast(), QSize(256, 256));
    }

    void aWindowAskedForBeforeTheFirstPaintIsFilledAtOnce()
    {
        // As above, the program from init() has to go first, because this test needs one that has
        // not painted yet.
        endProgram();
        Program program;
        QVERIFY(!Form4->isPrepared());
        // No event is processed between this call and the next check, so made() itself has to fill
        // the window before it returns the existing object.
        QCOMPARE(Window::made(Role::Contact), Form4.data());
        QVERIFY(Form4->isPrepared());
        QVERIFY(Form4->Button4);
    }

    void windowsHaveTheirTitlesAndClientSizes_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("size");
        QTest::newRow("Form1") << QS("برنامه محاسبه درجه نامعینی قاب") << QSize(392, 171);
        QTest::newRow("Form2") << QS("محاسبه درجه نامعینی 2 بعدی") << QSize(385, 261);
        QTest::newRow("Form3") << QS("محاسبه درجه نامعینی 3 بعدی") << QSize(375, 264);
        QTest::newRow("Form4") << QS("ارتباط با سازنده") << QSize(617, 280);
        QTest::newRow("Form5") << QS("محاسبه درجه نامعینی خرپا 2 بعدی") << QSize(447, 202);
        QTest::newRow("Form6") << QS("محاسبه درجه نامعینی خرپا 3 بعدی") << QSize(447, 219);
        QTest::newRow("Form7") << QS("محاسبه پایداری بیرونی و درونی") << QSize(447, 435);
    }

    void windowsHaveTheirTitlesAndClientSizes()
    {
        // The _data function runs before init(): find the window by its title.
        QFETCH(QString, title);
        QFETCH(QSize, size);
        QWidget *window = nullptr;
        // topLevelWidgets() includes hidden windows, so none has to be opened to be measured. The
        // titles in the table must stay distinct, since with two matches the last one found would
        // be measured.
        for (QWidget *candidate : QApplication::topLevelWidgets()) {
            if (candidate->windowTitle() == title)
                window = candidate;
        }
        QVERIFY2(window, qPrintable(title));
        // QWidget::size() leaves out the window frame, so these are client sizes whatever the
        // desktop's decorations.
        QCOMPARE(window->size(), size);
    }

    void enterAtStartOpensThePlaneFrameWindow()
    {
        // Return goes to Button1 because it holds the focus at start, not because it is a default
        // button; escapeAndNoDefaultButton() checks that it is none.
        key(Qt::Key_Return);
        QCOMPARE(visibleWindows(), QStringList{QStringLiteral("frames::TForm2")});
        waitActive(Form2);
        QCOMPARE(QApplication::focusWidget(), Form2->MaskEdit1);
    }

    void eachButtonOpensItsWindowAndReturnFocusesIt_data()
    {
        // The number completes the object name, so 5 finds "Button5". Button4 has no row because
        // it ends the program.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("Button1") << 1 << QS("frames::TForm2");
        QTest::newRow("Button2") << 2 << QS("frames::TForm3");
        QTest::newRow("Button3") << 3 << QS("frames::TForm4");
        QTest::newRow("Button5") << 5 << QS("frames::TForm5");
        QTest::newRow("Button6") << 6 << QS("frames::TForm6");
        QTest::newRow("Button7") << 7 << QS("frames::TForm7");
        QTest::newRow("Button8") << 8 << QS("frames::TForm8");
    }

    void eachButtonOpensItsWindowAndReturnFocusesIt()
    {
        QFETCH(int, button);
        QFETCH(QString, window);
        auto *pressed = Form1->findChild<Button *>(QStringLiteral("Button%1").arg(button));
        // Space presses the focused button, so the focus is moved first. It is also the focus that
        // the menu must restore at the end.
        pressed->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
        QCOMPARE(visibleWindows(), QStringList{window});
        Window *shown = shownWindow();
        waitActive(shown);
        // Each secondary window's return button: the one whose caption is "برگشت".
        Button *back = nullptr;
        for (Button *b : shown->findChildren<Button *>()) {
            if (b->text() == QStringLiteral("برگشت"))
                back = b;
        }
        QVERIFY(back);
        clickOn(back);
        QCOMPARE(visibleWindows(), QStringList{QStringLiteral("frames::TForm1")});
        waitActive(Form1);
        // The menu has to keep its focus while hidden: coming back lands on the button that opened
        // the window, not on Button1.
        QCOMPARE(QApplication::focusWidget(), pressed);
    }

    void arrowKeysWalkTheButtonsInTabOrder()
    {
        // Tab order: Button1 .. Button8; Right/Down go forwards, Left/Up backwards, wrapping.
        key(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), Form1->Button2);
        key(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), Form1->Button3);
        // Up and Left each go back one step, from Button3 through Button2 to Button1.
        key(Qt::Key_Up);
        key(Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        key(Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), Form1->Button8);
        key(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), Form1->Button7);
        // Right goes from Button7 to Button8, and Tab then wraps to Button1, so Tab and the arrows
        // share one cycle.
        key(Qt::Key_Right);
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), Form1->Button8);
    }

    void escapeAndNoDefaultButton()
    {
        // Escape must leave the menu open, since closing it would end the program.
        key(Qt::Key_Escape);
        QCOMPARE(visibleWindows(), QStringList{QStringLiteral("frames::TForm1")});
        QVERIFY(!Form1->Button1->isDefault());
        QVERIFY(!Form1->Button1->autoDefault());
    }

    void calculatorKeepsItsTextsAcrossVisits()
    {
        clickOn(Form1->Button1);
        waitActive(Form2);
        type(Form2->MaskEdit1, QStringLiteral("6"));
        key(Qt::Key_Tab);
        type(Form2->MaskEdit2, QStringLiteral("3"));
        clickOn(Form2->Button4);
        waitActive(Form1);
        clickOn(Form1->Button1);
        waitActive(Form2);
        QCOMPARE(Form2->MaskEdit1->text(), QStringLiteral("6"));
        QCOMPARE(Form2->MaskEdit2->text(), QStringLiteral("3"));
        // The window is hidden between visits, not rebuilt, so the focus also stays where it was
        // left: on the return button, not on the first field.
        QCOMPARE(QApplication::focusWidget(), Form2->Button4);
    }

    void closingASecondaryWindowReturnsToTheMenu()
    {
        clickOn(Form1->Button5);
        waitActive(Form5);
        // close() returns false when the window refuses the close event. The window stays alive
        // for the next visit and the menu is shown in its place.
        QVERIFY(Form5->close() == false);
        QCOMPARE(visibleWindows(), QStringList{QStringLiteral("frames::TForm1")});
    }

    void exitButtonEndsTheProgram()
    {
        QCOMPARE(runEventLoopAfter([] { QTest::mouseClick(Form1->Button4, Qt::LeftButton); }), 0);
        QVERIFY(!Form1->isVisible());
    }

    void exitEndsTheProgramAfterVisitingEveryWindow()
    {
        // Button4 is left out because it is the exit, pressed after the loop. Each window is left
        // by close() here, the other way back besides its return button.
        for (Button *open : {Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button5,
                             Form1->Button6, Form1->Button7}) {
            clickOn(open);
            Window *shown = shownWindow();
            QVERIFY(shown && shown != Form1);
            waitActive(shown);
            shown->close(); // back to the menu
            waitActive(Form1);
        }
        QCOMPARE(runEventLoopAfter([] { QTest::mouseClick(Form1->Button4, Qt::LeftButton); }), 0);
        // Ending the program must leave nothing visible, including windows that were opened and
        // hidden on the way.
        QCOMPARE(visibleWindows(), QStringList());
    }

    void closingTheMainMenuEndsTheProgram()
    {
        QCOMPARE(runEventLoopAfter([] { Form1->close(); }), 0);
    }

private:
    // The program's event loop with `action` posted to it; its exit status, or 99 when the
    // action did not end the loop within five seconds.
    static int runEventLoopAfter(const std::function<void()> &action)
    {
        // The action is queued because a request to quit made before exec() starts would be lost.
        // With Form1 as context, it is dropped if Form1 is destroyed first.
        QTimer::singleShot(0, Form1, action);
        // A way out if the program does not end, gone with this test so as not to end a later one.
        QObject thisTest;
        QTimer::singleShot(5000, &thisTest, [] { QCoreApplication::exit(99); });
        return QApplication::exec();
    }
};

FRAMES_TEST_MAIN(MainMenuTest)
#include "Unit1_test.moc"
