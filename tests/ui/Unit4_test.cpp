// SPDX-License-Identifier: GPL-3.0-or-later
// The contact window: its pictures, and the two links' look and addresses.
#include "Harness.h"
#include "Unit1.h"
#include "Unit4.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

using namespace frames;

// Stands in for the desktop's opener of https addresses.
class Opener : public QObject {
    Q_OBJECT
public:
    // The addresses in order of opening, so that a test can tell one opening from none or two.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by the name "open" given in init(), so it has to remain a slot
    // of that name taking one QUrl.
    void open(const QUrl &address) { opened << address; }
};

class ContactWindowTest : public test::WindowTest {
    Q_OBJECT
private slots:
    void init()
    {
        startProgram();
        // The handler is set before the contact window opens, so that https addresses go to
        // `opener` and no browser is started.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &opener, "open");
        clickOn(Form1->Button3);
        waitActive(Form4);
    }
    void cleanup()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        // `opener` lives as long as the test object, so its list must be emptied or the next test
        // would find this one's addresses.
        opener.opened.clear();
        endProgram();
    }

    void returnButtonIsTheOnlyTabStop()
    {
        QCOMPARE(QApplication::focusWidget(), Form4->Button4);
        // With a single tab stop, Tab comes straight back to the button instead of reaching the
        // panels or links.
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form4->Button4);
    }

    void arrowKeysReachThePanelsBesideTheButton()
    {
        // Panel1 holds Panel2 (tab order 0), Button4 (1) and Panel3 (2).
        key(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), Form4->Panel3);
        key(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), Form4->Panel2);
        // From a panel, Tab still leads to the button, so the keyboard user is never stuck there.
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form4->Button4);
        key(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), Form4->Panel2);
        key(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), Form4->Button4);
        key(Qt::Key_Return);
        QCOMPARE(visibleWindows(), QStringList{QStringLiteral("frames::TForm1")});
    }

    void hoverAndLeaveAlternateTheTwoLooks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("Label1") << QS("Label1");
        QTest::newRow("Label2") << QS("Label2");
    }

    void hoverAndLeaveAlternateTheTwoLooks()
    {
        QFETCH(QString, link);
        Label *label = Form4->findChild<Label *>(link);
        // This look lasts until the first hover. Leaving does not bring it back: the link stays
        // bold, in dark red, and loses just the underline.
        const QFont plain = label->font();
        QVERIFY(!plain.bold() && !plain.underline());
        const int plainWidth = label->width();
        const int left = label->x();
        // The second round starts from the look after leaving, not from the plain one, and must
        // give the same two looks again.
        for (int round = 0; round < 2; ++round) {
            hover(label);
            QVERIFY(label->font().bold());
            QVERIFY(label->font().underline());
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            QVERIFY2(label->width() > plainWidth, "a bold link widens to its text");
            QCOMPARE(label->x(), left); // a left-to-right label keeps its left edge
            leave(label);
            QVERIFY(label->font().bold());
            QVERIFY(!label->font().underline());
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        }
        // The width is that of the text in the bold font, so the label fits its text after leaving
        // too and does not shrink to `plainWidth`.
        QCOMPARE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));
    }

    void clickOpensTheSiteShown_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QUrl>("address");
        QTest::newRow("partner") << QS("Label1") << QUrl(QS("https://" FRAMES_PARTNER_HOST));
        QTest::newRow("maker") << QS("Label2") << QUrl(QS("https://" FRAMES_MAKER_HOST));
    }

    void clickOpensTheSiteShown()
    {
        QFETCH(QString, link);
        QFETCH(QUrl, address);
        Label *label = Form4->findChild<Label *>(link);
        QCOMPARE(label->text(), address.host());
        // The label must present itself to screen readers as a link, named after the host, and not
        // as plain text.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Link);
        QCOMPARE(accessible->text(QAccessible::Name), address.host());
        clickOn(label);
        // Comparing the whole list also fails if one click opens the address twice.
        QCOMPARE(opener.opened, QList<QUrl>{address});
        QCOMPARE(failures, QStringList());
    }

    void picturesHaveTheirSizesAndAreShownUnscaled_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<QSize>("controlSize");
        // Both pictures are slightly larger than their controls, 590×177 against 585×175 here, so
        // the right and bottom edges are cut off.
        QTest::newRow("introduction") << QS("Image1") << QSize(590, 177) << QSize(585, 175);
        QTest::newRow("credit") << QS("Image2") << QSize(458, 29) << QSize(457, 25);
    }

    void picturesHaveTheirSizesAndAreShownUnscaled()
    {
        QFETCH(QString, image);
        QFETCH(QSize, pictureSize);
        QFETCH(QSize, controlSize);
        Picture *control = Form4->findChild<Picture *>(image);
        QCOMPARE(control->pictureSize(), pictureSize);
        QCOMPARE(control->size(), controlSize);
        QCOMPARE(control->fit(), Picture::Fit::Unscaled);
        // grab() has to come before image(): it renders the control, and the picture is not drawn
        // until it is first shown.
        const QImage shown = control->grab().toImage();
        const QImage picture = control->image(); // drawn when first shown
        QCOMPARE(picture.size(), pictureSize);
        QCOMPARE(picture.pixelColor(2, 2), QColor(0xf4, 0xf4, 0xf4)); // a very light grey
        // The control's last pixel, (584, 174) for Image1, must match the same pixel of the
        // picture. Scaling to fit would put the picture's own corner, (589, 176), there instead.
        const QPoint corner(controlSize.width() - 1, controlSize.height() - 1);
        QCOMPARE(shown.pixelColor(corner), picture.pixelColor(corner));
    }

    void firstLinkIsDrawnOverTheIntroduction()
    {
        QCOMPARE(Form4->Label1->parentWidget(), Form4->Panel3);
        const QList<QObject *> stack = Form4->Panel3->children();
        // Qt paints later children over earlier ones, so the label must follow the image in the
        // list or the picture would hide it.
        QVERIFY(stack.indexOf(Form4->Label1) > stack.indexOf(Form4->Image1));
        const QList<QObject *> panel1 = Form4->Panel1->children();
        QVERIFY(panel1.indexOf(Form4->Button4) > panel1.indexOf(Form4->Panel2));
    }

private:
    // Sends the move directly to the label, at a point inside it and with no button held, so the
    // real pointer's position does not matter.
    static void hover(Label *label)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), label->mapToGlobal(QPointF(3, 3)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &move);
    }

    static void leave(Label *label)
    {
        QEvent leaving(QEvent::Leave);
        QApplication::sendEvent(label, &leaving);
    }

    // A member, not a local of init(), because the URL handler keeps pointing to it until
    // cleanup() unsets it.
    Opener opener;
};

FRAMES_TEST_MAIN(ContactWindowTest)
#include "Unit4_test.moc"
