// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace frames {

// Text in a box, aligned as asked and wrapped at its width where `wrap` is set, right to left
// where the text is Persian. Into an SVG file it goes as the glyphs' outlines filled in the
// pen's colour: an SVG's text splits at each zero-width non-joiner, and depends on the reader's
// fonts; everywhere else it is drawn as text.
void paintText(QPainter *painter, const QRectF &box, Qt::Alignment alignment, bool wrap,
               const QString &text, const QFont &font);

// Whether the painter writes an SVG file, where lines and text are drawn for its readers.
bool paintsSvg(const QPainter *painter);

} // namespace frames
