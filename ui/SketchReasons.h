// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "refusal.h"

#include <QString>

#include <string_view>

class QWidget;

namespace frames {

// Why a sketch or its file is refused, in the sketch window's words: every reason the core
// gives, worded once here (the command line keeps the core's English).
QString inPersian(const Refusal &refusal);

// Writes the bytes whole to the file at path, or says why not in a box over owner, after what
// was not done ("… ذخیره نشد:") and the file's name. True where written.
bool writtenOrSaid(QWidget *owner, const QString &path, std::string_view bytes,
                   const QString &notDone);

} // namespace frames
