// SPDX-License-Identifier: MIT
#include "modules/EditorLaunch.h"

#include "core/KivoError.h"
#include "core/StoredSettings.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "system/MessageBox.h"
#include "system/ProgramStarter.h"
#include "windows/App.h"

#include <optional>

namespace {

// The editor of each file type by the last four characters of the path,
// upper-cased, as indices into kEditorSettings. "JPEG" has no dot: it is
// the tail of ".JPEG".
struct EditorOfType
{
    const char *ext;
    std::size_t editor;
};
constexpr EditorOfType kEditorOfType[] = {
    {".BMP", 0}, {".DIB", 0}, {".ICO", 1}, {".CUR", 1}, {".WMF", 2}, {".EMF", 2},
    {".GIF", 3}, {".JPG", 4}, {"JPEG", 4}, {".JIF", 4}, {".WAV", 5},
};
// The program started when no file is remembered.
constexpr std::size_t kDefaultEditor = 6;

void warn(App &app, const QString &text)
{
    PlayEffect(app, Effect::Warning);
    MsgBox(app, text, Msg::OKOnly, Msg::Exclamation, QStringLiteral("ｴﾗ-ﾒｯｾ-ｼﾞ"));
}

std::optional<std::size_t> editorOfType(const QString &shellExt)
{
    for (const EditorOfType &row : kEditorOfType) {
        if (shellExt == QLatin1String(row.ext))
            return row.editor;
    }
    return std::nullopt;
}

// The registered program of an editor setting; warns and gives nothing when
// none is registered.
std::optional<QString> registeredEditor(App &app, std::size_t editor)
{
    const TextSetting &setting = kEditorSettings[editor];
    const QString &program = app.S.*setting.field;
    if (program.isEmpty()) {
        warn(app, QString(setting.key) + QStringLiteral("が登録されていません！"));
        return std::nullopt;
    }
    return program;
}

// What to start for the remembered file, or for none; nothing when a
// warning ended the launch.
std::optional<ProgramCommand> chosenCommand(App &app)
{
    AppState &S = app.S;
    if (S.ShellFile.isEmpty()) {
        const std::optional<QString> program = registeredEditor(app, kDefaultEditor);
        return program ? std::optional(EditorCommand(*program, QString())) : std::nullopt;
    }
    S.ShellExt = S.ShellFile.right(4).toUpper();
    const std::optional<std::size_t> editor = editorOfType(S.ShellExt);
    if (!editor) {
        warn(app, QStringLiteral("この拡張子のﾌｧｲﾙは未対応です"));
        return std::nullopt;
    }
    const std::optional<QString> program = registeredEditor(app, *editor);
    return program ? std::optional(EditorCommand(*program, S.ShellFile)) : std::nullopt;
}

void editImageError(App &app, int code)
{
    PlayEffect(app, Effect::Warning);
    switch (code) {
    case ErrCode::FileNotFound:
        MsgBox(app, QStringLiteral("ｴﾃﾞｨｯﾀﾌｧｲﾙがありません。ﾌｧｲﾙﾊﾟｽまたは、ﾌｧｲﾙが存在するか確認してください。"),
               Msg::OKOnly, Msg::NoIcon, ErrorTitle(code));
        return;
    case ErrCode::InvalidCall:
        MsgBox(app, QStringLiteral("実行時ｴﾗ-、強制終了します。"), Msg::OKOnly, Msg::NoIcon, ErrorTitle(code));
        EndProgram(app);
    default:
        FatalReport(app, QStringLiteral("M2.EditImage"), code);
    }
}

} // namespace

void EditImage(App &app)
{
    try {
        const std::optional<ProgramCommand> command = chosenCommand(app);
        if (!command)
            return;
        // The editor runs on its own; nothing waits for it.
        app.S.ShellResult = app.P.programs.Start(command->program, command->arguments);
        if (app.S.ShellResult == 0)
            warn(app, QStringLiteral("ｴﾃﾞｨｯﾀが起動できませんでした"));
    } catch (const KivoError &e) {
        editImageError(app, e.code());
    }
}
