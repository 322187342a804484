// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchExport.h"

#include "SketchView.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>

namespace frames {

QByteArray sketchPicture(SketchView &view, const QStringList &lines, const QString &title, bool svg)
{
    const QRectF area = view.drawnArea();
    constexpr double largestSide = 4096, margin = 64;
    const double longest = std::max(area.width(), area.height());
    const double unit =
        std::min(std::clamp(800.0 / longest, 4.0, 80.0), (largestSide - margin) / longest);
    const QSize drawing(int(area.width() * unit), int(area.height() * unit));
    const int textHeight = 24 * int(lines.size()) + 16;
    const QSize size(std::max(drawing.width(), 640), drawing.height() + textHeight);
    const auto paint = [&](QPainter &painter) {
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        view.paintPicture(&painter,
                          QRectF(QPointF((size.width() - drawing.width()) / 2.0, 0), drawing));
        painter.setPen(Qt::black);
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        for (qsizetype i = 0; i < lines.size(); ++i)
            painter.drawText(QRect(8, drawing.height() + 8 + 24 * int(i), size.width() - 16, 24),
                             Qt::AlignRight | Qt::AlignVCenter, lines[i]);
    };
    QBuffer picture;
    picture.open(QIODevice::WriteOnly);
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&picture);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(title);
        QPainter painter(&generator);
        paint(painter);
    } else {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
        painter.end();
        image.save(&picture, "PNG");
    }
    return picture.data();
}

} // namespace frames
