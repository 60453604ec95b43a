// SPDX-License-Identifier: MIT
#include "windows/Form.h"

#include "modules/Events.h"
#include "system/Fonts.h"
#include "windows/App.h"
#include "windows/ScreenPlacement.h"

#include <QShowEvent>

// Gives a window its title and font, routes its events through one runner, and keeps its place and
// size under the program's control. InstallEventRunner takes the window's name and walks the
// controls that exist at that moment, so a constructor calls it last, after creating and naming
// them. Sizes set by the program go through applyGeometry, and showEvent corrects an unreachable
// place just before the window appears.
Form::Form(App &app, const QString &caption, Qt::WindowFlags flags)
    : Control<QWidget>(nullptr, flags)
    , app(app)
{
    setWindowTitle(caption);
    setFont(UiFont(9.75));
}

void Form::InstallEventRunner()
{
    const QString name = objectName();
    EventRunner runner = [this, name](const char *event, const std::function<void()> &handler) {
        const QByteArray label = name.toLatin1() + '.' + event;
        RunEvent(app, label.constData(), handler);
    };
    SetEventRunner(runner);
    // A control's events are labelled with an underscore, as in cmdOK_Click, the window's own with
    // a dot. The label is copied into the lambda, so renaming a control later changes nothing.
    for (QWidget *child : findChildren<QWidget *>()) {
        if (auto *source = dynamic_cast<EventSource *>(child)) {
            const QByteArray label = child->objectName().toLatin1();
            source->SetEventRunner([this, label](const char *event, const std::function<void()> &handler) {
                const QByteArray full = label + '_' + event;
                RunEvent(app, full.constData(), handler);
            });
        }
    }
}

void Form::applyGeometry(const QRect &px)
{
    move(px.topLeft());
    setFixedSize(px.size());
}

void Form::showEvent(QShowEvent *event)
{
    // A window shown again after being minimised keeps its place.
    if (!event->spontaneous()) {
        const QRect frame = geometryPx();
        const QPoint reachable = ReachablePosition(frame);
        if (reachable != frame.topLeft())
            move(reachable);
    }
    Control<QWidget>::showEvent(event);
}

void Form::SetTopmost(bool on)
{
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window flag hides the window; show it again as it was.
    if (wasVisible)
        show();
}

QFont UiFont(double pointSize, bool bold)
{
    QFont font;
    font.setFamilies(UiFontFamilies());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}
