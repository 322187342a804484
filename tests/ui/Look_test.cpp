// SPDX-License-Identifier: GPL-3.0-or-later
// Every window fits its font: run as it is, and again with Wine's fonts hidden and a bare font
// configuration (see tests/ui/without-tahoma.sh), where the program picks its own fallback.
#include "Harness.h"
#include "Layout.h"
#include "Look.h"

#include <QFontInfo>
#include <QPushButton>

using namespace frames;

class LookTest : public test::WindowTest {
    Q_OBJECT
private slots:
    void init() { startProgram(); }
    void cleanup() { endProgram(); }

    void theWindowFontIsAPlainSansFace()
    {
        const QString family = QFontInfo(QApplication::font()).family();
        QVERIFY2(QStringList({"Tahoma", "DejaVu Sans", "Noto Sans"}).contains(family),
                 qPrintable(family));
        QCOMPARE(QApplication::font().pixelSize(), 11);
    }

    void windowsStayNearTheirDesignedSizeWithNothingClipped()
    {
        const QSize designed[] = {{392, 171}, {385, 261}, {375, 264}, {617, 280},
                                  {447, 202}, {447, 219}, {447, 435}, {900, 560}};
        openWindow(Role::Sketch); // made on first use
        for (Role role : allRoles) {
            Window *window = Window::of(role);
            const QSize d = designed[std::size_t(role)];
            QVERIFY2(window->width() <= d.width() * 5 / 4 && window->height() <= d.height() * 5 / 4,
                     qPrintable(window->windowTitle()));
            const QRect inside = window->rect();
            for (QWidget *control : window->findChildren<QWidget *>()) {
                if (control->parentWidget() != window || qobject_cast<Panel *>(control))
                    continue; // panels may reach past the window, as designed
                QVERIFY2(inside.contains(control->geometry()),
                         qPrintable(window->windowTitle() + u' ' + control->objectName()));
            }
            for (QPushButton *button : window->findChildren<QPushButton *>()) {
                const int needed = button->fontMetrics().horizontalAdvance(button->text());
                QVERIFY2(needed <= button->width() - 4,
                         qPrintable(button->objectName() + u' ' + button->text()));
            }
        }
    }
};

FRAMES_TEST_MAIN(LookTest)
#include "Look_test.moc"
