/*
 * Runs a handler through the runner or directly and logs what it throws; the second catch takes
 * thrown values that are not std::exception and carry no text.
 */
#include "platform/EventRunner.h"

#include <QtGlobal>
#include <exception>

void RunUserEvent(const EventRunner &runner, const char *handlerName, const std::function<void()> &handler) noexcept
{
    try {
        if (runner)
            runner(handlerName, handler);
        else
            handler();
    } catch (const std::exception &e) {
        qCritical("Unhandled error in the %s handler: %s", handlerName, e.what());
    } catch (...) {
        qCritical("Unhandled error in the %s handler", handlerName);
    }
}
