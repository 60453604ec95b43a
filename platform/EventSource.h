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
    void RunUserEvent(const char *event, const std::function<void()> &handler) const
    {
        if (!handler)
            return;
        if (m_runner) {
            m_runner(event, handler);
            return;
        }
        // Without the program's runner (a control on its own, in a test) an
        // error still must not travel through Qt's event delivery.
        try {
            handler();
        } catch (const std::exception &e) {
            qCritical("Unhandled error in the %s handler: %s", event, e.what());
        }
    }

private:
    EventRunner m_runner;
};
