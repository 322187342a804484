// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchReasons.h"

namespace frames {

std::optional<QString> inPersian(const SketchError &error)
{
    using Reason = SketchError::Reason;
    switch (error.reason) {
    case Reason::TooManyJoints:
        return QStringLiteral("یک طرح بیش از %1 گره نمی‌گیرد.")
            .arg(sketchLimits::joints);
    case Reason::TooManyMembers:
        return QStringLiteral("یک طرح بیش از %1 عضو نمی‌گیرد.")
            .arg(sketchLimits::members);
    case Reason::OutsideGrid:
        // The bounds kept left to right inside the Persian sentence.
        return QStringLiteral("مختصات گره باید عددی صحیح از \u200E%1\u200E تا %2 باشد.")
            .arg(-sketchLimits::coordinate)
            .arg(sketchLimits::coordinate);
    case Reason::Other:
        break;
    }
    return std::nullopt;
}

} // namespace frames
