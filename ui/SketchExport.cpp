// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchExport.h"

#include "SketchView.h"
#include "TextPaths.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>

namespace frames {

QByteArray sketchPicture(SketchView &view, const QStringList &lines, const QString &title,
                         PictureFormat format)
{
    const QRectF area = view.drawnArea();
    constexpr double largestSide = 4096, margin = 64;
    const double longest = std::max(area.width(), area.height());
    const double unit =
        std::min(std::clamp(800.0 / longest, 4.0, 80.0), (largestSide - margin) / longest);
    const QSize drawing(int(area.width() * unit), int(area.height() * unit));
    const int width = std::max(drawing.width(), 640);
    QFont font = QGuiApplication::font();
    font.setPixelSize(14);
    // Each line wrapped to the picture's width: a long verdict takes as many rows as it needs.
    const QFontMetrics metrics(font);
    const QRect column(8, 0, width - 16, 1 << 20);
    std::vector<int> heights;
    int textHeight = 16;
    for (const QString &line : lines) {
        heights.push_back(
            metrics.boundingRect(column, Qt::AlignRight | Qt::TextWordWrap, line).height() + 8);
        textHeight += heights.back();
    }
    const QSize size(width, drawing.height() + textHeight);
    // The picture's paper is white, its ink black, whatever the window's palette.
    QPalette paper;
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, Qt::black);
    const auto paint = [&](QPainter &painter) {
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        view.paintPicture(&painter,
                          QRectF(QPointF((size.width() - drawing.width()) / 2.0, 0), drawing));
        if (view.showsForces())
            SketchView::paintLegend(&painter, size.width(), paper, font);
        painter.setPen(Qt::black);
        painter.setFont(font);
        int y = drawing.height() + 8;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            paintText(&painter, QRect(8, y, size.width() - 16, heights[std::size_t(i)]),
                      Qt::AlignRight | Qt::AlignVCenter, true, lines[i], font);
            y += heights[std::size_t(i)];
        }
    };
    QBuffer picture;
    picture.open(QIODevice::WriteOnly);
    switch (format) {
    case PictureFormat::Svg: {
        QSvgGenerator generator;
        generator.setOutputDevice(&picture);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(title);
        QPainter painter(&generator);
        paint(painter);
        break;
    }
    case PictureFormat::Pdf: {
        QPdfWriter writer(&picture);
        writer.setTitle(title);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait);
        writer.setResolution(96);
        QPainter painter(&writer);
        // The picture scaled to the page, keeping its proportions.
        const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
        const double scale =
            std::min(double(page.width()) / size.width(), double(page.height()) / size.height());
        painter.scale(scale, scale);
        paint(painter);
        break;
    }
    case PictureFormat::Png: {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
        painter.end();
        image.save(&picture, "PNG");
        break;
    }
    }
    return picture.data();
}

} // namespace frames
