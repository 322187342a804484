// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sketch.h"

#include <QString>

#include <optional>

namespace frames {

// The sketch window's words for the limits an edit can meet, from the refusal's code; nothing
// for a refusal without one (a file's, said as the reader words it).
std::optional<QString> inPersian(const SketchError &error);

} // namespace frames
