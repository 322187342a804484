// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>

#include <initializer_list>

namespace frames {

// Makes "Tahoma" at 11 pixels the application's font, loading Wine's metric-compatible Tahoma
// when the font database does not have it. Without it, DejaVu Sans, else Noto Sans (with Noto
// Sans Arabic for Persian), else the font database's own fallback.
void installWindowFont();
// The font installWindowFont made the application's; none before it did.
const QFont *windowFont();

// Qt's own texts (the fields' context menu, the file dialogs) in Persian where Debian's
// catalogue is installed, while every window keeps the reading order its layout gives it.
void installQtTranslations();

// The window font's line height as Windows measures it (ascent plus descent from the font's
// OS/2 table), in pixels: 13 for Tahoma at 11 pixels.
int windowFontLineHeight(const QFont &font = QApplication::font());

// The application icon at 16, 24, 32, 48 and 256 pixels, or at those up to `largest` (16 at
// least). Its pixels are read straight from the program's resources each time a size is asked
// for, so that no picture is decoded or kept.
QIcon applicationIcon(int largest = 256);

enum class Colour { Inherited, Black, MenuHighlight, Red, Lime, Fuchsia, Maroon };
// The named colour as shown over the grounds of the given roles of the application's palette:
// as named on a light palette, readable on a dark one (see readable() in Artwork.h).
QColor colour(Colour name, std::initializer_list<QPalette::ColorRole> grounds);

// The sketch's drawing: members, the members and supports that carry self-stress, joints (fill
// and rim), a mechanism's shape, the member being begun, and the ink and paper of supports and
// hinges, which are the palette's text and base (black on white where there is no palette, as
// in an exported picture).
struct DrawingColours {
    QColor member, stressed, joint, jointRim, mechanism, chosen, ink, paper, load;
    QColor tension, compression, unloaded; // told apart with any common colour vision
    QColor selected;                       // the palette's highlight
};
DrawingColours drawingColours(const QPalette *palette);

} // namespace frames
