// SPDX-License-Identifier: MIT
#include "windows/frmAbout.h"

#include "controls/GraphicButton.h"
#include "controls/ImageBox.h"
#include "controls/Label.h"
#include "controls/LinkLabel.h"
#include "controls/PictureBox.h"
#include "modules/Effects.h"
#include "modules/Events.h"
#include "resources/Artwork.h"
#include "system/MessageBox.h"
#include "system/UrlOpener.h"
#include "windows/App.h"

#include <QBitmap>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>

namespace {

// The animation pictures with their mask colour (the box's own grey) made
// transparent.
QPixmap maskedFrame(int n)
{
    const QImage frame = Artwork::AnimationFrame(n);
    QPixmap pixmap = QPixmap::fromImage(frame);
    pixmap.setMask(QBitmap::fromImage(frame.createMaskFromColor(QColor(0xc0, 0xc0, 0xc0).rgb(), Qt::MaskInColor)));
    return pixmap;
}

Label *makeLabel(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *label = new Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->Move(left, top, width, height);
    return label;
}

} // namespace

QString frmAbout::HomePage()
{
    // The project's page. A name under example.org is reserved for such use:
    // it leads no one to a stranger's site, and no one can register it.
    return QStringLiteral("https://kivo.example.org/");
}

QString frmAbout::Notice()
{
    return QStringLiteral("このﾌﾟﾛｸﾞﾗﾑはﾌﾘｰｿﾌﾄ(MITﾗｲｾﾝｽ)です。");
}

QString frmAbout::Contact()
{
    return QStringLiteral("ご意見・ご感想はﾎｰﾑﾍﾟｰｼﾞへ");
}

frmAbout::frmAbout(App &app)
    : Form(app, QStringLiteral("KIVOｲﾝﾌｫﾒｰｼｮﾝ"), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    SetBackColor(0x00C0C0C0);
    Move(3555, 3990, 4230, 1995);
    for (int n = 1; n <= FrameCount; ++n)
        ImageList1[n - 1] = maskedFrame(n);
    createHeader();
    createFooter();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    wireHandlers();
    InstallEventRunner();
}

void frmAbout::createHeader()
{
    picIcon = new PictureBox(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->Move(120, 90, 540, 540);
    picIcon->SetPicture(Artwork::ProgramIconPixmap(32).toImage());
    picIcon->SetToolTipText(QStringLiteral("ｲﾒｰｼﾞを見る・ｻｳﾝﾄﾞを聴く・編集・ｺﾋﾟｰ・削除・名前の変更"));

    lblTitle = makeLabel(this, "lblTitle", 960, 240, 1965, 315);
    lblTitle->setFont(UiFont(11.25, true));
    lblTitle->SetCaption(QStringLiteral("KIVO Ver.2.3"));

    Image1 = new ImageBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->Move(3600, 90, 540, 540);
    // The pictures are shown at their own size inside the border.
    Image1->setScaledContents(false);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image1->SetToolTipText(QStringLiteral("こんにちわ"));

    lblDescription = makeLabel(this, "lblDescription", 240, 720, 3645, 210);
    lblDescription->SetCaption(Notice());

    // The line under the header: 2 pixels of dark blue.
    Line1 = makeLabel(this, "Line1", 120, 1065, 3960, 30);
    Line1->SetBackColor(0x00800000);
}

void frmAbout::createFooter()
{
    Label2 = makeLabel(this, "Label2", 240, 1320, 2595, 195);
    Label2->SetCaption(Contact());

    cmdOK = new GraphicButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->Move(3435, 1320, 705, 345);
    cmdOK->SetCaption(QStringLiteral("OK"));
    cmdOK->setFocusPolicy(Qt::StrongFocus);

    LabHP = new LinkLabel(this);
    LabHP->setObjectName(QStringLiteral("LabHP"));
    LabHP->Move(240, 1680, 3255, 255);
    LabHP->SetForeColor(0x00FF0000);
    QFont font = UiFont(9);
    font.setUnderline(true);
    LabHP->setFont(font);
    LabHP->SetToolTipText(QStringLiteral("ようこそ ホームページへ"));
}

void frmAbout::wireHandlers()
{
    cmdOK->onClick = [this] { cmdOK_Click(); };
    LabHP->onClick = [this] { LabHP_Click(); };
    // The timer's tick is a user event like a click: it goes through the
    // event runner, so an error in it cannot escape into Qt.
    connect(Timer1, &QTimer::timeout, this, [this] { RunUserEvent("Timer1_Timer", [this] { Timer1_Timer(); }); });
    // cmdOK is the box's default and cancel button: Enter and Esc press it.
    for (const QKeySequence &key :
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Escape)}) {
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this] { cmdOK->ClickByUser(); });
    }
}

void frmAbout::ShowFrame(int n)
{
    if (n >= 1 && n <= FrameCount)
        Image1->setPixmap(ImageList1[n - 1]);
}

void frmAbout::cmdOK_Click()
{
    PlayEffect(app, Effect::WindowOpenClose);
    Timer1->stop();
    hide();
}

void frmAbout::LabHP_Click()
{
    // Only a web page is ever opened from the link: whatever else its text
    // might hold (a path, a file: or javascript: address) opens nothing.
    const QUrl url = WebPageUrl(LabHP->Caption());
    if (url.isEmpty())
        return;
    if (!app.P.urls.Open(url))
        MsgBox(app, QStringLiteral("File not found!"), Msg::OKOnly, Msg::NoIcon);
}

void frmAbout::Timer1_Timer()
{
    ++m_counter;
    if (m_counter > FrameCount)
        m_counter = 1;
    ShowFrame(m_counter);
}
