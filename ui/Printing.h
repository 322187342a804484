// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PrintModule.h"

#include <QString>

#include <functional>
#include <optional>

namespace frames {

// Prints one page through the printing module, loaded on first use: the printing module beside
// the program (a build tree), else the installed one. None where neither can be loaded.
std::optional<PrintOutcome> printPage(QWidget *parent, const QString &title, bool across,
                                      const std::function<void(QPainter &, const QRect &)> &paint);

} // namespace frames
