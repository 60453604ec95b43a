// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"
#include "controls/EventSource.h"

#include <QFont>
#include <QWidget>

class App;

// What every window of the program shares: the UI font, a fixed frame, and
// the event runner for all of its controls.
class Form : public Control<QWidget>, public EventSource
{
public:
    Form(App &app, const QString &caption, Qt::WindowFlags flags);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption) { setWindowTitle(caption); }

    // Puts the runner of user events on every control of the window.
    void InstallEventRunner();

    // Keeps the window above all others, or lets it go.
    void SetTopmost(bool on);

protected:
    // A stored place that would leave the title bar off every screen
    // (another screen set-up, a damaged setting) is moved onto the nearest
    // screen when the window is shown. The stored setting stays as it is
    // until the exit stores where the window then is.
    void showEvent(QShowEvent *event) override;
    // The program's windows have fixed borders: only the program sizes them.
    void applyGeometry(const QRect &px) override;

    App &app;
};

// The program's Japanese UI font at the given point size, drawing every
// character in the Japanese font.
QFont UiFont(double pointSize, bool bold = false);
