// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PrintModule.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace frames {

// A page printed to a file: the file's name as the print dialog gave it, and its PDF.
struct PrintedFile {
    QString name;
    QByteArray pdf;
};

// Prints one page through the printing module, loaded on first use: the printing module beside
// the program (a build tree), else the installed one. None where neither can be loaded. Printed
// to a file (ToFile), the page is in toFile, not yet written.
std::optional<PrintOutcome> printPage(QWidget *parent, const QString &title, bool across,
                                      const std::function<void(QPainter &, const QRect &)> &paint,
                                      PrintedFile &toFile);

} // namespace frames
