// SPDX-License-Identifier: MIT
#include "modules/DropCopy.h"

#include "controls/ProgressBar.h"
#include "files/CopyNoReplace.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <exception>
#include <memory>

namespace {

// Steps of the progress bar over one file.
constexpr int kProgressSteps = 1000;

// Pauses between two looks at the copy, in milliseconds.
constexpr int kPollMs = 10;

int share(qint64 copied, qint64 total)
{
    // Multiplying first keeps the fraction: 300 of 1200 bytes gives 300000 / 1200 = 250, while 300
    // / 1200 would already be 0. A total of 0 shows a full bar instead of dividing by zero.
    return total > 0 ? int(copied * kProgressSteps / total) : kProgressSteps;
}

// The progress bar counts one file's bytes and is empty again afterwards.
class ByteProgress
{
public:
    explicit ByteProgress(ProgressBar &bar)
        : m_bar(bar)
    {
        m_bar.SetMin(0);
        m_bar.SetMax(kProgressSteps);
        m_bar.SetValue(0);
    }
    ~ByteProgress() { m_bar.SetValue(0); }
    ByteProgress(const ByteProgress &) = delete;
    ByteProgress &operator=(const ByteProgress &) = delete;
    void Show(int value) { m_bar.SetValue(value); }

private:
    ProgressBar &m_bar;
};

} // namespace

void CopyDroppedFile(App &app, const QString &source, const QString &target)
{
    ByteProgress progress(*app.Main().ProgressBar1);
    // Written by the worker and read by the calling thread, hence atomic; the bar itself is
    // touched only on the calling thread.
    std::atomic<int> shown{0};
    std::exception_ptr failure;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            CopyNoReplace(source, target, [&](qint64 copied, qint64 total) { shown = share(copied, total); });
        } catch (...) {
            // An exception must not leave the thread's function, so it is kept here and rethrown
            // to the caller once the thread has ended.
            failure = std::current_exception();
        }
    }));
    worker->start();
    // The worker uses this function's locals by reference, so the loop ends only when wait reports
    // the thread finished.
    while (!worker->wait(QDeadlineTimer(kPollMs))) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
        progress.Show(shown);
    }
    if (failure)
        std::rethrow_exception(failure);
}
