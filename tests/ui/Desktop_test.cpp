// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on a dark palette and at any scale: fixed colours stay readable, the pictures
// take the palette's ground and are drawn at the screen's pixel ratio. Each window is saved to
// FRAMES_SCREENSHOTS (when set) with FRAMES_SHOT_PREFIX before its name.
#include "Harness.h"
#include "Look.h"
#include "SketchExport.h"
#include "TestSketches.h"
#include "Unit1.h"
#include "Unit4.h"
#include "Unit7.h"
#include "Unit8.h"
#include "sketch_file.h"

#include <QComboBox>
#include <QDir>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>

#include <cmath>

using namespace frames;

namespace {

// WCAG 2's contrast ratio, for the test's own judgement.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        double sum = 0;
        const double weights[] = {0.2126, 0.7152, 0.0722};
        const double channels[] = {c.redF(), c.greenF(), c.blueF()};
        for (int i = 0; i < 3; ++i) {
            const double v = channels[i];
            sum += weights[i] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double x = luminance(a) + 0.05, y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

QPalette darkPalette()
{
    QPalette dark;
    for (auto [role, colour] : {std::pair(QPalette::Window, QColor(0x2b, 0x2b, 0x2b)),
                                {QPalette::WindowText, QColor(0xee, 0xee, 0xee)},
                                {QPalette::Base, QColor(0x1e, 0x1e, 0x1e)},
                                {QPalette::Text, QColor(0xee, 0xee, 0xee)},
                                {QPalette::Button, QColor(0x35, 0x35, 0x35)},
                                {QPalette::ButtonText, QColor(0xee, 0xee, 0xee)},
                                {QPalette::Highlight, QColor(0x1d, 0x3b, 0x6e)}})
        dark.setColor(role, colour);
    return dark;
}

} // namespace

class DesktopTest : public test::WindowTest {
    Q_OBJECT
private slots:
    void init()
    {
        QApplication::setPalette(darkPalette());
        startProgram();
    }
    void cleanup()
    {
        endProgram();
        QApplication::setPalette(QPalette());
    }

    void fixedColoursStayReadableOnADarkPalette()
    {
        clickOn(Form1->Button7);
        waitActive(Form7);
        const QColor field = QApplication::palette().color(QPalette::Base);
        for (MaskEdit *count : {Form7->MaskEdit1, Form7->MaskEdit2, Form7->MaskEdit3,
                                Form7->MaskEdit4, Form7->MaskEdit5}) {
            const QColor text = count->palette().color(QPalette::Text);
            QVERIFY2(contrast(text, field) >= 4.5,
                     qPrintable(count->objectName() + u' ' + text.name()));
        }
        // Black becomes the palette's text colour.
        QCOMPARE(Form7->MaskEdit1->palette().color(QPalette::Text), QColor(0xee, 0xee, 0xee));
        Form7->Image1->grab();
        QCOMPARE(Form7->Image1->image().pixelColor(2, 2), field); // the drawing's ground
        save(Form7, QS("stability"));
    }

    void linksStayReadableOverTheirGrounds()
    {
        clickOn(Form1->Button3);
        waitActive(Form4);
        for (Label *link : {Form4->Label1, Form4->Label2}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), link->mapToGlobal(QPointF(3, 3)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(link, &move);
            const QColor text = link->palette().color(QPalette::WindowText);
            for (QPalette::ColorRole ground : {QPalette::Window, QPalette::Base})
                QVERIFY2(contrast(text, QApplication::palette().color(ground)) >= 4.5,
                         qPrintable(text.name()));
        }
        Form4->Image1->grab();
        QCOMPARE(Form4->Image1->image().pixelColor(2, 2),
                 QApplication::palette().color(QPalette::Base));
        save(Form4, QS("contact"));
    }

    void picturesAreDrawnAtTheScreensPixelRatio()
    {
        clickOn(Form1->Button7);
        waitActive(Form7);
        Form7->Image1->grab();
        const qreal ratio = Form7->Image1->devicePixelRatioF();
        QCOMPARE(Form7->Image1->image().devicePixelRatio(), ratio);
        QCOMPARE(Form7->Image1->image().size(), QSize(417, 211) * ratio);
        save(Form1, QS("menu"));
    }

    // The sketch window takes the dark paper, and its lines keep their weight at 200 %: a
    // member is as many device pixels thick as the screen has to a pixel.
    void theSketchWindowFollowsThePaletteAndTheScale()
    {
        clickOn(Form1->Button8);
        waitActive(Form8);
        QVERIFY(Form8->open(QS(":/examples/simple-beam.frames")));
        Form8->View->fitAll();
        const QImage drawn = Form8->View->viewport()->grab().toImage();
        const qreal ratio = drawn.devicePixelRatio();
        QCOMPARE(drawn.pixelColor(3, 3), QApplication::palette().color(QPalette::Base));
        // Down through the member, a third of the way along (clear of the supports).
        const QPoint at = (2 * Form8->View->placeOf({0, 0}) + Form8->View->placeOf({6, 0})) / 3;
        const QColor member = drawingColours(&Form8->View->palette()).member;
        int thick = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            const QColor c = drawn.pixelColor(int(at.x() * ratio), y);
            if (std::abs(c.red() - member.red()) + std::abs(c.green() - member.green()) +
                    std::abs(c.blue() - member.blue()) <
                60)
                ++thick;
        }
        QVERIFY2(thick >= 3 * ratio, qPrintable(QStringLiteral("%1 at %2").arg(thick).arg(ratio)));
        // The window, frame and all, fits the 1920×1080 screen at either scale; where the panel
        // is cut short, Tab into its last field scrolls it into sight.
        QVERIFY(Form8->screen()->availableGeometry().contains(Form8->frameGeometry()));
        // Opened for the first time, as large as most of the screen where that is more than
        // its designed size (at 100 %, not at 200 %, where the screen is 960 × 540 of it).
        const QSize available = Form8->screen()->availableGeometry().size();
        if (ratio == 1)
            QVERIFY2(Form8->frameGeometry().width() >= available.width() * 3 / 4 &&
                         Form8->frameGeometry().height() >= available.height() * 3 / 4,
                     qPrintable(QStringLiteral("%1×%2").arg(Form8->width()).arg(Form8->height())));
        const bool cut = Form8->PanelScroll->height() < Form8->Panel1->height();
        QCOMPARE(cut, ratio > 1);
        Form8->MaskEdit8->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Form8->MaskEdit8, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form8->MaskEdit9);
        QTest::keyClick(Form8->MaskEdit9, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form8->Button4);
        const QRect shown = Form8->PanelScroll->viewport()->rect();
        const QRect button(Form8->Button4->mapTo(Form8->PanelScroll->viewport(), QPoint()),
                           Form8->Button4->size());
        QVERIFY2(shown.contains(button), qPrintable(QStringLiteral("%1,%2 below %3")
                                                        .arg(button.top())
                                                        .arg(button.bottom())
                                                        .arg(shown.bottom())));
        save(Form8, QS("sketch"));
        // Exported, the picture has the screen's pixels: the 640-pixel-wide picture of the beam
        // is 1,280 pixels wide at 200 %.
        const QImage exported = QImage::fromData(
            sketchPicture(*Form8->View, {QS("j = 2")}, QS("beam"), PictureFormat::Png));
        QCOMPARE(exported.width(), int(std::lround(640 * ratio)));
        Form8->Undo.setClean();
    }

    // A solved truss and a frame's moment diagram, on the dark paper and at either scale.
    void theForcesAndAMomentDiagramAreDrawnOnTheDarkPaper()
    {
        clickOn(Form1->Button8);
        waitActive(Form8);
        QVERIFY(Form8->open(QS(":/examples/pratt-truss.frames")));
        QTRY_VERIFY(Form8->View->showsForces());
        Form8->View->fitAll();
        save(Form8, QS("sketch-forces"));
        QTemporaryDir scratch;
        const std::string path =
            QFile::encodeName(scratch.filePath(QS("portal.frames"))).toStdString();
        writeFileWhole(path, writeSketch(test::loadedPortal()));
        QVERIFY(Form8->openLocal(path));
        QTRY_VERIFY(Form8->View->showsForces());
        Form8->Menus.diagram->setCurrentIndex(Form8->Menus.diagram->findText(QS("نمودار M")));
        Form8->View->fitAll();
        // The diagram's outline stands out on the dark paper.
        const QColor paper = QApplication::palette().color(QPalette::Base);
        const QColor outline = drawingColours(&Form8->View->palette()).load;
        QVERIFY2(contrast(outline, paper) >= 3, qPrintable(outline.name()));
        // The reactions stay with the diagram: the vertical one's arrow below the left pin, a
        // grid step and a fifth under it, in the ink.
        const QImage drawn = Form8->View->viewport()->grab().toImage();
        const qreal ratio = drawn.devicePixelRatio();
        const double step = Form8->View->placeOf({1, 0}).x() - Form8->View->placeOf({0, 0}).x();
        const QPoint below = Form8->View->placeOf({0, 0}) + QPoint(0, int(1.2 * step));
        const QColor ink = drawingColours(&Form8->View->palette()).ink;
        bool arrow = false;
        for (int dx = -2; dx <= 2; ++dx) {
            const QColor c =
                drawn.pixelColor(int((below.x() + dx) * ratio), int(below.y() * ratio));
            arrow = arrow || std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) +
                                     std::abs(c.blue() - ink.blue()) <
                                 60;
        }
        QVERIFY(arrow);
        save(Form8, QS("sketch-moment"));
        Form8->Undo.setClean();
    }

private:
    static void save(QWidget *window, const QString &name)
    {
        const QString folder = qEnvironmentVariable("FRAMES_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QVERIFY(window->grab().save(folder + u'/' + qEnvironmentVariable("FRAMES_SHOT_PREFIX") +
                                    name + QS(".png")));
    }
};

FRAMES_TEST_MAIN(DesktopTest)
#include "Desktop_test.moc"
