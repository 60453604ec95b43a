// SPDX-License-Identifier: MIT
#pragma once

#include "system/CommandLine.h"
#include "system/SessionEnd.h"
#include "system/StartChannel.h"

class App;

// One run of the program around its windows: the start-up, then what the
// command line asked to open; paths handed over by later starts; and the
// end of the session, which stores what the exit button stores. Lives until
// the event loop ends.
class ProgramRun
{
public:
    ProgramRun(App &app, const StartTarget &start);
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

private:
    SessionEnd m_sessionEnd;
    StartChannelServer m_channel;
};
