// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "refusal.h"

#include <QString>

namespace frames {

// Why a sketch or its file is refused, in the sketch window's words: every reason the core
// gives, worded once here (the command line keeps the core's English).
QString inPersian(const Refusal &refusal);

} // namespace frames
