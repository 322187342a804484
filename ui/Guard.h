// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Failure.h"

#include <QApplication>
#include <QObject>

namespace frames {

// Runs an action so that a failure leaving it is shown in the error box instead.
template <class Action> void guarded(Action &&action)
{
    try {
        action();
    } catch (...) {
        showCurrentFailure();
    }
}

// A handler's result, if it has one, is of no use to the event that ran it.
template <class Receiver, class Result>
void runGuarded(Receiver *receiver, Result (Receiver::*handler)())
{
    guarded([&] { (receiver->*handler)(); });
}

// Connects a handler so that a failure leaving it is shown in the error box and the event that
// ran it goes on as if the handler had returned. A handler run by a field another handler wrote
// fails alone; the writer continues after its write.
template <class Sender, class Signal, class Receiver, class Result>
void connectGuarded(Sender *sender, Signal signal, Receiver *receiver,
                    Result (Receiver::*handler)())
{
    QObject::connect(sender, signal, receiver,
                     [receiver, handler] { runGuarded(receiver, handler); });
}

// The application object; any failure that still reaches the event dispatch is shown in the
// error box instead of ending the program. A font the desktop sets for the application after
// the program set its own (a platform theme's, as qt6ct sets it) is replaced by the program's.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;

protected:
    bool event(QEvent *event) override;
};

} // namespace frames
