// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artwork.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QTextOption>

#include <cmath>

namespace frames {
namespace {

// Renders the program's SVG drawings and text into images at a given logical size and pixel ratio,
// and fits colours to their ground. Both renderers load their source through read(), where a file
// that cannot be opened gives an empty string, and paint onto an opaque canvas() in logical
// coordinates. isDark() decides between the colours as designed and the palette's. The two colour
// functions share one method: they blend in up to 65 steps towards white, or black, and return the
// first shade whose contrast suffices.
QString read(const QString &resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A size of 100 by 50 at ratio 2 gives 200 by 100 pixels, yet painters still work in units of 100
// by 50, because the ratio is set on the image. The fill is needed: a new QImage holds
// uninitialised pixels.
QImage canvas(QSize size, qreal ratio, const QColor &ground)
{
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(ground);
    return image;
}

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The order of the arguments does not matter. The result runs from 1 for equal luminance to (1 +
// 0.05) / (0 + 0.05) = 21 for white against black.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor readable(const QColor &fixed, const QColor &background, const QPalette &palette)
{
    if (!isDark(palette))
        return fixed;
    if (fixed == QColor(Qt::black))
        return palette.color(QPalette::Text);
    // Step 0 is the colour itself, so one with enough contrast comes back unchanged; by step 32 a
    // channel of 0 has become 0.5.
    for (int step = 0; step <= 64; ++step) {
        const double t = step / 64.0;
        const QColor shade = QColor::fromRgbF(float(fixed.redF() + (1 - fixed.redF()) * t),
                                              float(fixed.greenF() + (1 - fixed.greenF()) * t),
                                              float(fixed.blueF() + (1 - fixed.blueF()) * t));
        if (contrast(shade, background) >= 4.5)
            return shade;
    }
    return Qt::white;
}

QColor visibleOn(const QColor &wanted, const QColor &ground)
{
    // At a luminance of 0.18 black and white contrast about equally, 0.23 / 0.05 = 4.6 and 1.05 /
    // 0.23 = 4.57, so the chosen end exceeds 3 on either side.
    const float towards = luminance(ground) > 0.18 ? 0.0f : 1.0f;
    for (int step = 0; step <= 64; ++step) {
        const float t = float(step) / 64;
        const QColor shade = QColor::fromRgbF(wanted.redF() + (towards - wanted.redF()) * t,
                                              wanted.greenF() + (towards - wanted.greenF()) * t,
                                              wanted.blueF() + (towards - wanted.blueF()) * t);
        if (contrast(shade, ground) >= 3)
            return shade;
    }
    return towards > 0 ? QColor(Qt::white) : QColor(Qt::black);
}

QImage drawing(const QString &svg, QSize size, qreal ratio, const QPalette &palette)
{
    QString source = read(svg);
    QColor ground = Qt::white;
    if (isDark(palette)) {
        ground = palette.color(QPalette::Base);
        const QString ink = palette.color(QPalette::Text).name();
        source.replace(QStringLiteral("#ffffff"), ground.name());
        source.replace(QStringLiteral("#000000"), ink);
    }
    QImage image = canvas(size, ratio, ground);
    QSvgRenderer renderer(source.toUtf8());
    QPainter painter(&image);
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio); // stretched, as the control is
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QImage prose(const QString &text, QSize size, qreal ratio, const QPalette &palette)
{
    QStringList lines;
    for (const QString &line : read(text).split(u'\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            lines << line.trimmed();
    }
    const bool dark = isDark(palette);
    const QColor ground = dark ? palette.color(QPalette::Base) : QColor(0xf4, 0xf4, 0xf4);
    const QColor ink = dark ? palette.color(QPalette::Text) : QColor(Qt::black);
    QString html = QStringLiteral("<html><body dir='rtl' style='font-family: Tahoma; "
                                  "font-size: 11px; color: %1'>")
                       .arg(ink.name());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool heading = i == 0 && lines.size() > 1;
        // The line's text goes in by the last arg(), so a %1 within it is not taken for a
        // placeholder; it is escaped so that < and & stay text.
        html += QStringLiteral("<p align='right' style='margin: 0 0 %1px 0;%2'>%3</p>")
                    .arg(heading ? 16 : 4)
                    .arg(heading ? QStringLiteral(" font-weight: bold") : QString())
                    .arg(lines[i].toHtmlEscaped());
    }
    html += QStringLiteral("</body></html>");
    QTextDocument document;
    QTextOption option = document.defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    document.setDefaultTextOption(option);
    document.setDocumentMargin(6);
    document.setHtml(html);
    // In logical pixels, as the painter's units are; long lines wrap at this width.
    document.setTextWidth(size.width());
    QImage image = canvas(size, ratio, ground);
    QPainter painter(&image);
    document.drawContents(&painter);
    return image;
}

} // namespace frames
