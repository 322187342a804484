// SPDX-License-Identifier: GPL-3.0-or-later
// The error box: its caption and text rules, the real box, and how failures leave handlers.
#include "Harness.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <stdexcept>

using namespace frames;

// Two fields where writing the first runs the second's handler, which fails.
class Chain : public QObject {
    Q_OBJECT
public:
    QLineEdit outer, inner;
    // Records the order in which the handlers are entered and left, which is how a test can tell
    // where an exception stopped.
    QStringList steps;

    // Both slots go through connectGuarded, so an exception thrown in one should end at its own
    // connection instead of unwinding through the signal that called it.
    Chain()
    {
        connectGuarded(&outer, &QLineEdit::textChanged, this, &Chain::outerChanged);
        connectGuarded(&inner, &QLineEdit::textChanged, this, &Chain::innerChanged);
    }

private:
    void outerChanged()
    {
        steps << QStringLiteral("outer writes");
        // setText emits textChanged before it returns, so innerChanged runs and throws inside this
        // call. The next step is recorded only if the exception did not come back out here.
        inner.setText(outer.text());
        steps << QStringLiteral("outer goes on");
    }
    void innerChanged()
    {
        steps << QStringLiteral("inner fails");
        throw std::runtime_error("inner failure");
    }
};

// A widget whose own event handler lets a failure out.
class Thrower : public QWidget {
protected:
    // No guarded connection lies on this path, so the exception has to be caught around the
    // delivery of the event itself.
    void keyPressEvent(QKeyEvent *) override { throw std::runtime_error("pressed"); }
};

class FailureTest : public test::WindowTest {
    Q_OBJECT
private slots:
    // Does not start the program: the tests that need its windows call
    // openThePlaneFrameWithTheRealBox, the others work on plain functions or widgets of their own.
    void init() { failures.clear(); }
    // Runs even after a check has returned early from a test, so a sink that captured this object
    // is still taken away. With no program started, the reset does nothing.
    void cleanup() { endProgram(); }

    void captionComesFromTheProgramFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("caption");
        QTest::newRow("upper case with extension") << QS("C:/Programs/FRAMES.EXE") << QS("Frames");
        QTest::newRow("first keeps its case") << QS("/usr/bin/frames") << QS("frames");
        QTest::newRow("cut at the first dot") << QS("/opt/My.Calc.bin") << QS("My");
        QTest::newRow("rest in lower case") << QS("/x/aBC") << QS("abc");
        QTest::newRow("non-Latin") << QS("/x/ÄBÇ.app") << QS("Äbç");
        // The limit counts the kept first letter: of 300 letters, one Q and 255 lowered ones
        // remain.
        QTest::newRow("at most 256 code units")
            << QStringLiteral("/x/") + QString(300, u'Q') << u'Q' + QString(255, u'q');
    }

    void captionComesFromTheProgramFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, caption);
        QCOMPARE(applicationTitle(path), caption);
    }

    void aFullStopIsAppendedAfterCharactersAboveIt_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << QS("''abc'' is not a valid integer value")
                                << QS("''abc'' is not a valid integer value.");
        QTest::newRow("already a full stop") << QS("done.") << QS("done.");
        // The last character is compared by code: '-' is U+002D, just below the full stop's
        // U+002E, and gets none, while '/' in the next row is U+002F and does.
        QTest::newRow("below the full stop") << QS("minus -") << QS("minus -");
        QTest::newRow("slash is above") << QS("a/") << QS("a/.");
        QTest::newRow("empty") << QS("") << QS("");
    }

    void aFullStopIsAppendedAfterCharactersAboveIt()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(errorBoxText(message), text);
    }

    void anInnerHandlerFailsAloneAndTheOuterGoesOn()
    {
        setFailureSink([this](const QString &, const QString &text) { failures << text; });
        Chain chain;
        chain.outer.setText(QStringLiteral("5"));
        // "outer goes on" after "inner fails" shows that the exception ended at the inner
        // connection.
        QCOMPARE(chain.steps, QStringList({"outer writes", "inner fails", "outer goes on"}));
        QCOMPARE(chain.inner.text(), QStringLiteral("5"));
        QCOMPARE(failures, QStringList{QStringLiteral("inner failure.")});
        setFailureSink(nullptr);
    }

    void aFailureFromAnEventHandlerIsShownAndTheProgramGoesOn()
    {
        setFailureSink([this](const QString &, const QString &text) { failures << text; });
        Thrower thrower;
        thrower.resize(20, 20);
        thrower.show();
        QVERIFY(QTest::qWaitForWindowExposed(&thrower));
        QTest::keyClick(&thrower, Qt::Key_A);
        QTest::keyClick(&thrower, Qt::Key_B);
        // The second entry proves that events are still delivered after the first failure.
        QCOMPARE(failures, QStringList({"pressed.", "pressed."}));
        QVERIFY(thrower.isVisible());
        setFailureSink(nullptr);
    }

    void theRealBoxShowsTheFailureAndTheProgramGoesOn()
    {
        openThePlaneFrameWithTheRealBox();
        clickOn(Form2->MaskEdit4);

        // Values are copied out while the box is open, for the checks after it has closed. The
        // defaults differ from the expected values, so a box that was never seen cannot pass.
        struct Seen {
            bool box = false;
            QString title, text, copied;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            Qt::LayoutDirection direction = Qt::RightToLeft;
            QStringList buttons;
            QWidget *owner = nullptr;
        } seen;
        // Has to be armed before the typing, because the modal box holds up type() until something
        // closes it.
        onNextBox([&seen](QMessageBox *box, const QString &copied) {
            seen.box = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.direction = box->layoutDirection();
            seen.owner = box->parentWidget();
            for (QAbstractButton *button : box->buttons())
                seen.buttons << button->text();
            seen.copied = copied;
        });
        type(Form2->MaskEdit4, QStringLiteral("7"));

        QVERIFY(seen.box);
        QCOMPARE(seen.title, QStringLiteral("Failure_test"));
        // The quoted text is empty, two quote marks on either side of nothing, although MaskEdit4
        // already holds the 7.
        QCOMPARE(seen.text, QStringLiteral("'''' is not a valid integer value."));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.direction, Qt::LeftToRight);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(seen.owner, Form2);
        QCOMPARE(seen.copied, errorBoxClipboardText(seen.title, seen.text));
        QVERIFY(seen.copied.contains(QStringLiteral("Failure_test\n")));
        // The field keeps what was typed and the focus comes back to it.
        QCOMPARE(Form2->MaskEdit4->text(), QStringLiteral("7"));
        // Retried, since the focus may return only after the window has become active again.
        QTRY_COMPARE(QApplication::focusWidget(), Form2->MaskEdit4);
        QCOMPARE(Form2->MaskEdit5->text(), QString());
    }

    void theBoxQuotesALongTextShortly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short, as it is") << QS("''12a'' is not a valid integer value.")
                                         << QS("''12a'' is not a valid integer value.");
        // Each code unit of a break becomes one blank, so \n gives one and \r\n gives two.
        QTest::newRow("line breaks as blanks") << QS("''1\n2\r\n3'' x.") << QS("''1 2  3'' x.");
        const QString digits = QString(250, u'7');
        // Of 250 digits the first and last 100 stay around an ellipsis, 201 characters in all.
        const QString cut = QString(100, u'7') + QChar(0x2026) + QString(100, u'7');
        QString wrapped;
        // A zero-width space follows every 60th character, the ellipsis counted too: after 60, 120
        // and 180.
        for (qsizetype i = 0; i < cut.size(); ++i)
            wrapped += cut.mid(i, 1) + ((i + 1) % 60 == 0 ? QString(QChar(0x200B)) : QString());
        QTest::newRow("a long run cut and free to wrap") << digits << wrapped;
    }

    void theBoxQuotesALongTextShortly()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(errorBoxShownText(text), shown);
    }

    void aLongTextFitsTheScreenAndIsCopiedWhole_data()
    {
        QTest::addColumn<QString>("m");
        QString lines;
        for (int i = 0; i < 4000; ++i)
            lines += QS("1\n");
        QTest::newRow("four thousand lines") << lines;
        QTest::newRow("forty thousand digits") << QString(40000, u'9') + u'x';
        // Under automatic text format this would be drawn as a heading, hence the check for plain
        // text.
        QTest::newRow("markup") << QS("<h1>big</h1>");
    }

    void aLongTextFitsTheScreenAndIsCopiedWhole()
    {
        QFETCH(QString, m);
        openThePlaneFrameWithTheRealBox();
        // No onNextBox is waiting yet, so a box raised here would stay open; only the typing below
        // may raise one.
        Form2->MaskEdit2->setText(m);
        clickOn(Form2->MaskEdit4);
        QRect frame, screen;
        QString copied;
        Qt::TextFormat format = Qt::AutoText;
        onNextBox([&](QMessageBox *box, const QString &copiedText) {
            frame = box->frameGeometry();
            screen = box->screen()->availableGeometry();
            format = box->textFormat();
            copied = copiedText;
        });
        type(Form2->MaskEdit4, QStringLiteral("7"));
        // Still empty if the callback never ran, which would let the size check below pass for
        // nothing.
        QVERIFY(!frame.isEmpty());
        QVERIFY2(frame.width() <= screen.width() && frame.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1×%2").arg(frame.width()).arg(frame.height())));
        QCOMPARE(format, Qt::PlainText);
        // Built from the whole of m: shortening applies to what the box shows, not to what it
        // copies.
        const QString message = QS("''") + m + QS("'' is not a valid integer value.");
        QCOMPARE(copied, errorBoxClipboardText(QS("Failure_test"), message));
        endProgram();
    }

private:
    void openThePlaneFrameWithTheRealBox()
    {
        startProgram();
        // Must follow startProgram, which installs the recording sink.
        setFailureSink(nullptr); // the real, modal box
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        waitActive(Form2);
    }

    // Looks at the next error box, copies its text with Ctrl+C as a user would, and closes it.
    template <class Look> void onNextBox(Look look)
    {
        // The zero timer fires once an event loop runs, which is the box's own loop while the
        // caller is held up. look is copied because onNextBox has returned by then; whatever it
        // refers to must outlive the box.
        QTimer::singleShot(0, this, [look] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Through the window, as a real key press, so that the box's shortcut sees it.
            QTest::keyClick(box->windowHandle(), Qt::Key_C, Qt::ControlModifier);
            // Before the Return key, which closes the box.
            look(box, QGuiApplication::clipboard()->text());
            QTest::keyClick(box, Qt::Key_Return);
        });
    }
};

FRAMES_TEST_MAIN(FailureTest)
#include "Failure_test.moc"
