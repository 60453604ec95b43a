// SPDX-License-Identifier: MIT
// The edit window's saving: over the file, under a new name, and the
// conversions to BMP and ICO files.
#include "controls/PictureBox.h"
#include "core/KivoError.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "modules/IconMask.h"
#include "modules/SaveTarget.h"
#include "pictures/IconWriter.h"
#include "system/MessageBox.h"
#include "system/SaveDialog.h"
#include "windows/App.h"
#include "windows/frmEdit.h"

#include <optional>

namespace {
// Pixels of this colour are transparent in a converted icon until its mask
// is cleared: light grey, &H00C0C0C0&.
constexpr QRgb IconMaskColour = 0xFFC0C0C0;
// A picture of 32 × 32 pixels in the box with its 2-pixel border.
constexpr int IconBoxPixels = 36;

QString lastFour(const QString &path)
{
    return path.right(4).toUpper();
}

// GIF and JPEG pictures are saved as bitmaps.
bool savedAsBmp(const QString &lastFour)
{
    return lastFour == QLatin1String(".JPG") || lastFour == QLatin1String("JPEG") ||
           lastFour == QLatin1String(".JIF") || lastFour == QLatin1String(".GIF");
}

// The path with the text after its last "." replaced by "BMP".
QString withBmpExtension(const QString &path, const QString &lastFour)
{
    const int replaced = lastFour == QLatin1String("JPEG") ? 4 : 3;
    return path.left(path.size() - replaced) + QStringLiteral("BMP");
}

// Hides the window while the save dialog is open, and shows it again
// however the command ends: saved, cancelled, refused or failed.
class HiddenWhileSaving
{
public:
    explicit HiddenWhileSaving(QWidget &window)
        : m_window(window)
    {
        m_window.hide();
    }
    ~HiddenWhileSaving() { m_window.show(); }
    HiddenWhileSaving(const HiddenWhileSaving &) = delete;
    HiddenWhileSaving &operator=(const HiddenWhileSaving &) = delete;

private:
    QWidget &m_window;
};

// The path to write, with `extension`, from the save dialog opened on
// EditFile; nothing after a cancel or an invalid name (which is reported).
std::optional<QString> chooseTarget(App &app, const QString &extension)
{
    const QString chosen = app.P.saveDialog ? app.P.saveDialog->GetSaveFileName(app.S.EditFile) : QString();
    const SaveTarget target = TargetFor(chosen, extension);
    if (target.outcome == SaveTarget::Outcome::Invalid) {
        PlayEffect(app, Effect::Warning);
        MsgBox(app, QStringLiteral("ファイル名が不正です。"), Msg::OKOnly, Msg::NoIcon);
    }
    if (target.outcome != SaveTarget::Outcome::Path)
        return std::nullopt;
    return target.path;
}

void reportSaved(App &app, const QString &text)
{
    PlayEffect(app, Effect::Warning);
    MsgBox(app, text, Msg::OKOnly, Msg::NoIcon);
}
} // namespace

bool frmEdit::confirmBmpConversion()
{
    PlayEffect(app, Effect::Warning);
    return MsgBox(app, QStringLiteral("この形式のﾌｧｲﾙはBMPﾌｧｲﾙに変換されますが、よろしいですか？"), Msg::OKCancel,
                  Msg::NoIcon) == Msg::OK;
}

void frmEdit::reportOverSaveFailure(int code)
{
    PlayEffect(app, Effect::Warning);
    MsgBox(app, QStringLiteral("File名=") + app.S.EditFile + QStringLiteral("を上書き保存できませんでした。"),
           Msg::OKOnly, Msg::NoIcon, ErrorTitle(code));
}

void frmEdit::OverSave_Click()
{
    AppState &S = app.S;
    const QString type = lastFour(S.EditFile);
    if (savedAsBmp(type)) {
        if (!confirmBmpConversion())
            return;
        // The GIF or JPEG file stays as it is: the picture goes to a BMP file
        // beside it, which later saves overwrite.
        S.EditFile = withBmpExtension(S.EditFile, type);
    }
    try {
        SavePicture(EditPicture(), S.EditFile);
    } catch (const KivoError &e) {
        // The old file is as it was; the window stays open for another try.
        reportOverSaveFailure(e.code());
        return;
    }
    reportSaved(app, QStringLiteral("File名=") + S.EditFile + QStringLiteral("を上書き保存しました。"));
}

void frmEdit::Save_Click()
{
    const QString type = lastFour(app.S.EditFile);
    const bool toBmp = savedAsBmp(type);
    if (toBmp && !confirmBmpConversion())
        return;
    const HiddenWhileSaving hidden(*this);
    const std::optional<QString> path = chooseTarget(app, toBmp ? QStringLiteral(".BMP") : type);
    if (!path)
        return;
    try {
        SavePicture(EditPicture(), *path);
    } catch (const KivoError &) {
        // A failed save ends the command without a message; nothing was
        // replaced.
        return;
    }
    reportSaved(app, QStringLiteral("File名=") + *path + QStringLiteral("で保存しました。"));
}

void frmEdit::CnvBnp_Click()
{
    const HiddenWhileSaving hidden(*this);
    const std::optional<QString> path = chooseTarget(app, QStringLiteral(".BMP"));
    if (!path)
        return;
    try {
        // What the box shows at its own size: a metafile's rendering too.
        SaveFileBytes(*path, EncodeBmp(EditPicture().image));
    } catch (const KivoError &) {
        return;
    }
    reportSaved(app, QStringLiteral("File(.BMP)=") + *path + QStringLiteral("で保存しました。"));
}

void frmEdit::convertToIcon(const QString &path)
{
    // The picture in the 16 icon colours, its light grey pixels marked
    // transparent, then made opaque in the file.
    QByteArray icon = IconWriter::Encode(EditPicture().image, IconMaskColour);
    const QImage drawn = IconWriter::InPaletteColours(EditPicture().image);
    SaveFileBytes(path, icon);
    ClearIconMask(path);
    // From now on the box holds the icon as written, so an over-save writes
    // this icon.
    ClearIconMask(icon);
    setPicture({drawn, PictureSaveForm::OwnBytes, icon});
}

void frmEdit::CnvIco_Click()
{
    const HiddenWhileSaving hidden(*this);
    if (app.S.EditFile.right(3).toUpper() == QLatin1String("WMF")) {
        PlayEffect(app, Effect::Warning);
        MsgBox(app, QStringLiteral("Windowsﾒﾀﾌｧｲﾙ(.WMF)はｱｲｺﾝ化できません。"), Msg::OKOnly, Msg::NoIcon);
        return;
    }
    if (EDPic->Width() / Twips::PerPixel != IconBoxPixels || EDPic->Height() / Twips::PerPixel != IconBoxPixels) {
        PlayEffect(app, Effect::Warning);
        MsgBox(app, QStringLiteral("このﾊﾞｰｼﾞｮﾝでは32×32ﾋﾟｸｾﾙ以外のﾋﾟｸﾁｬｰはｱｲｺﾝ化できません。"), Msg::OKOnly,
               Msg::NoIcon);
        return;
    }
    const std::optional<QString> path = chooseTarget(app, QStringLiteral(".ICO"));
    if (!path)
        return;
    try {
        convertToIcon(*path);
    } catch (const KivoError &) {
        return;
    }
    reportSaved(app, QStringLiteral("File(.ICO)=") + *path + QStringLiteral("で保存しました。"));
}
