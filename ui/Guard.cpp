// SPDX-License-Identifier: GPL-3.0-or-later
#include "Guard.h"

namespace frames {

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentFailure();
        // The receiver's own result is lost with the exception, so the event counts as unhandled.
        return false;
    }
}

} // namespace frames
