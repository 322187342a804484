// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchExport.h"

#include "Dialogs.h"
#include "Printing.h"
#include "SketchReasons.h"
#include "SketchView.h"
#include "TextPaths.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>

namespace frames {

namespace {

// The picture's size and its painting: the drawing, the legend and the panel's lines.
class Picture {
public:
    // Works out the sizes only; nothing is painted until paint(). The font, the width and the row
    // heights settled here are the ones paint() uses, so a line takes up the room measured for it.
    Picture(SketchView &view, const QStringList &lines, bool legend = true)
        : view_(view), lines_(lines), legend_(legend)
    {
        const QRectF area = view.drawnArea();
        constexpr double largestSide = 4096, margin = 64;
        const double longest = std::max(area.width(), area.height());
        // Pixels a grid step: a drawing 20 steps long gets 40, one of 5 steps is held at 80
        // instead of 160, and one of 2,000 steps falls under the floor of 4 to 4032 / 2000, about
        // 2.
        const double unit =
            std::min(std::clamp(800.0 / longest, 4.0, 80.0), (largestSide - margin) / longest);
        drawing_ = QSize(int(area.width() * unit), int(area.height() * unit));
        // A narrow drawing leaves the lines below it enough width to read; paint() centres it in
        // what remains.
        const int width = std::max(drawing_.width(), 640);
        font_ = QGuiApplication::font();
        // Set in pixels, not points, so that the text keeps its proportion to the drawing whatever
        // the device.
        font_.setPixelSize(14);
        // Each line wrapped to the picture's width: a long verdict takes as many rows as it
        // needs.
        const QFontMetrics metrics(font_);
        // The height is as good as unbounded, so only the width decides where a line wraps.
        const QRect column(8, 0, width - 16, 1 << 20);
        int textHeight = 16;
        for (const QString &line : lines) {
            heights_.push_back(
                metrics.boundingRect(column, Qt::AlignRight | Qt::TextWordWrap, line).height() + 8);
            textHeight += heights_.back();
        }
        size_ = QSize(width, drawing_.height() + textHeight);
    }

    QSize size() const { return size_; }

    void paint(QPainter &painter) const
    {
        // The picture's paper is white, its ink black, whatever the window's palette.
        QPalette paper;
        paper.setColor(QPalette::Base, Qt::white);
        paper.setColor(QPalette::Text, Qt::black);
        painter.fillRect(QRect(QPoint(0, 0), size_), Qt::white);
        // Centred: a drawing 400 wide in a picture of 640 starts at 120.
        view_.paintPicture(&painter,
                           QRectF(QPointF((size_.width() - drawing_.width()) / 2.0, 0), drawing_));
        if (legend_ && view_.showsLegend())
            SketchView::paintLegend(&painter, size_.width(), paper, font_);
        // Set only now, since the drawing and the legend use the same painter and may leave it
        // with pens and fonts of their own.
        painter.setPen(Qt::black);
        painter.setFont(font_);
        int y = drawing_.height() + 8;
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            // The same margins as in the measuring: another width here would wrap the lines
            // differently from the heights kept for them.
            paintText(&painter, QRect(8, y, size_.width() - 16, heights_[std::size_t(i)]),
                      Qt::AlignRight | Qt::AlignVCenter, true, lines_[i], font_);
            y += heights_[std::size_t(i)];
        }
    }

    // Scaled to the page, keeping its proportions.
    void paintOn(QPainter &painter, const QRect &page) const
    {
        // The tighter side decides: a picture of 640 × 700 on a page of 1000 × 1400 is scaled by
        // 1.5625, not by 2, and starts at the page's top left corner.
        const double scale =
            std::min(double(page.width()) / size_.width(), double(page.height()) / size_.height());
        painter.save();
        painter.translate(page.topLeft());
        painter.scale(scale, scale);
        paint(painter);
        painter.restore();
    }

private:
    // The view and the lines are held by reference, so a Picture must not outlive either.
    SketchView &view_;
    const QStringList &lines_;
    bool legend_;
    QSize drawing_, size_;
    QFont font_;
    std::vector<int> heights_;
};

} // namespace

void paintSketchPage(SketchView &view, const QStringList &lines, QPainter &painter,
                     const QRect &page, bool legend)
{
    Picture(view, lines, legend).paintOn(painter, page);
}

// Each format has its own device, and paints the same Picture on it. The device and its painter
// live in the case's braces, the painter declared last and so ended first; both are finished
// before the buffer's bytes are returned.
QByteArray sketchPicture(SketchView &view, const QStringList &lines, const QString &title,
                         PictureFormat format)
{
    const Picture drawn(view, lines);
    const QSize size = drawn.size();
    QBuffer picture;
    picture.open(QIODevice::WriteOnly);
    switch (format) {
    case PictureFormat::Svg: {
        QSvgGenerator generator;
        generator.setOutputDevice(&picture);
        generator.setSize(size);
        // The view box equals the size, so one unit in the file is one pixel of the picture.
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(title);
        QPainter painter(&generator);
        drawn.paint(painter);
        break;
    }
    case PictureFormat::Pdf: {
        QPdfWriter writer(&picture);
        writer.setTitle(title);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait);
        // Set before the painter begins and before the page is measured, so that both count in the
        // same dots.
        writer.setResolution(96);
        QPainter painter(&writer);
        const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
        // The writer's painter has its origin at the corner inside the margins, so the rectangle
        // starts at 0, 0; the page's own offset would count the margins twice.
        drawn.paintOn(painter, QRect(QPoint(0, 0), page.size()));
        break;
    }
    case PictureFormat::Png: {
        // At the screen's pixel ratio (twice the pixels at 200 %), its longest side still
        // within the picture's bound.
        constexpr double largestSide = 4096;
        // On a screen of ratio 2 a picture 1,000 pixels long gets 2, while one of 3,000 is held to
        // 4096 / 3000, about 1.37.
        const double ratio = std::clamp(
            std::min(view.devicePixelRatioF(), largestSide / std::max(size.width(), size.height())),
            1.0, 4.0);
        QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
        // With the ratio on the image, paint() goes on in the picture's own units and still fills
        // the larger image.
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawn.paint(painter);
        // Ended by hand: the image is saved while the painter is still in scope.
        painter.end();
        image.save(&picture, "PNG");
        break;
    }
    }
    return picture.data();
}

void exportSketch(QWidget *owner, SketchView &view, const QStringList &lines, const QString &title)
{
    QString chosen;
    QString path = chooseFile(owner, FileUse::Save, QStringLiteral("خروجی تصویر"), QString(),
                              QStringLiteral("PNG (*.png);;SVG (*.svg);;PDF (*.pdf)"), &chosen);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Any other ending is kept and the filter's added: "plan.v2" with the PNG filter becomes
    // "plan.v2.png". The filters must therefore start with their three letters.
    if (suffix != u"png" && suffix != u"svg" && suffix != u"pdf")
        path += u'.' + chosen.left(3).toLower();
    const PictureFormat format =
        path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)   ? PictureFormat::Svg
        : path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? PictureFormat::Pdf
                                                                     : PictureFormat::Png;
    // Drawn in memory first, so that the file is written whole or not at all.
    const QByteArray picture = sketchPicture(view, lines, title, format);
    writtenOrSaid(owner, path, std::string_view(picture.constData(), std::size_t(picture.size())),
                  QStringLiteral("تصویر ذخیره نشد:"));
}

void printSketch(QWidget *owner, SketchView &view, const QStringList &lines, const QString &title)
{
    // The paper is turned by the drawing's shape alone; the lines under it do not count.
    const QRectF area = view.drawnArea();
    PrintedFile file;
    const std::optional<PrintOutcome> printed = printPage(
        owner, title, area.width() > area.height(),
        [&](QPainter &painter, const QRect &page) { paintSketchPage(view, lines, painter, page); },
        file);
    // No result means that the printing part was not found, which is told apart from a printer
    // that failed. A page that went to the printer needs no message.
    if (!printed) {
        tell(owner,
             QStringLiteral("چاپ در دسترس نیست: بخش چاپ برنامه پیدا نشد. "
                            "می‌توانید از خروجی PDF استفاده کنید."));
    } else if (*printed == PrintOutcome::Failed) {
        tell(owner, QStringLiteral("چاپ انجام نشد: چاپگر آماده نیست."));
    } else if (*printed == PrintOutcome::ToFile) {
        // Here printPage has only filled in the name and the bytes; the file is still to be
        // written.
        writtenOrSaid(owner, file.name,
                      std::string_view(file.pdf.constData(), std::size_t(file.pdf.size())),
                      QStringLiteral("چاپ در پرونده ذخیره نشد:"));
    }
}

} // namespace frames
