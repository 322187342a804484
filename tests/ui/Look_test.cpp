// SPDX-License-Identifier: GPL-3.0-or-later
// Every window fits its font: run as it is, and again with Wine's fonts hidden and a bare font
// configuration (see tests/ui/without-tahoma.sh), where the program picks its own fallback.
#include "Harness.h"
#include "Layout.h"
#include "Look.h"

#include <QFontInfo>
#include <QPalette>
#include <QPushButton>

#include <cmath>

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
        // A font the desktop sets afterwards (a platform theme's) gives way to the program's.
        const QFont own = QApplication::font();
        QApplication::setFont(QFont(QS("Serif"), 20));
        QCOMPARE(QApplication::font(), own);
        for (QWidget *window : QApplication::topLevelWidgets())
            QCOMPARE(window->font(), own);
    }

    void windowsStayNearTheirDesignedSizeWithNothingClipped()
    {
        const QSize designed[] = {{392, 171}, {385, 261}, {375, 264}, {617, 280},
                                  {447, 202}, {447, 219}, {447, 435}, {900, 560}};
        openWindow(Role::Sketch); // made on first use
        for (Role role : allRoles) {
            Window *window = Window::of(role);
            QSize most = designed[std::size_t(role)] * 5 / 4;
            // The sketch window opens as large as four fifths of its screen, where that is more.
            if (role == Role::Sketch)
                most = most.expandedTo(window->screen()->availableGeometry().size() * 0.8);
            QVERIFY2(window->width() <= most.width() && window->height() <= most.height(),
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

    // The sketch's lines and rims stand out by 3 : 1 (WCAG's contrast for graphics) on a light
    // paper and on a dark one.
    void theDrawingsLinesStandOutOnAnyPaper()
    {
        // WCAG's relative luminance, from 0 for black to 1 for white. The grey 0x35 is 0.208 per
        // channel, which becomes about 0.036 once made linear.
        const auto luminance = [](const QColor &c) {
            const auto linear = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) +
                   0.0722 * linear(c.blueF());
        };
        const auto contrast = [&](const QColor &a, const QColor &b) {
            const double x = luminance(a), y = luminance(b);
            // The lighter colour goes on top, so the order of the arguments does not matter; white
            // against black gives 1.05 / 0.05 = 21.
            return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
        };
        // Only these four roles are replaced, each in all colour groups; the others keep their
        // defaults.
        QPalette dark;
        for (auto [role, colour] : {std::pair(QPalette::Window, QColor(0x35, 0x35, 0x35)),
                                    std::pair(QPalette::Base, QColor(0x23, 0x26, 0x29)),
                                    std::pair(QPalette::Text, QColor(0xef, 0xf0, 0xf1)),
                                    std::pair(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9))})
            dark.setColor(role, colour);
        for (const QPalette &palette : {QApplication::palette(), dark}) {
            const DrawingColours c = drawingColours(&palette);
            const std::pair<const char *, QColor> lines[] = {
                {"member", c.member},     {"stressed", c.stressed},
                {"rim", c.jointRim},      {"mechanism", c.mechanism},
                {"ink", c.ink},           {"load", c.load},
                {"tension", c.tension},   {"compression", c.compression},
                {"unloaded", c.unloaded}, {"selected", c.selected}};
            for (const auto &[name, colour] : lines)
                QVERIFY2(contrast(colour, c.paper) >= 3,
                         qPrintable(QStringLiteral("%1 %2 on %3")
                                        .arg(QLatin1String(name), colour.name(), c.paper.name())));
        }
    }
};

FRAMES_TEST_MAIN(LookTest)
#include "Look_test.moc"
