// SPDX-License-Identifier: GPL-3.0-or-later
// The printing module: the system's print dialog, right to left, and one page.
#include "PrintModule.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

// C linkage keeps the exported name unmangled, so the outcome travels as a plain int. The title
// must not be null; context is handed back to paint untouched, and paint runs at most once, before
// this returns.
extern "C" __attribute__((visibility("default"))) int
framesPrintPage(QWidget *parent, const QString *title, bool across, frames::PagePainter paint,
                const void *context)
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
    // The dialog writes the user's choices into printer, over the defaults set above, so the page
    // area is read only afterwards.
    if (dialog.exec() != QDialog::Accepted)
        return int(PrintOutcome::Cancelled);
    QPainter painter;
    if (!painter.begin(&printer))
        return int(PrintOutcome::Failed);
    // The painter's origin is the printable area's corner.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    paint(&painter, QRect(QPoint(0, 0), area.size()), context);
    // Ending the painter completes the job, so a failure can still show here.
    return painter.end() ? int(PrintOutcome::Printed) : int(PrintOutcome::Failed);
}
