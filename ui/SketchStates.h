// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elimination.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

namespace frames {

// The sketch window's slow work (the exact rank of a large sketch, the exact states) done off
// the event loop, one job at a time, with one rule for staleness: starting a job or stop()
// makes the one under way stale; it is asked to stop at its next step and its result dropped.
class SketchStates : public QObject {
    Q_OBJECT
public:
    explicit SketchStates(QObject *parent = nullptr);
    ~SketchStates() override; // stops the job under way and waits for it

    // Runs work(stop) on a thread of its own; once it returns, done(result) on this object's
    // thread, unless the job went stale first. The work throws Stopped, or returns its result.
    template <class Result>
    void start(std::function<Result(Stop)> work, std::function<void(const Result &)> done)
    {
        auto flag = begin();
        const std::uint64_t job = job_;
        pool_.start([this, flag, job, work = std::move(work), done = std::move(done)] {
            std::shared_ptr<const Result> result;
            try {
                result = std::make_shared<const Result>(work(flag.get()));
            } catch (const Stopped &) {
                return;
            }
            // Posted to this object, so dropped if it is gone by then.
            QMetaObject::invokeMethod(
                this,
                [this, job, done, result] {
                    if (job != job_)
                        return;
                    finish();
                    done(*result);
                },
                Qt::QueuedConnection);
        });
    }
    void stop();

signals:
    void busyChanged(bool busy);

private:
    std::shared_ptr<std::atomic<bool>> begin();
    void finish();

    QThreadPool pool_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::uint64_t job_ = 0;
    bool busy_ = false;
};

} // namespace frames
