// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>

class QPainter;
class QRect;
class QWidget;

namespace frames {

class SketchView;

// The drawing as a picture with the panel's lines under it, right-aligned and wrapped to its
// width, and the forces' legend in its corner where they are drawn: PNG, SVG or PDF (an A4 page
// across, the drawing fitted to it). A grid step takes 4 to 80 pixels, less where the picture
// would pass 4,096 pixels a side; the picture is at least 640 pixels wide. A PNG has the view's
// pixel ratio (twice the pixels at 200 %), within 4,096 pixels a side.
enum class PictureFormat { Png, Svg, Pdf };
QByteArray sketchPicture(SketchView &view, const QStringList &lines, const QString &title,
                         PictureFormat format);
// The same picture on a printed page, fitted to the page's rectangle; without the legend where
// the page draws its own.
void paintSketchPage(SketchView &view, const QStringList &lines, QPainter &painter,
                     const QRect &page, bool legend = true);

// The picture saved in a file chosen (its type by its name's ending, else by the filter
// chosen), or the page printed, on a printer or to a file; written whole, or why not said.
void exportSketch(QWidget *owner, SketchView &view, const QStringList &lines, const QString &title);
void printSketch(QWidget *owner, SketchView &view, const QStringList &lines, const QString &title);

} // namespace frames
