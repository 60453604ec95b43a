#pragma once

#include <functional>

// Runs the handler of a user action (a drive chosen, a folder double-clicked)
// at the top of that event, so that the program can catch its errors there.
// The handler name is the control's event ("Change", "DblClick",
// "MouseDown"). A runner must not let an exception out.
using EventRunner = std::function<void(const char *handlerName, std::function<void()> handler)>;

// Runs a user action through the runner (directly when none is set). An
// error that still comes out is logged and stopped here, because an exception
// must never travel through Qt's event delivery.
void RunUserEvent(const EventRunner &runner, const char *handlerName, const std::function<void()> &handler) noexcept;
