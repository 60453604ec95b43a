// SPDX-License-Identifier: MIT
#include "windows/frmEdit.h"

#include "controls/ImageElement.h"
#include "controls/PictureBox.h"
#include "controls/StatusBar.h"
#include "core/KivoError.h"
#include "core/NumberText.h"
#include "modules/EditWindowView.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "modules/Grid.h"
#include "modules/WindowPositions.h"
#include "system/Clipboard.h"
#include "system/MessageBox.h"
#include "windows/App.h"
#include "windows/frmFullWindow.h"
#include "windows/frmSize.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {
// The picture's place in the client area, below the menus.
constexpr int PictureLeft = 80;
// The window around the picture: menus, status bar and frame in height, the
// picture's left margin and the frame in width.
constexpr int ExtraHeight = 1065;
constexpr int ExtraWidth = 240;
// The picture box's border: 2 pixels on each side.
constexpr int BorderPx = 2;

// geometryPx adds this frame and applyGeometry takes it off again, so both must use the same
// figures or a size read and set back would drift. At 15 twips to the pixel the 360 are 24 pixels.
QSize framePx()
{
    return QSize(Twips::ToPx(100), Twips::ToPx(360));
}

// Pixels of a size in twips, remainder dropped, less the box's border.
int innerPixels(int twips)
{
    // An element of 540 twips gives 540 / 15 - 4 = 32 pixels.
    return twips / Twips::PerPixel - 2 * BorderPx;
}

// Bitmaps and Windows metafiles can be copied.
bool copyable(const QString &path)
{
    const QString type = path.right(3).toUpper();
    return type == QLatin1String("BMP") || type == QLatin1String("DIB") || type == QLatin1String("WMF");
}

// The caller gets a reference, so absence has to be an exception; its code makes clipboardFailure
// show the refusal message rather than the fatal report.
IClipboard &clipboardOf(App &app)
{
    // Without a clipboard nothing can be put on it or taken from it.
    if (!app.P.clipboard)
        throw KivoError(ErrCode::ClipboardFormat);
    return *app.P.clipboard;
}
} // namespace

frmEdit::frmEdit(App &app)
    : Form(app, QStringLiteral("編集ｳｨﾝﾄﾞｳ"), Qt::Window)
{
    setObjectName(QStringLiteral("frmEdit"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MenuBar = new QMenuBar(this);
    layout->setMenuBar(MenuBar);
    auto *client = new QWidget(this);
    layout->addWidget(client, 1);
    EDPic = new PictureBox(client);
    EDPic->setObjectName(QStringLiteral("EDPic"));
    EDPic->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    EDPic->setLineWidth(BorderPx);
    EDPic->Move(PictureLeft, 0, 2 * BorderPx * Twips::PerPixel, 2 * BorderPx * Twips::PerPixel);
    EDPic->SetVisible(false);
    EDPic->SetEnabled(false);
    EDImage1 = new ImageElement(client);
    EDImage1->setObjectName(QStringLiteral("EDImage1"));
    EDImage1->SetAccessibleKind(QStringLiteral("画像"));
    EDImage1->Move(PictureLeft, 0, 480, 480);
    EDImage1->onMouseUp = [this](const MouseArgs &args) { EDImage1_MouseUp(args); };
    EDStatusBar1 = new StatusBar(this);
    EDStatusBar1->setObjectName(QStringLiteral("EDStatusBar1"));
    EDStatusBar1->setFixedHeight(Twips::ToPx(375));
    layout->addWidget(EDStatusBar1);
    buildMenus();
    Move(2985, 4035, 7080, 915);
    // Comes after the controls are made and named, because the runner reaches only children that
    // exist now.
    InstallEventRunner();
}

QAction *frmEdit::addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut,
                          const char *event, void (frmEdit::*handler)())
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    // A menu item is no widget, so InstallEventRunner does not reach it; its command goes through
    // the window's own runner instead. The event pointer is kept, not copied, so it must be a
    // string that lasts, such as a literal.
    connect(item, &QAction::triggered, this,
            [this, event, handler] { RunUserEvent(event, [this, handler] { (this->*handler)(); }); });
    return item;
}

void frmEdit::buildMenus()
{
    QMenu *file = MenuBar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    file->setObjectName(QStringLiteral("File"));
    OverSave = addItem(file, "OverSave", QStringLiteral("上書き保存(&O)"), QKeySequence(Qt::CTRL | Qt::Key_O),
                       "OverSave_Click", &frmEdit::OverSave_Click);
    Save = addItem(file, "Save", QStringLiteral("名前を付けて保存(&A)"), QKeySequence(Qt::CTRL | Qt::Key_A),
                   "Save_Click", &frmEdit::Save_Click);
    Exit = addItem(file, "Exit", QStringLiteral("終了(&X)"), QKeySequence(), "Exit_Click", &frmEdit::Exit_Click);
    QMenu *edit = MenuBar->addMenu(QStringLiteral("編集(&E)"));
    edit->setObjectName(QStringLiteral("Edit"));
    Copy = addItem(edit, "Copy", QStringLiteral("ｺﾋﾟ-(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C), "Copy_Click",
                   &frmEdit::Copy_Click);
    Copy->setEnabled(false);
    Paste = addItem(edit, "Paste", QStringLiteral("貼り付け(&V)"), QKeySequence(Qt::CTRL | Qt::Key_V), "Paste_Click",
                    &frmEdit::Paste_Click);
    ChgSize = addItem(edit, "ChgSize", QStringLiteral("ｻｲｽﾞ変更(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S),
                      "ChgSize_Click", &frmEdit::ChgSize_Click);
    QMenu *cnv = MenuBar->addMenu(QStringLiteral("変換(&C)"));
    cnv->setObjectName(QStringLiteral("Cnv"));
    CnvBnp = addItem(cnv, "CnvBnp", QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(.BMP)に変換(&B)"), QKeySequence(Qt::CTRL | Qt::Key_B),
                     "CnvBnp_Click", &frmEdit::CnvBnp_Click);
    CnvIco = addItem(cnv, "CnvIco", QStringLiteral("ｱｲｺﾝﾌｧｲﾙ(.ICO)に変換(&I)"), QKeySequence(Qt::CTRL | Qt::Key_I),
                     "CnvIco_Click", &frmEdit::CnvIco_Click);
}

QRect frmEdit::geometryPx() const
{
    const QRect client = Form::geometryPx();
    return QRect(client.topLeft(), client.size() + framePx());
}

void frmEdit::applyGeometry(const QRect &px)
{
    // Takes off the frame that geometryPx adds: a height of 61 pixels less 24 leaves 37 for the
    // client area. The lower bound of 1 × 1 keeps a size smaller than the frame from becoming zero
    // or negative.
    Form::applyGeometry(QRect(px.topLeft(), (px.size() - framePx()).expandedTo(QSize(1, 1))));
}

void frmEdit::closeEvent(QCloseEvent *event)
{
    // The position is stored and the picture window shown while this window still exists;
    // UnloadEdit comes last.
    RunUserEvent("Form_QueryUnload", [this] { Form_QueryUnload(); });
    event->accept();
    // Closed with its close box, the window is unloaded; the next hand-over
    // loads it again.
    app.UnloadEdit();
}

// Sets m_picture and EDPic together: saving reads the first, the icon conversion checks the size
// of the second, so a change to one alone would let them disagree.
void frmEdit::setPicture(const EditedPicture &picture)
{
    m_picture = picture;
    EDPic->SetPicture(picture.image);
    // The box takes the picture's size and its border around it.
    const QSize logical = (QSizeF(picture.image.size()) / EDPic->devicePixelRatioF()).toSize();
    // A 32-pixel picture at pixel ratio 1 gives a box of 36 pixels or 540 twips; at ratio 2 a
    // 64-pixel picture fills the same box.
    EDPic->Move(PictureLeft, 0, Twips::FromPx(logical.width() + 2 * BorderPx),
                Twips::FromPx(logical.height() + 2 * BorderPx));
}

void frmEdit::showFilePanels(const QString &path)
{
    EDStatusBar1->SetPanelText(1, path);
    // A file gone since it was shown has no length: it reads 0.
    EDStatusBar1->SetPanelText(2, ByteCountText(QFileInfo(path).size()));
}

void frmEdit::showSizePanels()
{
    // Measured from the element, not the picture, so a stretched picture reads the size it is
    // shown at.
    const QString size = PixelSizeText(innerPixels(EDImage1->Width()), innerPixels(EDImage1->Height()));
    EDStatusBar1->SetPanelText(3, size);
    EDStatusBar1->SetPanelText(4, size);
}

// At pixel ratio 1 a pasted picture of 640 × 480 makes the element 9660 × 7260 twips, so the
// window becomes 8325 high and widens from 7080 to 9900. A small picture after it lowers the
// height but leaves the width at 9900.
void frmEdit::FitToImage()
{
    SetHeight(EDImage1->Height() + ExtraHeight);
    if (EDImage1->Width() + ExtraWidth > Width())
        SetWidth(EDImage1->Width() + ExtraWidth);
}

void frmEdit::Form_Load()
{
    AppState &S = app.S;
    S.frmEDTop = app.Store.Get(QStringLiteral("frmEDTop"));
    S.frmEDLeft = app.Store.Get(QStringLiteral("frmEDLeft"));
    // A position out of range counts as absent, so that one bad value
    // cannot stop the window from opening.
    if (const std::optional<int> top = NumberText::StoredPlace(S.frmEDTop))
        SetTop(*top);
    // Each coordinate is judged by itself; one that is absent leaves the constructor's value, 4035
    // for the top or 2985 for the left.
    if (const std::optional<int> left = NumberText::StoredPlace(S.frmEDLeft))
        SetLeft(*left);
    // The panels must exist before their texts are set below. Counting up to four adds none when
    // they are already there.
    while (EDStatusBar1->PanelCount() < 4)
        EDStatusBar1->AddPanel();
    const frmFullWindow &F2 = app.FullWindow();
    S.EditFile = F2.Picture1->ToolTipText();
    showFilePanels(S.EditFile);
    // The picture window's size less its frame; the hand-over puts the
    // picture's own size here right after.
    EDStatusBar1->SetPanelText(3, PixelSizeText(F2.Width() / Twips::PerPixel - 10, F2.Height() / Twips::PerPixel - 28));
}

void frmEdit::TakePicture(const QImage &picture, const QString &path)
{
    // Comes first, because the element below takes its size from EDPic, which setPicture resizes.
    setPicture(EditedPictureOfFile(picture, path));
    app.S.EditFile = path;
    EDImage1->Move(PictureLeft, 0, EDPic->Width(), EDPic->Height());
    SetHeight(EDImage1->Height() + ExtraHeight);
    EDImage1->SetToolTipText(path);
    EDImage1->SetPicture(m_picture.image);
    showFilePanels(EDImage1->ToolTipText());
    showSizePanels();
    Copy->setEnabled(copyable(EDImage1->ToolTipText()));
}

void frmEdit::ShowOnTop()
{
    show();
    SetTopmost(true);
}

void frmEdit::storePosition()
{
    // The prefix matches the keys frmEDTop and frmEDLeft that Form_Load reads back.
    StoreWindowPosition(app, *this, QLatin1StringView("frmED"));
}

// Only hides the window. After the close box closeEvent unloads it as well; after Exit it stays
// loaded, so its next use does not run Form_Load again.
void frmEdit::closeToPictureWindow()
{
    storePosition();
    hide();
    EnableMainButtons(app, true);
    app.FullWindow().show();
}

void frmEdit::Exit_Click()
{
    closeToPictureWindow();
}

void frmEdit::Form_QueryUnload()
{
    closeToPictureWindow();
}

// A release of button 1 on the picture ends editing like Exit, with a sound, and also leaves the
// window loaded. Other buttons do nothing.
void frmEdit::EDImage1_MouseUp(const MouseArgs &args)
{
    if (args.button != 1)
        return;
    PlayEffect(app, Effect::WindowOpenClose);
    storePosition();
    EnableMainButtons(app, true);
    hide();
    app.FullWindow().show();
}

void frmEdit::clipboardFailure(int code, const QString &label, const QString &text)
{
    PlayEffect(app, Effect::Warning);
    // A format refusal is an ordinary outcome, and the window stays in use; any other code goes to
    // the fatal report, with the label telling which command failed.
    if (code == ErrCode::ClipboardFormat) {
        MsgBox(app, text, Msg::OKOnly, Msg::NoIcon, ErrorTitle(code));
        return;
    }
    FatalReport(app, label, code);
}

void frmEdit::copyPicture()
{
    IClipboard &clipboard = clipboardOf(app);
    // The clear comes before the check below, so a copy refused for want of a picture leaves the
    // clipboard empty.
    clipboard.Clear();
    // The picture at its own size, whatever size it is shown at.
    if (EDImage1->Picture().isNull())
        throw KivoError(ErrCode::ClipboardFormat);
    clipboard.SetImage(EDImage1->Picture());
}

void frmEdit::Copy_Click()
{
    const QString label = QStringLiteral("F7.Copy.Click");
    const QString refusal = QStringLiteral("このﾌｧｲﾙ形式はｺﾋﾟｰできません");
    try {
        copyPicture();
    } catch (const KivoError &e) {
        clipboardFailure(e.code(), label, refusal);
    } catch (const std::exception &) {
        clipboardFailure(ErrCode::Unknown, label, refusal);
    }
}

void frmEdit::pastePicture()
{
    // Fetched and checked before anything is changed, so a paste without a picture leaves the old
    // one in place.
    const QImage pasted = clipboardOf(app).Image();
    if (pasted.isNull())
        throw KivoError(ErrCode::ClipboardFormat);
    // Only the picture and its sizes change: EditFile, the tooltip and the first two panels still
    // belong to the file, so a later over-save starts from that path with the pasted picture.
    setPicture(BitmapPicture(pasted));
    EDImage1->Move(PictureLeft, 0, EDPic->Width(), EDPic->Height());
    EDImage1->SetPicture(pasted);
    FitToImage();
    const QString size = PixelSizeText(innerPixels(EDImage1->Width()), innerPixels(EDImage1->Height()));
    EDStatusBar1->SetPanelText(3, size);
    EDStatusBar1->SetPanelText(4, size);
}

void frmEdit::Paste_Click()
{
    const QString label = QStringLiteral("F7.Paste.Click");
    const QString refusal = QStringLiteral("このﾌｧｲﾙ形式は貼り付けできません");
    try {
        pastePicture();
    } catch (const KivoError &e) {
        clipboardFailure(e.code(), label, refusal);
    } catch (const std::exception &) {
        clipboardFailure(ErrCode::Unknown, label, refusal);
    }
}

void frmEdit::ChgSize_Click()
{
    frmSize &dialog = app.SizeDialog();
    dialog.show();
    // The edit window is itself kept on top, so the dialog must be too or it could open behind it.
    // The call to show does not wait, so this command ends while the dialog is open.
    dialog.SetTopmost(true);
}
