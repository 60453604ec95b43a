// SPDX-License-Identifier: MIT
#include "modules/Effects.h"

#include "core/AppState.h"
#include "core/NumberText.h"
#include "sound/Sound.h"
#include "windows/App.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

void PlayEffect(App &app, const QString &name)
{
    if (app.S.SoundOff)
        return;
    app.P.sound.PlaySync(name);
}

void WaitSec(App &, const QString &seconds)
{
    const double w = NumberText::Val(seconds);
    if (!(w > 0))
        return;
    // A monotonic clock, so that a wait across midnight or a clock change
    // still ends after the given time.
    const qint64 budgetMs = qint64(w * 1000.0);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < budgetMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 left = budgetMs - clock.elapsed();
        if (left > 0)
            QThread::msleep(ulong(std::min<qint64>(left, 5)));
    }
}
