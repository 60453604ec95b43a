// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class App;

// Which sound accompanies which kind of action.
namespace Effect {
inline const QString TakenIn = QStringLiteral("EFFECT1.WAV");         // taken in, handed over, option changed
inline const QString Deleted = QStringLiteral("EFFECT2.WAV");         // something deleted
inline const QString WindowOpenClose = QStringLiteral("EFFECT3.WAV"); // a window opened or closed, help
inline const QString Options = QStringLiteral("EFFECT4.WAV");         // the options dialog opened or closed
inline const QString EditorButton = QStringLiteral("EFFECT5.WAV");    // the editor button pressed
inline const QString SourceChanged = QStringLiteral("EFFECT6.WAV");   // the thumbnail source changed
inline const QString Step = QStringLiteral("EFFECT7.WAV");            // an ordinary command or navigation step
inline const QString Warning = QStringLiteral("EFFECT8.WAV");         // a warning, a refusal or an error
inline const QString EditorStarted = QStringLiteral("EFFECT9.WAV");   // an external editor started
} // namespace Effect

// Plays an effect sound to its end unless effects are off.
void PlayEffect(App &app, const QString &name);
// Waits the given seconds (number text) while handling pending events.
void WaitSec(App &app, const QString &seconds);
