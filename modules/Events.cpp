// SPDX-License-Identifier: MIT
#include "modules/Events.h"

#include "core/KivoError.h"
#include "core/NumberText.h"
#include "modules/EventRecovery.h"
#include "system/MessageBox.h"
#include "system/ProgramEnd.h"
#include "windows/App.h"

#include <cstdlib>

using NumberText::Str;

int MsgBox(App &app, const QString &text, int buttons, int icon, const QString &title)
{
    MessageRequest request{text, buttons, icon, title.isEmpty() ? QStringLiteral("Kivo") : title};
    app.S.Answer = app.P.messages.Show(request);
    return app.S.Answer;
}

QString ErrorTitle(int code)
{
    return QStringLiteral("ｴﾗ-=") + Str(code);
}

namespace {
QString unexpectedText(const QString &label)
{
    return QStringLiteral("予期しないｴﾗ-(") + label + QStringLiteral(")が発生しました。");
}

QString fatalText(const QString &label)
{
    return unexpectedText(label) + QStringLiteral("強制終了します。");
}

// Says which handler an error left, and brings the main window back to a
// state it can work from. The program goes on, so the message does not say
// that it ends.
void reportUnexpected(App &app, const char *handler, int code) noexcept
{
    try {
        MsgBox(app, unexpectedText(QString::fromLatin1(handler)), Msg::OKOnly, Msg::Critical, ErrorTitle(code));
        RecoverMainWindow(app);
    } catch (const ProgramEnded &) {
        // An error block of the recovery ended the program.
    } catch (const std::exception &e) {
        qCritical("The recovery after an error in %s failed: %s", handler, e.what());
    }
}
} // namespace

void FatalReport(App &app, const QString &label, int code)
{
    MsgBox(app, fatalText(label), Msg::OKOnly, Msg::Critical, ErrorTitle(code));
    EndProgram(app);
}

void EndProgram(App &app)
{
    app.MarkEnded();
    app.P.end.End();
    // End() does not come back; should a faulty end hook return, stop here
    // rather than run on as if the program had not ended.
    std::abort();
}

void RunEvent(App &app, const char *handler, const std::function<void()> &body)
{
    if (app.Ended())
        return;
    // No error block took an error that arrives here. Nothing has been lost
    // by leaving the handler early, so the program goes on.
    try {
        body();
    } catch (const ProgramEnded &) {
        // A test's end hook unwound the handler; the program counts as ended.
    } catch (const KivoError &e) {
        reportUnexpected(app, handler, e.code());
    } catch (const std::exception &) {
        reportUnexpected(app, handler, ErrCode::Unknown);
    }
}
