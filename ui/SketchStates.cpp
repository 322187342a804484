// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchStates.h"

namespace frames {

SketchStates::SketchStates(QObject *parent) : QObject(parent)
{
    // One thread: a new job queues behind the stale one until that returns.
    pool_.setMaxThreadCount(1);
}

SketchStates::~SketchStates()
{
    // Asked to stop first, or the wait would last the whole job; the worker uses this object until
    // it returns.
    stop();
    pool_.waitForDone();
}

std::shared_ptr<std::atomic<bool>> SketchStates::begin()
{
    if (stop_)
        *stop_ = true;
    stop_ = std::make_shared<std::atomic<bool>>(false);
    ++job_;
    if (!busy_)
        emit busyChanged(busy_ = true);
    return stop_;
}

void SketchStates::finish()
{
    stop_.reset();
    emit busyChanged(busy_ = false);
}

void SketchStates::stop()
{
    if (stop_)
        *stop_ = true;
    stop_.reset();
    // Makes a result already posted stale, which the flag can't.
    ++job_;
    if (busy_)
        emit busyChanged(busy_ = false);
}

} // namespace frames
