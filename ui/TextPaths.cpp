// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextPaths.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

namespace frames {

// Goes by the type of the painter's engine. A painter that is not active has no engine, so the
// null check comes first and the answer is false, which sends paintText down its ordinary drawing
// branch.
bool paintsSvg(const QPainter *painter)
{
    return painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::SVG;
}

void paintText(QPainter *painter, const QRectF &box, Qt::Alignment alignment, bool wrap,
               const QString &text, const QFont &font)
{
    // Line breaks as the layout takes them.
    QString laidOut = text;
    // QTextLayout does not break a line at a newline character, only at a line separator. The swap
    // is one character for one, so the text keeps its length.
    laidOut.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font, painter->device());
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    // Wrapped text is aligned within the box's width; unwrapped text is laid out from the
    // line's left and placed by its own width below.
    option.setAlignment(wrap ? alignment & Qt::AlignHorizontal_Mask
                             : Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Without wrapping, the width is just a bound too large to matter, so lines end only at
        // the separators.
        line.setLineWidth(wrap ? box.width() : 1e6);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    // Unwrapped text is placed by its own width within the box.
    double x = box.left();
    if (!wrap && layout.lineCount() > 0) {
        // In a box from x 10 to 110, a width of 40 starts at 70 when aligned right and at 40 when
        // centred.
        const double width = layout.lineAt(0).naturalTextWidth();
        if (alignment & Qt::AlignRight)
            x = box.right() - width;
        else if (alignment & Qt::AlignHCenter)
            x = box.center().x() - width / 2;
    }
    // Needs the summed height of the lines, so it follows the layout loop. Centred text taller
    // than the box overhangs evenly: 30 high in a box from 0 to 20 starts at -5.
    const double y = alignment & Qt::AlignVCenter  ? box.center().y() - height / 2
                     : alignment & Qt::AlignBottom ? box.bottom() - height
                                                   : box.top();
    const QPointF origin(x, y);
    if (!paintsSvg(painter)) {
        layout.draw(painter, origin);
        return;
    }
    QPainterPath outlines;
    // A run has a single font, so text that falls back to other fonts gives several runs, each
    // with its own raw font for the outlines.
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> places = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            QPainterPath glyph = raw.pathForGlyph(glyphs[i]);
            // Glyph positions are relative to the layout, so the origin is added here, as draw
            // does for itself in the other branch.
            glyph.translate(origin + places[i]);
            outlines.addPath(glyph);
        }
    }
    painter->fillPath(outlines, painter->pen().color());
}

} // namespace frames
