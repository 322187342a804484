// SPDX-License-Identifier: GPL-3.0-or-later
// Every window is built as its layout table says: names, kinds, geometry, texts, tab order.
#include "Harness.h"
#include "Look.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"

#include <QFontInfo>

#include <QSet>

#include <map>

using namespace frames;

namespace {

QString textOf(QWidget *control)
{
    if (auto *button = qobject_cast<Button *>(control))
        return button->text();
    if (auto *field = qobject_cast<MaskEdit *>(control))
        return field->text();
    if (auto *label = qobject_cast<Label *>(control))
        return label->text();
    if (auto *panel = qobject_cast<Panel *>(control))
        return panel->caption();
    return QString();
}

// The tab stops of a window in the order Tab visits them, from its first.
QList<QWidget *> tabCycle(QWidget *window)
{
    QList<QWidget *> cycle;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window))
            cycle << w;
    }
    return cycle;
}

// Label widths are checked against the designed ones where the texts are the designed ones
// (not the link labels, whose host names are build settings), within 6 %: Wine's Tahoma draws
// a few Persian letters a pixel narrower or wider.
template <class Form>
void checkLayout(QWidget *window, Form *form, std::span<const Control<Form>> table,
                 bool designedTexts = true)
{
    const auto controlOf = [form](const Control<Form> &row) {
        return std::visit([form](auto member) -> QWidget * { return form->*member; }, row.member);
    };
    for (const Control<Form> &row : table) {
        const QString name = QString::fromLatin1(row.name);
        QWidget *control = controlOf(row);
        QVERIFY2(control, row.name);
        QCOMPARE(control->objectName(), name);
        // A row of the window itself may sit in a scroll area of the window's (the sketch
        // window's panel): its place is then taken in the window.
        if (row.parent)
            QCOMPARE(control->parentWidget(), static_cast<QWidget *>(form->*row.parent));
        else
            QCOMPARE(control->window(), window);
        const QPoint corner = row.parent ? control->pos() : control->mapTo(window, QPoint());
        const Geometry &g = row.geometry;
        if (qobject_cast<Label *>(control)) {
            // A label sizes itself to its text: it keeps its top, its height and the edge it
            // grows from, and with the window font it is as wide as the table says.
            auto *label = static_cast<Label *>(control);
            const bool rtl = label->layoutDirection() == Qt::RightToLeft;
            QCOMPARE(corner.y(), g.top);
            QCOMPARE(label->height(), g.height);
            QCOMPARE(rtl ? corner.x() + label->width() : corner.x(),
                     rtl ? g.left + g.width : g.left);
            QVERIFY2(!designedTexts || std::abs(label->width() - g.width) <= g.width / 16,
                     qPrintable(QStringLiteral("%1 is %2 wide, designed %3")
                                    .arg(name)
                                    .arg(label->width())
                                    .arg(g.width)));
        } else {
            QCOMPARE(QRect(corner, control->size()), QRect(g.left, g.top, g.width, g.height));
        }
        if (!row.extras.readOnly) // a result field shows what was computed
            QCOMPARE(textOf(control), qtext(row.text));
        const bool stop = qobject_cast<Button *>(control) || qobject_cast<MaskEdit *>(control);
        QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), stop);
        QVERIFY(!qobject_cast<Button *>(control) ||
                !static_cast<Button *>(control)->text().contains(u'&'));
    }
    // Tab visits every tab stop of the table once, and the tab stops of one parent in the order
    // of their rows' tab orders, which are unique within that parent.
    std::map<std::pair<QWidget *, int>, QWidget *> byOrder;
    QList<QWidget *> stops;
    for (const Control<Form> &row : table) {
        QWidget *control = controlOf(row);
        if (row.tabOrder == noTabStop)
            continue;
        QVERIFY2(byOrder.emplace(std::pair(control->parentWidget(), row.tabOrder), control).second,
                 row.name);
        if ((control->focusPolicy() & Qt::TabFocus) && control->isVisibleTo(window))
            stops << control;
    }
    // Controls that are no table's rows (the sketch window's tool bar and drawing) have tab
    // stops of their own.
    QSet<QWidget *> rows;
    for (const Control<Form> &row : table)
        rows << controlOf(row);
    QList<QWidget *> cycle = tabCycle(window);
    cycle.removeIf([&rows](QWidget *w) { return !rows.contains(w); });
    QCOMPARE(QSet<QWidget *>(cycle.begin(), cycle.end()),
             QSet<QWidget *>(stops.begin(), stops.end()));
    QCOMPARE(cycle.size(), stops.size());
    for (qsizetype a = 0; a < cycle.size(); ++a) {
        for (qsizetype b = a + 1; b < cycle.size(); ++b) {
            if (cycle[a]->parentWidget() == cycle[b]->parentWidget())
                QVERIFY2(
                    tabOrderOf(cycle[a]) < tabOrderOf(cycle[b]),
                    qPrintable(cycle[a]->objectName() + QS(" before ") + cycle[b]->objectName()));
        }
    }
}

} // namespace

class LayoutTest : public test::WindowTest {
    Q_OBJECT
private slots:
    void init() { startProgram(); }
    void cleanup() { endProgram(); }

    void windowFontIsTahomaAtElevenPixelsWithItsWindowsLineHeight()
    {
        const QFont font = QApplication::font();
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));
        QCOMPARE(font.pixelSize(), 11);
        QCOMPARE(windowFontLineHeight(), 13);
        QCOMPARE(layoutScale(), 1.0);
    }

    void aFallbackFontScalesTheLayoutByItsLineHeight()
    {
        // Noto Sans at 11 pixels is 12 + 3 pixels high the Windows way: the layout would grow
        // by 15/13 with it, so that no label or field clips its text.
        QFont noto(QStringLiteral("Noto Sans"));
        noto.setPixelSize(11);
        QCOMPARE(windowFontLineHeight(noto), 15);
    }

    void everyWindowIsBuiltAsItsTableSays()
    {
        checkLayout<TForm1>(Form1, Form1, TForm1::layoutTable());
        checkLayout<FrameWindow>(Form2, Form2, TForm2::layoutTable());
        checkLayout<FrameWindow>(Form3, Form3, TForm3::layoutTable());
        checkLayout<TForm4>(Form4, Form4, TForm4::layoutTable(), false);
        checkLayout<TrussWindow>(Form5, Form5, TForm5::layoutTable());
        checkLayout<TrussWindow>(Form6, Form6, TForm6::layoutTable());
        checkLayout<TForm7>(Form7, Form7, TForm7::layoutTable());
        openWindow(Role::Sketch); // made on first use
        // It opens as large as most of its screen; its table is of its designed size.
        Form8->resize(900, 560);
        checkLayout<TForm8>(Form8, Form8, TForm8::layoutTable());
    }

    void textsKeepTheirLetterVariantsAndBlanks()
    {
        // Button7 alone is spelled with the Arabic yeh.
        QVERIFY(Form1->Button7->text().startsWith(QStringLiteral("بررس\u064A ")));
        for (Button *button : Form1->findChildren<Button *>()) {
            if (button != Form1->Button7)
                QVERIFY(!button->text().contains(QChar(0x064A)));
        }
        QCOMPARE(Form7->Label5->text().right(4), QStringLiteral("Rc  "));
        QCOMPARE(Form5->Label2->text().count(u' '), 37 + 1);
        QCOMPARE(Form2->Label1->text(), QStringLiteral("r  عکس العمل های تکیه گاهی"));
    }

    void everyWindowShowsTheMultiSizeIcon()
    {
        const QIcon icon = Form1->windowIcon();
        QCOMPARE(icon.availableSizes(),
                 QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}, {256, 256}}));
        for (int size : {16, 24, 32, 48, 256}) {
            const QImage image = icon.pixmap(QSize(size, size)).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // transparent corner
            QCOMPARE(image.pixelColor(size / 2, size - size / 8).alpha(), 255);
        }
        QCOMPARE(Form7->windowIcon().cacheKey(), icon.cacheKey());
        QCOMPARE(applicationIcon(48).availableSizes(),
                 QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}}));
    }

    void resizingMovesNothing()
    {
        const QRect before = Form1->Button3->geometry();
        Form1->resize(200, 100);
        QCOMPARE(Form1->Button3->geometry(), before);
        Form1->resize(800, 600);
        QCOMPARE(Form1->Button3->geometry(), before);
    }
};

FRAMES_TEST_MAIN(LayoutTest)
#include "Layout_test.moc"
