// SPDX-License-Identifier: MIT
#include "windows/frmOption.h"

#include "controls/CheckBox.h"
#include "controls/DropTarget.h"
#include "controls/GraphicButton.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/Slider.h"
#include "controls/TextBox.h"
#include "core/KivoError.h"
#include "core/NumberText.h"
#include "core/StoredSettings.h"
#include "files/FileListBox.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "modules/WindowPositions.h"
#include "resources/Artwork.h"
#include "system/MessageBox.h"
#include "windows/App.h"
#include "windows/frmMain.h"
#include "windows/frmSelectFile.h"

#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>

using NumberText::Str;

namespace {
// Type, caption, tooltip and pattern of each type box, in the pattern's order.
struct TypeBox
{
    // Becomes the box's object name; the caption and the tip are read as UTF-8 when the box is
    // made.
    const char *name;
    const char *caption;
    const char *tip;
    // Ends in a semicolon so that patterns can be joined by plain appending; FilePatternOf removes
    // the last one. It is read as Latin-1, unlike the other texts.
    const char *pattern;
};
// The row number is the link to everything else about a type: TypeBoxes(), the targets and places
// in createTypePage, and kTypeSwitchSettings all use the same index. Moving a row here alone would
// tie a box to another type's pattern and stored switch.
const TypeBox kTypes[] = {
    {"CheBMP", "BMP", "ビットマップ形式", "*.BMP;"}, {"CheDIB", "DIB", "BMPと同じです", "*.DIB;"},
    {"CheICO", "ICO", "アイコン形式", "*.ICO;"},     {"CheCUR", "CUR", "カーソル形式(アイコンと同じ)", "*.CUR;"},
    {"CheWMF", "WMF", "メタファイル形式", "*.WMF;"}, {"CheEMF", "EMF", "WMFと同じ", "*.EMF;"},
    {"CheGIF", "GIF", "GIF形式", "*.GIF;"},          {"CheJPEG", "JPEG", "JPGと同じ", "*.JPEG;"},
    {"CheJPG", "JPG", "JPG形式", "*.JPG;"},          {"CheJIF", "JIF", "JPGと同じ", "*.JIF;"},
    {"CheWAV", "WAV", "WAVファイル", "*.WAV;"},
};

// Caption, tooltip and colour of each editor's label.
struct EditorLabel
{
    const char *caption;
    const char *tip;
    std::uint32_t back;
};
// Row i labels TextEdit1[i], whose text goes to kEditorSettings[i], so the three must keep the
// same order.
const EditorLabel kEditorLabels[frmOption::EditorCount] = {
    {"ビットマップ", "BMPとDIB", 0x00FFFFC0},     {"アイコン", "ICOとCUR", 0x00FFFFC0},
    {"メタファイル", "WMFとEMF", 0x00FFFFC0},     {"GIFイメージ", "GIF", 0x00FFFFC0},
    {"JPEGイメージ", "JPGとJIF", 0x00FFFFC0},     {"ＷＡＶファイル", "WAVファイル", 0x00C0FFFF},
    {"ファイル無し", "ｺﾏﾝﾄﾞﾗｲﾝ無し", 0x00C0FFC0},
};

// The uninstall page's text, each line ended by CR LF.
const char *const kUninstallLines[] = {
    "<KIVOのアンンストールについて>",
    "アンストールのときに、ＫＩＶＯで使用したレジストリィをクリアするに",
    "は、必ず、「ＫＩＶＯ設定初期化」ボタンを押してください。",
    "次に「KIVO終了」ボタンを押してＫＩＶＯを終了してください。",
    "後は、インストールしたとき解凍されたファイルを削除すればインス",
    "トール前のきれいな状態に戻ります。",
};

// Controls are placed in twips from the tab control's corner, as the tab
// pages were designed; a page begins below the row of tabs.
constexpr int kPageLeft = 45;
constexpr int kPageTop = 420;
// Turns a place measured from the tab control's corner into one measured from the page's corner,
// then into pixels. A box designed at 360, 720 lands at 315, 300 twips on its page.
QRect onPage(int left, int top, int width, int height)
{
    return Twips::ToPxRect(left - kPageLeft, top - kPageTop, width, height);
}

// Returns the pointer it was given, so that a control can be created, named and assigned in one
// expression. The names are more than labels: isPickerFileList recognises its source by them.
template <class C> C *named(C *control, const char *name)
{
    control->setObjectName(QString::fromUtf8(name));
    return control;
}

CheckBox *makeCheckBox(QWidget *page, const char *name, const char *caption, int top, const char *tip)
{
    auto *box = named(new CheckBox(QString::fromUtf8(caption), page), name);
    box->setGeometry(onPage(360, top, 4455, 375));
    box->SetToolTipText(QString::fromUtf8(tip));
    return box;
}

QFont bigButtonFont()
{
    QFont font = UiFont(12, true);
    font.setUnderline(true);
    return font;
}

QString uninstallText()
{
    QString text;
    for (const char *line : kUninstallLines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}

// The picker's file list, told by its name and window: the one source an
// editor box takes a program from.
bool isPickerFileList(const QObject *source)
{
    // The cast gives null for a null source and for any other kind of object, so both are refused.
    // The main window has a File1 too, which is why the list's window is checked as well as its
    // name.
    const auto *list = dynamic_cast<const FileListBox *>(source);
    return list && list->objectName() == QLatin1String("File1") &&
           list->window()->objectName() == QLatin1String("frmSelectFile");
}
} // namespace

frmOption::frmOption(App &app)
    : Form(app, QStringLiteral("ｵﾌﾟｼｮﾝ"),
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmOption"));
    Move(105, 2130, 5790, 5190);
    // The tab control must exist before the pages are created, as addPage hangs each page on it.
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    SSTab1->setGeometry(Twips::ToPxRect(0, 0, 5775, 5145));
    // Named for assistive tools by what it holds; each tab by its caption.
    SSTab1->setAccessibleName(Caption());
    // All five tabs in one row, as the narrow window has room for them.
    SSTab1->tabBar()->setFont(UiFont(8.25));
    createGeneralPage();
    createEditorPage();
    createTypePage();
    createPicturePage();
    createUninstallPage();
    SSTab1->setCurrentIndex(0);
    // Wiring comes after all five pages because it dereferences their controls. It also means that
    // ticking the type boxes in createTypePage runs no click handler and plays no effect.
    wireHandlers();
    InstallEventRunner();
    Form_Load();
}

QWidget *frmOption::addPage(const QString &caption)
{
    // Made without a parent: addTab hands the page over to the tab widget. The tabs stand in the
    // order of these calls, so the constructor's sequence decides the order on screen.
    auto *page = new QWidget;
    SSTab1->addTab(page, caption);
    return page;
}

void frmOption::createGeneralPage()
{
    QWidget *page = addPage(QStringLiteral("環境設定"));
    Check1FileName = makeCheckBox(page, "Check1FileName", "１度エディタを起動したら、ファイル名をクリアする", 720,
                                  "ファイル名はクリアする。");
    CheSound = makeCheckBox(page, "CheSound", "効果音は嫌いだ", 1200, "ﾁｪｯｸすると効果音がOffになり、速くなります。");
    CheDBExec = makeCheckBox(page, "CheDBExec", "二重起動しない", 1680, "チェックすると複数Kivoを起動しません");
    CheFileSize = makeCheckBox(page, "CheFileSize", "ﾌｧｲﾙｻｲｽﾞを表示する", 2160, "");
    CheMainTop = makeCheckBox(page, "CheMainTop", "ｳｨﾝﾄﾞｳに隠れないようにする", 2640, "ｳｨﾝﾄﾞｳを最前面に");

    LabWait = named(new Label(page), "LabWait");
    LabWait->SetCaption(QStringLiteral("コマ送り時間調整（秒）："));
    LabWait->setGeometry(onPage(360, 3360, 2000, 255));
    // Gets no caption here; SldWait_Click writes the seconds into it.
    LabWaitSec = named(new Label(page), "LabWaitSec");
    LabWaitSec->setGeometry(onPage(2400, 3360, 615, 255));
    LabWaitSec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabWaitSec->SetBorder(true);
    LabWaitSec->SetBackColor(0x00FFFFC0);
    LabWaitSec->SetToolTipText(QStringLiteral("Wait秒数"));
    // The range is not set here but in Form_Load, which the constructor runs last.
    SldWait = named(new Slider(page), "SldWait");
    SldWait->setGeometry(onPage(240, 3720, 4935, 615));
    SldWait->SetToolTipText(QStringLiteral("0.1～2.0秒まで"));

    ComExit = named(new GraphicButton(page), "ComExit");
    ComExit->SetCaption(QStringLiteral("EXIT"));
    ComExit->setGeometry(onPage(4560, 4440, 975, 495));
    ComExit->SetToolTipText(QStringLiteral("ｵﾌﾟｼｮﾝ終了"));
}

void frmOption::createEditorPage()
{
    QWidget *page = addPage(QStringLiteral("ｴﾃﾞｨｯﾀ設定"));
    Label1 = named(new Label(page), "Label1");
    Label1->SetCaption(QStringLiteral("ファイル種別     ／                  イメージ編集エディタ"));
    Label1->setGeometry(onPage(120, 780, 5175, 255));
    for (int i = 0; i < EditorCount; ++i) {
        // Rows follow each other every 450 twips. The seventh, i = 6, starts at 1140 + 2700 = 3840
        // and ends at 4230, which leaves room for ComFIle at 4590.
        const int top = 1140 + i * 450;
        auto *label = named(new Label(page), "LabEdit");
        label->setProperty("Index", i);
        label->setGeometry(onPage(120, top, 1215, 390));
        label->SetBorder(true);
        label->SetCaption(QString::fromUtf8(kEditorLabels[i].caption));
        label->SetToolTipText(QString::fromUtf8(kEditorLabels[i].tip));
        label->SetBackColor(kEditorLabels[i].back);
        LabEdit[i] = label;
        auto *box = named(new TextBox(page), "TextEdit1");
        box->setProperty("Index", i);
        box->setGeometry(onPage(1560, top, 3735, 390));
        TextEdit1[i] = box;
    }
    ComFIle = named(new GraphicButton(page), "ComFIle");
    ComFIle->setGeometry(onPage(4620, 4590, 675, 435));
    ComFIle->SetToolTipText(QStringLiteral("ファイル参照"));
    // The pictures are made for the button's size and the screen's pixel ratio, so the geometry
    // has to be set before this point.
    const qreal dpr = ComFIle->devicePixelRatioF();
    ComFIle->SetPictures(Artwork::Button(Artwork::Picture::ComFile, false, ComFIle->size(), dpr),
                         Artwork::Button(Artwork::Picture::ComFile, true, ComFIle->size(), dpr),
                         Artwork::DisabledButton(Artwork::Picture::ComFile, ComFIle->size(), dpr));
}

void frmOption::createTypePage()
{
    QWidget *page = addPage(QStringLiteral("表示ﾌｧｲﾙ"));
    Frame1 = named(new QGroupBox(QStringLiteral("Windowsで使われる画像ファイル"), page), "Frame1");
    Frame1->setGeometry(onPage(240, 720, 5295, 1335));
    Frame2 = named(new QGroupBox(QStringLiteral("インターネットで使われる画像ファイル"), page), "Frame2");
    Frame2->setGeometry(onPage(240, 2160, 5295, 915));
    Frame3 = named(new QGroupBox(QStringLiteral("サウンドファイル"), page), "Frame3");
    Frame3->setGeometry(onPage(240, 3180, 5295, 915));

    // Each frame holds its types in rows of up to four boxes, in the order
    // Windows pictures, Internet pictures (GIF, JPG, JPEG, JIF), sounds.
    std::array<CheckBox **, 11> targets = {&CheBMP, &CheDIB,  &CheICO, &CheCUR, &CheWMF, &CheEMF,
                                           &CheGIF, &CheJPEG, &CheJPG, &CheJIF, &CheWAV};
    // Where a type's box goes: the frame that holds it and its position there, counted from 0
    // along the rows.
    struct Place
    {
        QGroupBox *frame;
        int slot;
    };
    // Indexed like kTypes, so the order on screen can differ from the order of the pattern. JPEG
    // comes before JPG in the pattern, but their slots 2 and 1 show JPG first.
    const Place places[11] = {{Frame1, 0}, {Frame1, 1}, {Frame1, 2}, {Frame1, 3}, {Frame1, 4}, {Frame1, 5},
                              {Frame2, 0}, {Frame2, 2}, {Frame2, 1}, {Frame2, 3}, {Frame3, 0}};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        auto *box = named(new CheckBox(QString::fromUtf8(kTypes[i].caption), places[i].frame), kTypes[i].name);
        const int slot = places[i].slot;
        // Four boxes fill a row, then the next row starts 420 twips lower. CheEMF in slot 5 gets
        // column 1 and row 1, which is 1500, 780 twips inside its frame.
        box->setGeometry(Twips::ToPxRect(240 + (slot % 4) * 1260, 360 + (slot / 4) * 420, 1200, 375));
        box->SetToolTipText(QString::fromUtf8(kTypes[i].tip));
        // Every type is listed until the settings say otherwise.
        box->setChecked(true);
        *targets[i] = box;
    }
}

void frmOption::createPicturePage()
{
    QWidget *page = addPage(QStringLiteral("ﾋﾟｸﾁｬｰｳｨﾝﾄﾞｳ"));
    Text2 = named(new TextBox(page), "Text2");
    Text2->setGeometry(onPage(120, 720, 5295, 270));
    Text2->SetText(QStringLiteral("このバージョンでは未実装です"));
    Text2->setReadOnly(true);
}

void frmOption::createUninstallPage()
{
    QWidget *page = addPage(QStringLiteral("ｱﾝｲﾝｽﾄｰﾙ"));
    Text1 = named(new QPlainTextEdit(page), "Text1");
    Text1->setGeometry(onPage(240, 600, 5175, 1215));
    Text1->setPlainText(uninstallText());
    Text1->setReadOnly(true);

    ComDelReg = named(new GraphicButton(page), "ComDelReg");
    ComDelReg->setGeometry(onPage(1320, 2160, 2775, 1455));
    ComDelReg->SetCaption(QStringLiteral("KIVO設定初期化"));
    ComDelReg->setFont(bigButtonFont());
    ComDelReg->SetToolTipText(QStringLiteral("KIVOで使用したレジストリィ初期化します"));
    const QSize glyph(48, 48);
    ComDelReg->setIcon(Artwork::Glyph(Artwork::Picture::ComDelReg, glyph, ComDelReg->devicePixelRatioF()));
    ComDelReg->setIconSize(glyph);

    ComBye = named(new GraphicButton(page), "ComBye");
    ComBye->setGeometry(onPage(1320, 3960, 2775, 975));
    ComBye->SetCaption(QStringLiteral("KIVO終了"));
    ComBye->setFont(bigButtonFont());
    ComBye->SetToolTipText(QStringLiteral("レジストリィを更新せずに終了"));
}

void frmOption::wireHandlers()
{
    Check1FileName->onClick = [this] { Check1FileName_Click(); };
    CheSound->onClick = [this] { CheSound_Click(); };
    CheDBExec->onClick = [this] { CheDBExec_Click(); };
    CheFileSize->onClick = [this] { CheFileSize_Click(); };
    CheMainTop->onClick = [this] { CheMainTop_Click(); };
    // The type boxes share one handler, as a click needs no action of its own; the boxes are read
    // together when the window is left with EXIT.
    for (CheckBox *box : TypeBoxes())
        box->onClick = [this] { CheType_Click(); };
    SldWait->onClick = [this] { SldWait_Click(); };
    for (int i = 0; i < EditorCount; ++i) {
        TextEdit1[i]->onChange = [this, i] { TextEdit1_Change(i); };
        // The source test decides what the box accepts as a drop, and the handler repeats it
        // before it casts the source. The index is captured by value, because the loop variable is
        // gone when a drop arrives.
        new DropTarget(TextEdit1[i], &isPickerFileList, [this, i](QObject *source) {
            RunEvent(app, "TextEdit1_DragDrop", [this, i, source] { TextEdit1_DragDrop(i, source); });
        });
    }
    ComFIle->onClick = [this] { ComFIle_Click(); };
    ComDelReg->onClick = [this] { ComDelReg_Click(); };
    ComBye->onClick = [this] { ComBye_Click(); };
    ComExit->onClick = [this] { ComExit_Click(); };
}

// The order is a contract with callers that pair the boxes by index: the main window's start-up
// and storeTypeSwitches with kTypeSwitchSettings, and FilePatternRule with kTypes.
std::array<CheckBox *, 11> frmOption::TypeBoxes() const
{
    return {CheBMP, CheDIB, CheICO, CheCUR, CheWMF, CheEMF, CheGIF, CheJPEG, CheJPG, CheJIF, CheWAV};
}

// Reads the boxes as they stand now, not the stored switches. The start-up therefore has to set
// the boxes before it asks for the pattern.
QString frmOption::FilePatternRule() const
{
    const std::array<CheckBox *, 11> boxes = TypeBoxes();
    std::array<bool, 11> listed{};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        listed[i] = boxes[i]->Value() == 1;
    return FilePatternOf(listed);
}

// Joins the patterns of the listed types in table order. With BMP and GIF listed the text grows to
// "*.BMP;*.GIF;" and is returned as "*.BMP;*.GIF". With no type listed the result is an empty
// string.
QString frmOption::FilePatternOf(const std::array<bool, 11> &listed)
{
    QString pattern;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (listed[i])
            pattern += QString::fromLatin1(kTypes[i].pattern);
    }
    // The test keeps the empty pattern out of the chop and drops just the separator after the last
    // type.
    if (pattern.endsWith(QLatin1Char(';')))
        pattern.chop(1);
    return pattern;
}

int frmOption::StoredTypeBoxValue(const QString &stored)
{
    // Both an absent switch and one that cannot be read as a whole number give 1, so the type
    // stays listed. This differs from frmMain::storedInt, where such values count as 0. A readable
    // number is passed on unchanged.
    return stored.isEmpty() ? 1 : NumberText::StoredInt(stored).value_or(1);
}

QString frmOption::WaitText(int position)
{
    // Dividing by 10.0 keeps the tenths, which a division of whole numbers would lose. Position 5
    // gives "0.5秒" and position 20 gives "2.0秒", with one decimal even for full seconds.
    return QString::number(position / 10.0, 'f', 1) + QStringLiteral("秒");
}

void frmOption::ShowOnTop()
{
    SetTopmost(true);
    show();
    raise();
}

void frmOption::Form_Load()
{
    // One step of the slider is a tenth of a second, up to two seconds.
    SldWait->setMinimum(0);
    SldWait->setMaximum(20);
    SldWait->setTickInterval(1);
}

void frmOption::Check1FileName_Click()
{
    // A click gives just the sound. The box's value reaches the shared state and the store in
    // ComExit_Click.
    PlayEffect(app, Effect::TakenIn);
}

void frmOption::CheType_Click()
{
    // The file list does not change while types are being ticked; ComExit_Click builds the pattern
    // once from the final choice.
    PlayEffect(app, Effect::TakenIn);
}

void frmOption::CheSound_Click()
{
    // Silent when the effects were off until now.
    PlayEffect(app, Effect::TakenIn);
    // The box is worded as a refusal, so ticked means silent. The stored 1 has the same sense at
    // the next start, where any non-zero number turns the effects off. It is saved at once and
    // does not wait for EXIT.
    app.S.SoundOff = CheSound->Value() == 1;
    app.Store.Save(SettingKey::Sound, Str(CheSound->Value()));
}

void frmOption::CheDBExec_Click()
{
    PlayEffect(app, Effect::TakenIn);
    // The exact text matters: refuseSecondInstance compares the stored value with " 1", so it has
    // to keep the form Str gives it. The choice takes effect at the next start.
    app.S.DExec = Str(CheDBExec->Value());
    app.Store.Save(SettingKey::DExec, app.S.DExec);
}

void frmOption::CheFileSize_Click()
{
    PlayEffect(app, Effect::TakenIn);
    app.S.FileSizeFlg = CheFileSize->Value() == 1;
    app.Store.Save(SettingKey::FileSizeFlg, Str(CheFileSize->Value()));
    // Sizes shown go at once, in hidden slots too; new ones come with the
    // next page load.
    if (!app.S.FileSizeFlg) {
        for (TextBox *name : app.Main().ImageName)
            name->SetToolTipText(QString());
    }
}

void frmOption::CheMainTop_Click()
{
    PlayEffect(app, Effect::TakenIn);
    // Applied to the main window at once as well as stored. At the next start loadTopmost takes
    // any stored text other than " 0" as on, so the off state depends on the form Str writes.
    app.S.MainTop = CheMainTop->Value() == 1;
    app.Store.Save(SettingKey::MainTop, Str(CheMainTop->Value()));
    app.Main().SetTopmost(app.S.MainTop);
}

void frmOption::SldWait_Click()
{
    // The caption and the wait come from the same position, so they cannot disagree: position 15
    // shows "1.5秒" and sets a wait of 1.5 seconds.
    LabWaitSec->SetCaption(WaitText(SldWait->Value()));
    // The stepping reads the new wait at once; EXIT stores it.
    app.S.Wait = Str(SldWait->Value() / 10.0);
}

void frmOption::TextEdit1_Change(int Index)
{
    PlayEffect(app, Effect::TakenIn);
    // Guards both the array of boxes and the settings table. The casts to an unsigned type below
    // would turn a negative index into a huge one.
    if (Index < 0 || Index >= EditorCount)
        return;
    // The table row names the state field through a member pointer. Only the shared state changes
    // here; the editors are written to the store by the main window's storeSettings, not by this
    // window's EXIT.
    app.S.*kEditorSettings[std::size_t(Index)].field = TextEdit1[std::size_t(Index)]->Text();
}

void frmOption::TextEdit1_DragDrop(int Index, QObject *Source)
{
    // Only the picker's file list offers a folder and a file name; anything
    // else leaves the box as it is.
    if (Index < 0 || Index >= EditorCount || !isPickerFileList(Source))
        return;
    // The plain cast is sound because isPickerFileList has just confirmed the type with a dynamic
    // one.
    const auto *list = static_cast<const FileListBox *>(Source);
    TextBox *box = TextEdit1[std::size_t(Index)];
    box->SetText(list->Path() + QDir::separator() + list->FileName());
    // Written here directly, so that the state holds the dropped program whether or not SetText
    // raises the change handler.
    app.S.*kEditorSettings[std::size_t(Index)].field = box->Text();
}

void frmOption::ComFIle_Click()
{
    PlayEffect(app, Effect::Step);
    frmSelectFile &picker = app.SelectFile();
    // The stored place is applied before the window is shown, so the picker does not appear
    // elsewhere first and then jump.
    LoadWindowPosition(app, picker, SettingKey::SelectFileWindow, app.S.frmSelectFileTop, app.S.frmSelectFileLeft);
    picker.show();
    picker.raise();
}

// Erasing leaves the boxes and the shared state alone. This window's EXIT also writes its values
// back, and a click on one of the boxes that save at once, such as CheSound, stores that key
// again.
void frmOption::ComDelReg_Click()
{
    // The program keeps its state; the main window's exit stores it all
    // again unless the program ends with ComBye.
    bool erased = false;
    try {
        erased = app.Store.EraseAll();
    } catch (const KivoError &) {
        erased = false;
    }
    if (erased) {
        PlayEffect(app, Effect::Deleted);
        MsgBox(app, QStringLiteral("Kivoの設定を初期化しました。"), Msg::OKOnly, Msg::NoIcon);
    } else {
        PlayEffect(app, Effect::Warning);
        MsgBox(app, QStringLiteral("すでにKivoの設定は消去されています。"), Msg::OKOnly, Msg::NoIcon);
    }
}

void frmOption::ComBye_Click()
{
    PlayEffect(app, Effect::Step);
    MsgBox(app, QStringLiteral("レジストリィを更新せずに終了します．．．"), Msg::OKOnly, Msg::NoIcon);
    // Ends the program without calling storeSettings first, unlike the main window's
    // ComExit_Click. That is what lets an erased store stay empty after ComDelReg.
    EndProgram(app);
}

void frmOption::ComExit_Click()
{
    AppState &S = app.S;
    // Hides this window and the picker too. The boxes keep their values while hidden, so they can
    // still be read below.
    storePositions();
    S.FileNameCls = Str(Check1FileName->Value());
    app.Store.Save(kFileNameClsSetting.key, S.FileNameCls);
    app.Store.Save(SettingKey::Wait, S.Wait);
    storeTypeSwitches();
    // The file list follows the new types, read once, pattern changed or
    // not; the thumbnails follow at the next page load.
    frmMain &F1 = app.Main();
    // Taken from the boxes and kept in the shared state before the file list gets it, so both hold
    // the same pattern.
    S.FilePattern = FilePatternRule();
    PlayEffect(app, Effect::Options);
    F1.File1->SetPatternAndRefresh(S.FilePattern);
    // Closes the picture window if it is open.
    F1.PutFullWindow->SetValue(0);
}

void frmOption::storePositions()
{
    frmSelectFile &picker = app.SelectFile();
    // The picker serves this window's editor boxes, so it closes along with it. Its place is
    // stored below even if it was never opened, in which case that is its design place.
    picker.hide();
    StoreWindowPosition(app, *this, SettingKey::OptionWindow);
    hide();
    StoreWindowPosition(app, picker, SettingKey::SelectFileWindow);
}

void frmOption::storeTypeSwitches()
{
    const std::array<CheckBox *, 11> boxes = TypeBoxes();
    for (std::size_t i = 0; i < kTypeSwitchSettings.size(); ++i) {
        QString &value = app.S.*kTypeSwitchSettings[i].field;
        // An unticked box is stored as a zero, not as an empty text, because StoredTypeBoxValue
        // reads empty as never switched and would list the type again. State and store receive the
        // same text.
        value = Str(boxes[i]->Value());
        app.Store.Save(kTypeSwitchSettings[i].key, value);
    }
}
