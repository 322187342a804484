// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program and its printing module share. Printing lives in a module of its own,
// loaded on the first print, so that Qt's print support is not loaded at every start.

class QByteArray;
class QPainter;
class QRect;
class QString;
class QWidget;

namespace frames {

// Paints one page into the rectangle given, in the painter's device pixels.
using PagePainter = void (*)(QPainter *painter, const QRect &page, const void *context);

// ToFile: the page is a PDF to be written to a file, which the program writes as it writes its
// other files (whole or not at all).
enum class PrintOutcome : int { Printed = 0, Cancelled = 1, Failed = 2, ToFile = 3 };

} // namespace frames

// The module's one entry: the print dialog over parent, on A4 across or upright as asked, then
// the page, painted once in the 96-dpi space of the PDF export whatever the device's resolution.
// Printed to a file, the page is made in memory: its bytes go to pdf and the file's name to
// file, for the program to write.
extern "C" int framesPrintPage(QWidget *parent, const QString *title, bool across,
                               frames::PagePainter paint, const void *context, QByteArray *pdf,
                               QString *file);
inline constexpr char framesPrintEntry[] = "framesPrintPage";
