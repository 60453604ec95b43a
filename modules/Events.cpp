// SPDX-License-Identifier: MIT
#include "modules/Events.h"

#include "core/KivoError.h"
#include "core/NumberText.h"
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
QString fatalText(const QString &label)
{
    return QStringLiteral("予期しないｴﾗ-(") + label + QStringLiteral(")が発生しました。強制終了します。");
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
    try {
        body();
    } catch (const ProgramEnded &) {
        // A test's end hook unwound the handler; the program counts as ended.
    } catch (const KivoError &e) {
        // No error block took this error. Say so with the handler's name and
        // go on: nothing has been lost by leaving the handler early.
        MsgBox(app, fatalText(QString::fromLatin1(handler)), Msg::OKOnly, Msg::Critical, ErrorTitle(e.code()));
    } catch (const std::exception &) {
        MsgBox(app, fatalText(QString::fromLatin1(handler)), Msg::OKOnly, Msg::Critical, ErrorTitle(ErrCode::Unknown));
    }
}
