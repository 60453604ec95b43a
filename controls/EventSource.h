// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>
#include <exception>
#include <functional>

// Runs the handler of a user event (a click, a key, a choice in a list). The
// program installs a runner that catches an error reaching the top of the
// event, so that nothing ever escapes into a Qt signal emission.
using EventRunner = std::function<void(const char *event, const std::function<void()> &handler)>;

// Base of the program's controls: user events go through the runner; values
// set from code call their handlers directly, nested in the running handler,
// so that an error reaches the caller's error block.
class EventSource
{
public:
    virtual ~EventSource() = default;
    void SetEventRunner(EventRunner runner) { m_runner = std::move(runner); }

protected:
    // Runs a user event through the runner (directly when none is set). An
    // error that still comes out is logged and stopped here: an exception
    // must never travel through Qt's event delivery.
    void RunUserEvent(const char *event, const std::function<void()> &handler) const noexcept
    {
        if (!handler)
            return;
        try {
            if (m_runner)
                m_runner(event, handler);
            else
                handler();
        } catch (const std::exception &e) {
            qCritical("Unhandled error in the %s handler: %s", event, e.what());
        } catch (...) {
            qCritical("Unhandled error in the %s handler", event);
        }
    }

private:
    EventRunner m_runner;
};
