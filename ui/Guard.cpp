// SPDX-License-Identifier: GPL-3.0-or-later
#include "Guard.h"

#include "Look.h"

namespace frames {

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentFailure();
        return false;
    }
}

bool Application::event(QEvent *event)
{
    // The comparison with the own font ends the recursion: setFont raises another
    // ApplicationFontChange, and by then both fonts are equal. Before installWindowFont has run,
    // windowFont() is null and nothing is replaced.
    if (const QFont *own = windowFont();
        own && event->type() == QEvent::ApplicationFontChange && QApplication::font() != *own)
        QApplication::setFont(*own);
    return QApplication::event(event);
}

} // namespace frames
