// SPDX-License-Identifier: MIT
#include "modules/ProgramRun.h"

#include "modules/Events.h"
#include "system/InstanceLock.h"
#include "windows/App.h"
#include "windows/frmMain.h"

// Starts the program in a fixed order: the main window gets the start target, loads, then opens
// the target, and only then may the channel listen for paths from later starts. Each step runs in
// its own RunEvent, so an error reported in one does not stop the next.
ProgramRun::ProgramRun(App &app, const StartTarget &start)
    : m_sessionEnd([&app] { RunEvent(app, "Session_End", [&app] { app.Main().ComExit_Click(); }); })
    , m_channel([&app](const QStringList &paths) {
        const StartTarget target = TargetOf(paths);
        RunEvent(app, "Start_Channel", [&app, &target] { app.Main().OpenStartTarget(target); });
    })
{
    app.Main().SetStartTarget(start);
    RunEvent(app, "Form_Load", [&app] { app.Main().Form_Load(); });
    RunEvent(app, "Start_Target", [&app, &start] { app.Main().OpenStartTarget(start); });
    // The instance that holds the lock takes what later starts hand over.
    if (!app.P.instance.OtherInstanceRunning())
        m_channel.Listen();
}
