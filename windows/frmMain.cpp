// SPDX-License-Identifier: MIT
#include "windows/frmMain.h"

#include "controls/ExImage.h"
#include "controls/GraphicCheckBox.h"
#include "controls/ImageBox.h"
#include "controls/Label.h"
#include "controls/ProgramDrag.h"
#include "controls/ProgressBar.h"
#include "controls/TextBox.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/FileListBox.h"
#include "modules/Events.h"
#include "resources/Artwork.h"
#include "windows/App.h"

#include <QCloseEvent>
#include <QShortcut>

namespace {

// Placement of slot i at design time: column i \ 6, row i mod 6.
constexpr int kColumnLeft[] = {2040, 3240, 4400, 5600};
// Each row is 960 high: the thumbnail takes 705 from its top, and the name box starts 720 below
// that top and is 240 high, so it ends just where the next row begins. Change both tables
// together.
constexpr int kThumbTop[] = {0, 960, 1920, 2880, 3840, 4800};
constexpr int kNameTop[] = {720, 1680, 2640, 3600, 4560, 5520};

// The program's own pictures by number and kind; only bitmaps exist.
QImage resourcePicture(int number, int kind)
{
    // Any kind but 0 gives a null QImage without looking the number up.
    return kind == 0 ? Artwork::ResourceBitmap(number) : QImage();
}

// Builds push buttons and check boxes alike, so Button must offer Move, SetToolTipText and
// SetPictures taking three pictures. Move has to come before the pictures, because they are drawn
// for the button's size at that moment.
template <class Button>
Button *makeButton(QWidget *parent, const char *name, int left, int top, int width, int height, const QString &tip,
                   Artwork::Picture picture)
{
    auto *button = new Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->Move(left, top, width, height);
    button->SetToolTipText(tip);
    // The pictures are rendered for this pixel ratio, read once here, so that they stay sharp on a
    // scaled screen.
    const qreal dpr = button->devicePixelRatioF();
    button->SetPictures(Artwork::Button(picture, false, button->size(), dpr),
                        Artwork::Button(picture, true, button->size(), dpr),
                        Artwork::DisabledButton(picture, button->size(), dpr));
    return button;
}

// Makes a bordered label with its tooltip but no caption; callers set text, font and alignment
// afterwards where they need them.
Label *makeLabel(QWidget *parent, const char *name, int left, int top, int width, int height, std::uint32_t back,
                 const QString &tip)
{
    auto *label = new Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->Move(left, top, width, height);
    label->SetBorder(true);
    label->SetBackColor(back);
    label->SetToolTipText(tip);
    return label;
}

} // namespace

// The window flags leave out the maximize button, in keeping with a layout of fixed positions. The
// three create steps must all run before wireHandlers, which dereferences the controls they store
// in the members. Their order also sets Qt's default focus order: lists, then slots, then the
// command band.
frmMain::frmMain(App &app)
    : Form(app, QStringLiteral("KIVO"),
           Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
               Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMain"));
    SetBackColor(0x00C0C0C0);
    Move(15, 330, 6810, 7065);
    setWindowIcon(Artwork::ProgramIcon());
    createLists();
    createSlots();
    createCommandBand();
    wireHandlers();
    InstallEventRunner();
}

// The control members are plain pointers and are not deleted here; what has this window as its Qt
// parent is deleted along with it.
frmMain::~frmMain() = default;

// Dir1 has to exist before File1, which is built from its listing. The onChange hooks are still
// unset here, so no handler of this window runs while the lists are being filled.
void frmMain::createLists()
{
    Drive1 = new DriveListBox(this, app.P.drives);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->Move(60, 0, 1935, 300);
    Dir1 = new DirListBox(this, app.P.drives);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->Move(60, 360, 1935, 2610);
    // Both lists start in the current folder, from one read of it.
    File1 = new FileListBox(this, Dir1->Listing());
    File1->setObjectName(QStringLiteral("File1"));
    File1->Move(60, 3000, 1935, 2430);
    File1->SetBackColor(ColourNumber::Filled);
}

// Builds all 24 slots whatever the 12/24 switch will say, so every entry of ExImage1 and ImageName
// is non-null from here on. Slots run down each column first: slot 13 has column 13 / 6 = 2 and
// row 13 % 6 = 1, which puts its thumbnail at 4400, 960 and its name box at 4400, 1680.
void frmMain::createSlots()
{
    QFont nameFont = UiFont(8.25);
    for (int i = 0; i < SlotCount; ++i) {
        auto *thumb = new ExImage(app.P.pictures, app.P.sound, &resourcePicture, this);
        thumb->setObjectName(QStringLiteral("ExImage1"));
        // Index counts from 0 like the arrays, while the name given to screen readers counts from
        // 1: slot 0 is read as number 1.
        thumb->setProperty("Index", i);
        thumb->SetAccessibleKind(QStringLiteral("サムネイル %1").arg(i + 1));
        thumb->Move(kColumnLeft[i / 6], kThumbTop[i % 6], 1095, 705);
        ExImage1[i] = thumb;

        auto *name = new TextBox(this);
        name->setObjectName(QStringLiteral("ImageName"));
        name->setProperty("Index", i);
        // Its tooltip is the file size, read as its description.
        name->SetAccessibleKind(QStringLiteral("ファイル名 %1").arg(i + 1), AccessibleNaming::KindOnly);
        name->Move(kColumnLeft[i / 6], kNameTop[i % 6], 1100, 240);
        name->SetBackColor(ColourNumber::Filled);
        name->setFont(nameFont);
        ImageName[i] = name;
    }
}

// Places the band by fixed coordinates below the slots, whose last name box ends at 5520 + 240 =
// 5760. Buttons and check boxes that depend on a later state start disabled here and are enabled
// by other code.
void frmMain::createCommandBand()
{
    using P = Artwork::Picture;
    lblFileMax = makeLabel(this, "lblFileMax", 60, 5480, 1110, 255, 0x00FFFFC0, QStringLiteral("総ﾌｧｲﾙ数"));
    lblFileLength =
        makeLabel(this, "lblFileLength", 1200, 5480, 780, 255, 0x00FFFFC0, QStringLiteral("ｽﾀｰﾄ～ﾗｽﾄ通し番号"));
    // The counters grow with the source; up to 9999 entries they condense
    // to stay whole in their boxes.
    lblFileMax->SetFitWidth(lblFileMax->Width());
    lblFileLength->SetFitWidth(lblFileLength->Width());
    // A thin strip from 5770 to 5830 that separates the slots above from the first row of buttons
    // at 5880.
    Label2 = makeLabel(this, "Label2", 60, 5770, 6660, 60, 0x00000000, QString());

    ComHelp = makeButton<GraphicButton>(this, "ComHelp", 60, 5880, 375, 420, QStringLiteral("L-ﾍﾙﾌﾟ /R-ﾊﾞｰｼﾞｮﾝ情報"),
                                        P::ComHelp);
    ComPrint =
        makeButton<GraphicButton>(this, "ComPrint", 480, 5880, 375, 420, QStringLiteral("ﾌｫｰﾑ印刷"), P::ComPrint);
    ComDelete = makeButton<GraphicButton>(this, "ComDelete", 880, 5880, 420, 420,
                                          QStringLiteral("ごみ箱への移動／+Shift ｷｰで削除"), P::ComDelete);
    ComDelete->setEnabled(false);
    CheDir = makeButton<GraphicCheckBox>(this, "CheDir", 1360, 5880, 420, 420, QStringLiteral("ｸｲｯｸｱｸｾｽ"), P::CheDir);
    ComShell = makeButton<GraphicButton>(this, "ComShell", 1840, 5880, 420, 420, QString(), P::ComShell);
    // The button has no tooltip at this point, so its purpose is given to screen readers
    // separately.
    ComShell->SetAccessibleKind(QStringLiteral("エディタ起動"));
    ComReDo = makeButton<GraphicButton>(this, "ComReDo", 2320, 5880, 420, 420, QStringLiteral("更新"), P::ComReDo);
    ComLeftB =
        makeButton<GraphicButton>(this, "ComLeftB", 2800, 5880, 460, 315, QStringLiteral("前のﾍﾟｰｼﾞ"), P::ComLeftB);

    LabPage = makeLabel(this, "LabPage", 3360, 5880, 450, 285, 0x0000FFFF, QStringLiteral("ﾍﾟｰｼﾞ"));
    LabPage->SetForeColor(0x00FF0000);
    LabPage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabPage->setFont(UiFont(11.25, true));
    // The label may widen with its number, but only to the limit set once ComRightB exists: 3880 -
    // 3360 = 520, which is 70 more than its starting width.
    LabPage->SetAutoSize(true);
    LabPage->SetCaption(QStringLiteral("1"));

    ComRightB =
        makeButton<GraphicButton>(this, "ComRightB", 3880, 5880, 460, 315, QStringLiteral("次のﾍﾟｰｼﾞ"), P::ComRightB);
    // The page number grows to the right up to the next-page button.
    LabPage->SetFitWidth(ComRightB->Left() - LabPage->Left());

    ImaTlKivo = new ImageBox(this);
    ImaTlKivo->setObjectName(QStringLiteral("ImaTlKivo"));
    ImaTlKivo->Move(4600, 5895, 1860, 930);
    // Drawn for the box's current size, so this must follow Move.
    ImaTlKivo->setPixmap(Artwork::Logo(ImaTlKivo->size(), ImaTlKivo->devicePixelRatioF()));
    ImaTlKivo->SetToolTipText(QStringLiteral("f・1ｷｰを押すと個別のﾍﾙﾌﾟ表示"));

    ComStop = makeButton<GraphicButton>(this, "ComStop", 2800, 6240, 330, 255, QStringLiteral("停止"), P::ComStop);
    ComStop->setEnabled(false);
    LabFIleNo =
        makeLabel(this, "LabFIleNo", 3185, 6240, 1155, 255, 0x00FFFF80, QStringLiteral("通し番号/登録ｲﾒｰｼﾞﾌｧｲﾙ数"));
    LabFIleNo->SetForeColor(0x00FF0000);
    LabFIleNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabFIleNo->setFont(UiFont(9, true));
    LabFIleNo->SetFitWidth(LabFIleNo->Width());
    LabFIleNo->setEnabled(false);

    ComExit = makeButton<GraphicButton>(this, "ComExit", 60, 6405, 375, 420, QStringLiteral("終了"), P::ComExit);
    ComSet = makeButton<GraphicButton>(this, "ComSet", 480, 6405, 375, 420, QStringLiteral("ｵﾌﾟｼｮﾝ"), P::ComSet);
    CheSize =
        makeButton<GraphicCheckBox>(this, "CheSize", 880, 6405, 420, 420, QStringLiteral("１２←→２４"), P::CheSize);
    CheMyList =
        makeButton<GraphicCheckBox>(this, "CheMyList", 1360, 6405, 420, 420, QStringLiteral("ﾏｲﾘｽﾄ"), P::CheMyList);
    CheMode =
        makeButton<GraphicCheckBox>(this, "CheMode", 1840, 6405, 420, 420, QStringLiteral("OLE ﾓｰﾄﾞ"), P::CheMode);
    PutFullWindow = makeButton<GraphicCheckBox>(this, "PutFullWindow", 2320, 6405, 420, 420,
                                                QStringLiteral("ﾋﾟｸﾁｬｰ・ｳｨﾝﾄﾞｳ起動"), P::PutFullWindow);
    ComHome =
        makeButton<GraphicButton>(this, "ComHome", 2800, 6520, 335, 305, QStringLiteral("先頭ｲﾒｰｼﾞへ"), P::ComHome);
    ComBack = makeButton<GraphicButton>(this, "ComBack", 3200, 6520, 335, 305, QStringLiteral("ﾊﾞｯｸ"), P::ComBack);
    ComNext = makeButton<GraphicButton>(this, "ComNext", 3600, 6520, 335, 305, QStringLiteral("ﾈｸｽﾄ"), P::ComNext);
    ComTop =
        makeButton<GraphicButton>(this, "ComTop", 4005, 6520, 335, 305, QStringLiteral("最後のｲﾒｰｼﾞへ"), P::ComTop);
    // No picture window is open yet, so there is nothing to step through. ComStop and LabFIleNo
    // are disabled above for the same reason; a left click that closes frmFullWindow disables this
    // same group again.
    for (GraphicButton *b : {ComHome, ComBack, ComNext, ComTop})
        b->setEnabled(false);

    ProgressBar1 = new ProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Spans the window's full width and ends at its lower edge, 6870 + 195 = 7065. If the size in
    // the constructor changes, this has to change with it.
    ProgressBar1->Move(0, 6870, 6810, 195);
}

// Connects the controls to the handler methods, so it must run after all of them exist. The hooks
// capture this and read the controls when they fire, not now.
void frmMain::wireHandlers()
{
    Drive1->onChange = [this] { Drive1_Change(); };
    Dir1->onChange = [this] { Dir1_Change(); };
    // Whatever the button, a press on either list starts a drag of it.
    m_dirDrag = new ProgramDrag(Dir1, QStringLiteral("Dir1"), [this] { return Dir1->Path(); });
    m_fileDrag = new ProgramDrag(File1, QStringLiteral("File1"), [this] { return File1->FileName(); });
    // The cast hands on Qt's own button values: 1 for left, 2 for right, 4 for middle.
    Dir1->onMouseDown = [this](Qt::MouseButton button) { Dir1_MouseDown(int(button)); };
    File1->onMouseDown = [this](Qt::MouseButton button) { File1_MouseDown(int(button)); };
    ComReDo->onClick = [this] { ComReDo_Click(); };
    ComRightB->onClick = [this] { ComRightB_Click(); };
    ComLeftB->onClick = [this] { ComLeftB_Click(); };
    ComExit->onClick = [this] { ComExit_Click(); };
    CheSize->onMouseUp = [this](const MouseArgs &args) { CheSize_MouseUp(args); };
    // frmFullWindow closes itself by setting this switch to 0 and relies on that reaching the
    // handler, so the closing work belongs there and not in the picture window.
    PutFullWindow->onClick = [this] { PutFullWindow_Click(); };
    // The handlers of ComNext, ComBack and ComDelete need the MouseArgs of the press, which
    // onClick does not pass.
    ComNext->onMouseDown = [this](const MouseArgs &args) { ComNext_MouseDown(args); };
    ComBack->onMouseDown = [this](const MouseArgs &args) { ComBack_MouseDown(args); };
    ComHome->onClick = [this] { ComHome_Click(); };
    ComTop->onClick = [this] { ComTop_Click(); };
    ComStop->onClick = [this] { ComStop_Click(); };
    ComDelete->onMouseDown = [this](const MouseArgs &args) { ComDelete_MouseDown(args); };
    wireHelpAndPrint();
    ComSet->onClick = [this] { ComSet_Click(); };
    wireEditorButton();
    // Must come after m_fileDrag is created above, because wireDrops calls SetOutsideData on it.
    // It also connects CheMode.
    wireDrops();
    wireRegisteredLists();
    for (int i = 0; i < SlotCount; ++i) {
        // The index is captured by value, so each slot keeps its own number after the loop has
        // ended; a reference to i would dangle.
        ExImage1[i]->onMouseUp = [this, i](int button, int shift, float x, float y) {
            ExImage1_MouseUp(i, button, shift, x, y);
        };
        ImageName[i]->onChange = [this, i] { ImageName_Change(i); };
    }

    // Enter anywhere refreshes like the default button; Esc exits like the
    // cancel button.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        // Qt treats Return on the main keyboard and Enter on the keypad as different keys, so each
        // gets a shortcut. By default a shortcut works throughout the window, even while a name
        // box has the focus.
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this] { ComReDo->ClickByUser(); });
    }
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { ComExit->ClickByUser(); });
}

// Ignoring the event comes first because the handler may end the program and never return. If it
// does return, Qt already knows that it must not close the window.
void frmMain::closeEvent(QCloseEvent *event)
{
    // The exit writes everything and ends the program; should it return
    // (an error reported on the way), the window stays open.
    event->ignore();
    RunEvent(app, "Form_QueryUnload", [this] { Form_QueryUnload(); });
}
