// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program and its printing module share. Printing lives in a module of its own,
// loaded on the first print, so that Qt's print support is not loaded at every start.

class QPainter;
class QRect;
class QString;
class QWidget;

namespace frames {

// Paints one page into the rectangle given, in the painter's device pixels.
using PagePainter = void (*)(QPainter *painter, const QRect &page, const void *context);

enum class PrintOutcome : int { Printed = 0, Cancelled = 1, Failed = 2 };

} // namespace frames

// The module's one entry: the print dialog over parent, on A4 across or upright as asked, then
// the page, painted once.
extern "C" int framesPrintPage(QWidget *parent, const QString *title, bool across,
                               frames::PagePainter paint, const void *context);
inline constexpr char framesPrintEntry[] = "framesPrintPage";
