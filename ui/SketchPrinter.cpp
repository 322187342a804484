// SPDX-License-Identifier: GPL-3.0-or-later
// The printing module: the system's print dialog, right to left, and one page.
#include "PrintModule.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace {

// The page in the 96-dpi space the PDF export paints in, scaled to the device's resolution.
void paintPage(QPainter &painter, const QPageLayout &layout, int resolution,
               frames::PagePainter paint, const void *context)
{
    const QSize logical = layout.paintRectPixels(96).size();
    painter.setViewport(QRect(QPoint(0, 0), layout.paintRectPixels(resolution).size()));
    painter.setWindow(QRect(QPoint(0, 0), logical));
    paint(&painter, QRect(QPoint(0, 0), logical), context);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
framesPrintPage(QWidget *parent, const QString *title, bool across, frames::PagePainter paint,
                const void *context, QByteArray *pdf, QString *file)
{
    using frames::PrintOutcome;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(*title);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(across ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, parent);
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return int(PrintOutcome::Cancelled);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Made in memory, so that a full disk cannot leave half a file that looks printed.
        QBuffer bytes(pdf);
        bytes.open(QIODevice::WriteOnly);
        QPdfWriter writer(&bytes);
        writer.setTitle(*title);
        writer.setResolution(96);
        writer.setPageLayout(printer.pageLayout());
        QPainter painter;
        if (!painter.begin(&writer))
            return int(PrintOutcome::Failed);
        paintPage(painter, writer.pageLayout(), writer.resolution(), paint, context);
        if (!painter.end())
            return int(PrintOutcome::Failed);
        *file = printer.outputFileName();
        return int(PrintOutcome::ToFile);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return int(PrintOutcome::Failed);
    paintPage(painter, printer.pageLayout(), printer.resolution(), paint, context);
    return painter.end() ? int(PrintOutcome::Printed) : int(PrintOutcome::Failed);
}
