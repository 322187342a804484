// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "study.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace frames {

// A sketch's study as a report to hand in: A4 PDF pages, right to left, Persian throughout.
// The drawing with its loads, reactions and forces; the counts, the verdicts and how they were
// found; a table of the reactions and member forces (exact, with decimals); a frame's N, V and
// M diagrams and the deflected shape, where they exist; every joint's equilibrium in the
// method of joints' order; the displacements; the influence lines asked for. Every page's
// footer names the file, the date and the page. Drawn as the window's picture is, and needs
// the widgets' application.
QByteArray sketchReport(const Sketch &sketch, const Study &study, const QString &name,
                        const QString &date);
// The report of the sketch drawn, saved in a PDF file chosen, dated today; or why not said.
void reportSketch(QWidget *owner, const Sketch &sketch, const QString &name);

} // namespace frames
