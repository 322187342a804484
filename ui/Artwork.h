// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPalette>
#include <QSize>
#include <QString>

namespace frames {

// The program's pictures, drawn from their sources at the size and pixel ratio they are shown
// at, so that they stay sharp at any scale. On a dark palette their white ground and black ink
// become the palette's; on a light one they are drawn as designed.

// An SVG drawing stretched to `size` (logical pixels).
QImage drawing(const QString &svg, QSize size, qreal ratio, const QPalette &palette);

// Right-aligned Persian prose from a text source on a very light grey ground, at `size`. The
// source's lines starting with "#" are comments; the first other line is a heading when there
// are several, every further line a paragraph.
QImage prose(const QString &text, QSize size, qreal ratio, const QPalette &palette);

// Whether the palette's ground is dark (its window colour darker than mid grey).
bool isDark(const QPalette &palette);

// A fixed colour as shown against `background`: unchanged on a light palette; on a dark one,
// black becomes the palette's text colour, and a colour below a contrast of 4.5 : 1 the nearest
// lighter shade of it that reaches that contrast.
QColor readable(const QColor &fixed, const QColor &background, const QPalette &palette);

// A line's colour against its ground: as it is where it stands out by 3 : 1 (what a graphic
// needs), else the nearest shade towards black on a light ground, towards white on a dark one,
// that does.
QColor visibleOn(const QColor &wanted, const QColor &ground);

} // namespace frames
