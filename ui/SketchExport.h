// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>

namespace frames {

class SketchView;

// The drawing as a picture with the panel's lines under it, right-aligned: PNG, or SVG where
// svg is set. A grid step takes 4 to 80 pixels, less where the picture would pass 4,096 pixels
// a side; the picture is at least 640 pixels wide.
QByteArray sketchPicture(SketchView &view, const QStringList &lines, const QString &title,
                         bool svg);

} // namespace frames
