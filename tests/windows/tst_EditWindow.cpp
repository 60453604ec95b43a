// SPDX-License-Identifier: MIT
#include "controls/CommandButton.h"
#include "controls/GraphicButton.h"
#include "controls/GraphicCheckBox.h"
#include "controls/ImageElement.h"
#include "controls/PictureBox.h"
#include "controls/StatusBar.h"
#include "controls/TextBox.h"
#include "core/NumberText.h"
#include "pictures/IconWriter.h"
#include "system/QtClipboard.h"
#include "tests/pictures/PictureFixtures.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmEdit.h"
#include "windows/frmFullWindow.h"
#include "windows/frmMain.h"
#include "windows/frmSize.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. Comparing the
// result with contents known to be non-empty therefore also checks that the file is there.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Brings both sides of a comparison to one pixel format without alpha, so that QImage's equality
// looks at colours and not at how each image happens to be stored.
QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage filled(const QSize &size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The program with one picture file in its folder, the picture window open
// on it, and the picture handed to the edit window by a right click.
struct EditSession
{
    // The order matters: the picture file and the stored settings exist before Start, so the
    // program can find them while starting. The left click opens the picture window, and the right
    // click in handOver passes its picture on. Tests that must change something between these two
    // steps pass false and call handOver themselves; the parameter hides the method, hence the
    // this-> in the body.
    EditSession(const QString &name, const QByteArray &bytes, bool handOver = true)
        : program(home)
    {
        path = PictureFixtures::Write(dir.path(), name, bytes);
        home.store(QStringLiteral("Dir"), dir.path());
        home.store(QStringLiteral("ImageBoxN"), QStringLiteral(" 12"));
        started = program.Start();
        QTest::mouseClick(F1().PutFullWindow, Qt::LeftButton);
        if (handOver)
            this->handOver();
    }
    void handOver()
    {
        // Forgets the sounds of starting and opening, so that later checks of the played sounds
        // and of warnings() count from this hand-over on.
        program.sound.played.clear();
        QTest::mouseClick(F2().Picture1, Qt::RightButton);
    }
    frmMain &F1() { return program.F1(); }
    frmFullWindow &F2() { return program.app().FullWindow(); }
    frmEdit &F7() { return program.app().Edit(); }
    AppState &S() { return program.app().S; }
    QString panel(int n) { return F7().EDStatusBar1->PanelText(n); }
    QString file(const QString &name) const { return dir.filePath(name); }
    // Answers the next save dialog with a name in the picture's folder.
    void typeName(const QString &name) { program.saveDialog.answers << (name.isEmpty() ? name : file(name)); }
    // Counts since the list was last cleared, which handOver does and some tests do again just
    // before the step they measure.
    int warnings() const { return int(program.sound.played.count(QStringLiteral("EFFECT8.WAV"))); }

    // Declaration order is part of the design: program is built from home, so home must come
    // first. Destruction runs backwards, so the program is gone before its settings and the
    // picture folder are removed.
    QTemporaryDir dir;
    TestHome home;
    ProgramFixture program;
    QString path;
    bool started = false;
};

} // namespace

// The edit window: hand-over, closing, clipboard, saving, resizing and the
// conversions to BMP and ICO.
class tst_EditWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test runs init before each data row, so each row gets a new, empty current folder. A
        // file written under a relative name lands there and not in the source or build tree.
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void handOver_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("bytesPanel");
        QTest::addColumn<QString>("sizePanel");
        QTest::addColumn<bool>("copyable");
        // 54 bytes of headers and 1100 × 3 bytes for each of 20 rows.
        QTest::newRow("wide bitmap") << "wide.bmp" << PictureFixtures::Bmp(QSize(1100, 20)) << "66,054ﾊﾞｲﾄ"
                                     << "1,100×20ﾋﾟｸｾﾙ" << true;
        QTest::newRow("gif") << "small.gif" << PictureFixtures::Gif(QSize(8, 6)) << "67ﾊﾞｲﾄ"
                             << "8×6ﾋﾟｸｾﾙ" << false;
        // The metafile sizes scale by 96/2540, as for hundredths of a millimetre at 96 pixels to
        // the inch: 2540 becomes 96 pixels and 1270 becomes 48.
        QTest::newRow("wmf") << "drawing.wmf" << PictureFixtures::PlaceableWmf(QSize(2540, 1270)) << "80ﾊﾞｲﾄ"
                             << "96×48ﾋﾟｸｾﾙ" << true;
        // 4,286 bytes are 22 for the icon directory with one entry, 40 for the bitmap header, 32 ×
        // 32 × 4 = 4,096 for the pixels and 32 × 4 = 128 for the mask.
        QTest::newRow("icon") << "one.ico" << PictureFixtures::Icon(PictureFixtures::IconType::Icon, {QSize(32, 32)})
                              << "4,286ﾊﾞｲﾄ"
                              << "32×32ﾋﾟｸｾﾙ" << false;
    }
    void handOver()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, bytesPanel);
        QFETCH(QString, sizePanel);
        QFETCH(bool, copyable);
        EditSession s(name, bytes);
        QVERIFY(s.started);
        QVERIFY(s.F7().isVisible());
        QVERIFY(s.F7().windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(s.F7().Caption(), QStringLiteral("編集ｳｨﾝﾄﾞｳ"));
        // The picture window is hidden while its picture is being edited, yet FullWindowOn stays
        // true: it counts as open and comes back when the edit window closes.
        QVERIFY(s.F2().isHidden());
        QCOMPARE(s.S().FullWindowOn, true);
        QVERIFY(!s.F1().ComReDo->isEnabled());
        QVERIFY(!s.F1().PutFullWindow->isEnabled());
        QCOMPARE(s.S().EditFile, s.path);
        QCOMPARE(s.F7().EDImage1->ToolTipText(), s.path);
        QCOMPARE(s.panel(1), s.path);
        QCOMPARE(s.panel(2), bytesPanel);
        // Panel 3 gives the picture's own size and panel 4 the size at which it is shown. They
        // agree after a hand-over and part only when the display is resized, as the resize test
        // checks.
        QCOMPARE(s.panel(3), sizePanel);
        QCOMPARE(s.panel(4), sizePanel);
        QCOMPARE(s.F7().Copy->isEnabled(), copyable);
        // Window measures are in twips, 15 to a pixel here. The fixed 1065 is the height the
        // window needs beyond the picture, 71 pixels.
        QCOMPARE(s.F7().Height(), s.F7().EDImage1->Height() + 1065);
        QCOMPARE(s.program.sound.played, QStringList{QStringLiteral("EFFECT7.WAV")});
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        // Tells hiding from unloading: the exit item and a click on the picture leave the window
        // loaded, while the close box destroys it, so that the next hand-over has to build it
        // again.
        QTest::addColumn<bool>("unloaded");
        QTest::addColumn<QStringList>("sounds");
        QTest::newRow("exit item") << "exit" << false << QStringList();
        QTest::newRow("left click on the picture") << "click" << false << QStringList{"EFFECT3.WAV"};
        QTest::newRow("close box") << "box" << true << QStringList();
    }
    void closing()
    {
        QFETCH(QString, how);
        QFETCH(bool, unloaded);
        QFETCH(QStringList, sounds);
        EditSession s(QStringLiteral("p.bmp"), PictureFixtures::Bmp(QSize(20, 10)), false);
        // Stored before the hand-over, because the window takes its place from the settings when
        // it opens. No left position is stored, so the 2985 checked below is the program's own
        // default.
        s.home.store(QStringLiteral("frmEDTop"), QStringLiteral(" 600"));
        s.handOver();
        QCOMPARE(s.F7().Top(), 600);
        QCOMPARE(s.F7().Left(), 2985);
        // Drops the hand-over's own EFFECT7.WAV, which would otherwise stand in front of the
        // sounds expected from closing.
        s.program.sound.played.clear();
        // A right click on the picture does nothing.
        QTest::mouseClick(s.F7().EDImage1, Qt::RightButton);
        QVERIFY(s.F7().isVisible());
        if (how == QLatin1String("exit"))
            s.F7().Exit->trigger();
        else if (how == QLatin1String("click"))
            QTest::mouseClick(s.F7().EDImage1, Qt::LeftButton);
        else
            QVERIFY(s.F7().close());
        // Objects released with deleteLater go away only when their DeferredDelete events are
        // handled. No event loop runs at this point, so the events are sent by hand before the
        // test asks whether the window is still loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(s.program.app().EditLoaded(), !unloaded);
        QCOMPARE(s.program.sound.played, sounds);
        QVERIFY(s.F1().ComReDo->isEnabled());
        QVERIFY(s.F1().PutFullWindow->isEnabled());
        QVERIFY(s.F2().isVisible());
        QCOMPARE(s.home.stored(QStringLiteral("frmEDTop")), QStringLiteral(" 600"));
        // The left position was not in the settings before, so finding it here shows that closing
        // writes the position, in each of the three ways. The leading space is the place of the
        // sign in the stored number.
        QCOMPARE(s.home.stored(QStringLiteral("frmEDLeft")), QStringLiteral(" 2985"));
        // The next hand-over opens the window again, loaded anew if need be.
        s.handOver();
        QVERIFY(s.F7().isVisible());
        // A window that was merely hidden must not add its panels a second time, and one that was
        // unloaded must set up all four again.
        QCOMPARE(s.F7().EDStatusBar1->PanelCount(), 4);
        QCOMPARE(s.panel(1), s.path);
    }

    void overSaveGif_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("OK") << int(Msg::OK) << true;
        QTest::newRow("cancel") << int(Msg::Cancel) << false;
    }
    void overSaveGif()
    {
        QFETCH(int, answer);
        QFETCH(bool, written);
        const QByteArray gif = PictureFixtures::Gif(QSize(8, 6));
        EditSession s(QStringLiteral("anim.gif"), gif);
        // The answer has to be queued before the command is triggered, since the question comes up
        // while trigger() is still running.
        s.program.messages.Answer(answer);
        s.F7().OverSave->trigger();
        const QString bmp = s.file(QStringLiteral("anim.BMP"));
        // The GIF itself stays as it was whatever the answer. With OK the picture goes to a BMP
        // file beside it, and EditFile moves to that new name while panel 1 goes on showing the
        // original path.
        QCOMPARE(bytesOf(s.path), gif);
        QCOMPARE(QFile::exists(bmp), written);
        QCOMPARE(s.S().EditFile, written ? bmp : s.path);
        QCOMPARE(s.panel(1), s.path);
        QStringList texts{QStringLiteral("この形式のﾌｧｲﾙはBMPﾌｧｲﾙに変換されますが、よろしいですか？")};
        if (written) {
            texts << QStringLiteral("File名=") + bmp + QStringLiteral("を上書き保存しました。");
            const QImage saved(bmp, "BMP");
            QCOMPARE(rgb(saved), rgb(QImage(s.path)));
        }
        QCOMPARE(s.program.messages.texts(), texts);
        // One warning sound goes with the question and, when the file is written, a second one
        // with the message that reports it.
        QCOMPARE(s.warnings(), written ? 2 : 1);
        QVERIFY(s.F7().isVisible());
    }

    void failedOverSaveKeepsTheFile()
    {
#ifdef Q_OS_UNIX
        // A write that stops part way, as on a full disk: a file-size limit
        // stops every writer, the super-user included.
        EditSession s(QStringLiteral("small.bmp"), PictureFixtures::Bmp(QSize(10, 10)));
        const QByteArray original = bytesOf(s.path);
        // The pasted picture must be too big for the limit set below: even at three bytes a pixel,
        // 300 × 300 needs 270,000 bytes, against 65,536 allowed.
        s.program.clipboard.image = filled(QSize(300, 300), qRgb(0, 0, 255));
        s.F7().Paste->trigger();
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit small = before;
        // Only the soft limit is lowered. The hard limit stays where it was, so the process may
        // raise the soft one again without special rights.
        small.rlim_cur = 64 * 1024;
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error instead, which is the case under test.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        s.F7().OverSave->trigger();
        // Limit and handler are put back before the checks that follow, because a failing QCOMPARE
        // returns at once and would leave the limit in force for the later tests.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(bytesOf(s.path), original);
        // The failed save must leave nothing behind either: no partial file and no temporary one
        // beside the original.
        QCOMPARE(QDir(s.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("small.bmp")});
        QCOMPARE(s.program.messages.texts(),
                 QStringList{QStringLiteral("File名=") + s.path + QStringLiteral("を上書き保存できませんでした。")});
        QVERIFY(s.program.messages.shown.last().title.startsWith(QStringLiteral("ｴﾗ-= ")));
        QVERIFY(s.F7().isVisible());
        QVERIFY(!s.program.ended());
        // With room again, the same command writes the pasted picture.
        s.F7().OverSave->trigger();
        QCOMPARE(QImage(s.path).size(), QSize(300, 300));
#else
        QSKIP("file-size limits are a POSIX feature");
#endif
    }

    void overSaveIntoMissingFolderFails()
    {
        // The folder was replaced by a plain file after the hand-over: the
        // write fails for real, with a message, and the window stays open.
        EditSession s(QStringLiteral("p.bmp"), PictureFixtures::Bmp(QSize(10, 10)));
        QTemporaryDir elsewhere;
        const QString plain = elsewhere.filePath(QStringLiteral("plain"));
        PictureFixtures::Write(elsewhere.path(), QStringLiteral("plain"), "not a folder");
        // EditFile is the name an over-save writes to, so setting it directly redirects the save.
        // Its folder part is now a plain file, and no file can be created below that.
        s.S().EditFile = plain + QDir::separator() + QStringLiteral("p.bmp");
        s.F7().OverSave->trigger();
        QCOMPARE(bytesOf(plain), QByteArray("not a folder"));
        QCOMPARE(s.program.messages.shown.size(), 1);
        QCOMPARE(s.program.messages.shown[0].title, QStringLiteral("ｴﾗ-= 75"));
        QVERIFY(s.F7().isVisible());
    }

    // The ending typed by the user does not choose the format: it is replaced by the one for the
    // picture held, so picture.png becomes picture.ICO for an icon. Only a dot in the file name
    // itself counts, as my.photos/out.png shows, and a name with nothing before its dot is
    // refused.
    void saveAs_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written"); // empty: nothing written
        QTest::addColumn<QString>("message");
        const QByteArray icon = PictureFixtures::Icon(PictureFixtures::IconType::Icon, {QSize(32, 32)});
        const QByteArray bmp = PictureFixtures::Bmp(QSize(12, 9));
        QTest::newRow("icon saved under a typed png name") << "i.ico" << icon << "picture.png"
                                                           << "picture.ICO"
                                                           << "File名=%1で保存しました。";
        QTest::newRow("name without a dot") << "p.bmp" << bmp << "copy"
                                            << "copy.BMP"
                                            << "File名=%1で保存しました。";
        QTest::newRow("folder with a dot") << "p.bmp" << bmp << "my.photos/out.png"
                                           << "my.photos/out.BMP"
                                           << "File名=%1で保存しました。";
        QTest::newRow("name beginning with a dot") << "p.bmp" << bmp << ".png"
                                                   << ""
                                                   << "ファイル名が不正です。";
        QTest::newRow("cancelled") << "p.bmp" << bmp << ""
                                   << ""
                                   << "";
    }
    void saveAs()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QString, message);
        EditSession s(source, bytes);
        // Needed by the row whose folder has a dot in its name. Being a folder, it does not appear
        // in the file lists compared below.
        QDir(s.dir.path()).mkdir(QStringLiteral("my.photos"));
        s.typeName(QDir::toNativeSeparators(typed));
        const QStringList before = QDir(s.dir.path()).entryList(QDir::Files);
        s.F7().Save->trigger();
        // Holds for the cancelled and the refused name as well: the dialog opens first, offering
        // the current path, and the name is judged afterwards.
        QCOMPARE(s.program.saveDialog.proposed, QStringList{s.path});
        QVERIFY(s.F7().isVisible());
        QCOMPARE(bytesOf(s.path), bytes);
        if (written.isEmpty()) {
            QCOMPARE(QDir(s.dir.path()).entryList(QDir::Files), before);
        } else {
            const QString target = QDir::toNativeSeparators(s.file(written));
            QImageReader reader(target);
            QCOMPARE(reader.size(), QImageReader(s.path).size());
            message = message.arg(target);
        }
        QCOMPARE(s.program.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void saveAsGifAsksFirst()
    {
        EditSession s(QStringLiteral("anim.gif"), PictureFixtures::Gif(QSize(8, 6)));
        s.program.messages.Answer(Msg::Cancel);
        s.typeName(QStringLiteral("never"));
        s.F7().Save->trigger();
        // Cancelling the question must stop the command before the save dialog opens. The typed
        // name therefore stays queued and serves the second Save, which does reach the dialog.
        QVERIFY(s.program.saveDialog.proposed.isEmpty());
        s.F7().Save->trigger();
        QCOMPARE(s.program.saveDialog.proposed, QStringList{s.path});
        QVERIFY(QImageReader(s.file(QStringLiteral("never.BMP"))).format() == "bmp");
    }

    void copyPasteThroughTheClipboard()
    {
        // Declared before the session so that it outlives it: the program keeps a pointer to this
        // object from the assignment below on.
        QtClipboard desktop;
        EditSession s(QStringLiteral("q.bmp"), PictureFixtures::Bmp(QSize(16, 12)), false);
        // Swaps the fixture's clipboard for the real one before the edit window opens, so that
        // Copy and Paste go through QGuiApplication's clipboard.
        s.program.platform().clipboard = &desktop;
        s.handOver();
        s.F7().Copy->trigger();
        QCOMPARE(rgb(QGuiApplication::clipboard()->image()), rgb(PictureFixtures::Quarters(QSize(16, 12))));
        s.F7().Paste->trigger();
        QCOMPARE(rgb(s.F7().EditPicture().image), rgb(PictureFixtures::Quarters(QSize(16, 12))));
        QCOMPARE(s.F7().EditPicture().form, PictureSaveForm::Bitmap);
        QVERIFY(s.program.messages.shown.isEmpty());
    }

    // The window's width grows for a wider picture but does not shrink for a narrower one, while
    // its height follows the picture both ways. For 600 × 40 the width is (600 + 4) × 15 + 240 =
    // 9,300 and the height (40 + 4) × 15 + 1065 = 1,725.
    void paste_data()
    {
        QTest::addColumn<QSize>("pasted");
        QTest::addColumn<bool>("widens");
        QTest::newRow("wider") << QSize(600, 40) << true;
        QTest::newRow("narrower") << QSize(20, 10) << false;
        QTest::newRow("taller") << QSize(100, 300) << false;
    }
    void paste()
    {
        QFETCH(QSize, pasted);
        QFETCH(bool, widens);
        EditSession s(QStringLiteral("p.bmp"), PictureFixtures::Bmp(QSize(100, 50)));
        const int width = s.F7().Width();
        const QString bytes = s.panel(2);
        s.program.clipboard.image = filled(pasted, qRgb(9, 9, 9));
        s.F7().Paste->trigger();
        const QString size = QStringLiteral("%1×%2ﾋﾟｸｾﾙ").arg(pasted.width()).arg(pasted.height());
        QCOMPARE(s.panel(3), size);
        QCOMPARE(s.panel(4), size);
        QCOMPARE(s.panel(1), s.path);
        // The byte count belongs to the file on disk, which pasting does not touch, so it stays
        // while both size panels change.
        QCOMPARE(s.panel(2), bytes);
        // The picture box is four pixels larger than the pasted picture in each direction, unlike
        // after a resize, where it gets exactly the size asked for.
        QCOMPARE(s.F7().EDImage1->Width(), (pasted.width() + 4) * 15);
        QCOMPARE(s.F7().Height(), (pasted.height() + 4) * 15 + 1065);
        QCOMPARE(s.F7().Width(), widens ? (pasted.width() + 4) * 15 + 240 : width);
        // A save writes the pasted picture under the file's name.
        s.F7().OverSave->trigger();
        QCOMPARE(QImage(s.path).size(), pasted);
    }

    void clipboardRefusals_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::newRow("paste of no picture") << "Paste"
                                             << "このﾌｧｲﾙ形式は貼り付けできません";
        QTest::newRow("copy of no picture") << "Copy"
                                            << "このﾌｧｲﾙ形式はｺﾋﾟｰできません";
    }
    void clipboardRefusals()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        // The picture window shows no file: its empty picture is handed over.
        EditSession s(QStringLiteral("p.bmp"), PictureFixtures::Bmp(QSize(10, 10)), false);
        s.F2().Picture1->SetPicture(QImage());
        s.F2().Picture1->SetToolTipText(QString());
        s.handOver();
        s.program.sound.played.clear();
        // QAction ignores trigger() while it is disabled, so the item is enabled first to make
        // sure that the command runs and gives its own refusal.
        s.F7().findChild<QAction *>(item)->setEnabled(true);
        s.F7().findChild<QAction *>(item)->trigger();
        QCOMPARE(s.program.messages.texts(), QStringList{text});
        QCOMPARE(s.program.messages.shown[0].title, QStringLiteral("ｴﾗ-= 460"));
        QCOMPARE(s.warnings(), 1);
        QVERIFY(!s.program.ended());
    }

    // Widths are held to 1 to 640 and heights to 1 to 400, and each box that had to be corrected
    // gives one warning. Empty or unreadable text ends as 1, so "abc" with "401" becomes 1 × 400
    // with two warnings. A fraction is cut off silently: 12.9 gives 12. The 1e300 row is far
    // beyond an int and must still end at 400.
    void resize_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("effects");
        QTest::newRow("empty boxes") << ""
                                     << "" << 1 << 1 << 2;
        QTest::newRow("too wide") << "1000"
                                  << "300" << 640 << 300 << 1;
        QTest::newRow("fraction") << "12.9"
                                  << "20" << 12 << 20 << 0;
        QTest::newRow("negative") << "-5"
                                  << "20" << 1 << 20 << 1;
        QTest::newRow("far too high") << "20"
                                      << "1e300" << 20 << 400 << 1;
        QTest::newRow("not a number") << "abc"
                                      << "401" << 1 << 400 << 2;
    }
    void resize()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, effects);
        EditSession s(QStringLiteral("p.bmp"), PictureFixtures::Bmp(QSize(40, 30)));
        const int windowWidth = s.F7().Width();
        s.F7().ChgSize->trigger();
        frmSize &dialog = s.program.app().SizeDialog();
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        dialog.Text1->setText(width);
        dialog.Text2->setText(height);
        s.program.sound.played.clear();
        QTest::mouseClick(dialog.ComReSize, Qt::LeftButton);
        QVERIFY(dialog.isHidden());
        QCOMPARE(s.warnings(), effects);
        // The corrected numbers are written back into the boxes, so what they show is what was
        // applied.
        QCOMPARE(dialog.Text1->Text(), NumberText::Str(w));
        QCOMPARE(dialog.Text2->Text(), NumberText::Str(h));
        QCOMPARE(s.F7().EDImage1->Width(), 15 * w);
        QCOMPARE(s.F7().EDImage1->Height(), 15 * h);
        QCOMPARE(s.panel(4), QStringLiteral("%1×%2ﾋﾟｸｾﾙ").arg(w).arg(h));
        // Resizing changes only how the picture is shown. Panel 3 therefore keeps the 40 × 30 of
        // the picture itself, which is also what a save writes.
        QCOMPARE(s.panel(3), QStringLiteral("40×30ﾋﾟｸｾﾙ"));
        QCOMPARE(s.F7().Height(), 15 * h + 1065);
        // As with pasting, the window widens when the picture needs it and otherwise keeps its
        // width: 640 pixels need 15 × 640 + 240 = 9,840.
        QCOMPARE(s.F7().Width(), std::max(windowWidth, 15 * w + 240));
        // The picture keeps its own size for saving.
        s.typeName(QStringLiteral("resized"));
        s.F7().Save->trigger();
        QCOMPARE(QImage(s.file(QStringLiteral("resized.BMP"))).size(), QSize(40, 30));
        // The boxes keep their texts for the next use; cancel changes nothing.
        s.F7().ChgSize->trigger();
        dialog.Text1->setText(QStringLiteral("77"));
        QTest::mouseClick(dialog.ComCansel, Qt::LeftButton);
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.Text1->Text(), QStringLiteral("77"));
        QCOMPARE(s.F7().EDImage1->Width(), 15 * w);
    }

    void iconConversion()
    {
        // Rows of colours near the palette's, and light grey, the image
        // list's mask colour, which ends up opaque.
        const QList<QRgb> colours{qRgb(250, 10, 10), qRgb(10, 10, 120), qRgb(0xC0, 0xC0, 0xC0), qRgb(240, 240, 250)};
        const QList<QRgb> nearest{qRgb(255, 0, 0), qRgb(0, 0, 128), qRgb(0xC0, 0xC0, 0xC0), qRgb(255, 255, 255)};
        QImage picture(32, 32, QImage::Format_RGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                picture.setPixel(x, y, colours[y % 4]);
        // The bitmap is made in a folder of its own, so that the session's folder starts with
        // icon.bmp alone.
        QTemporaryDir source;
        picture.save(source.filePath(QStringLiteral("s.bmp")), "BMP");
        EditSession s(QStringLiteral("icon.bmp"), bytesOf(source.filePath(QStringLiteral("s.bmp"))));
        s.typeName(QStringLiteral("icon.bmp"));
        s.F7().CnvIco->trigger();
        const QString target = s.file(QStringLiteral("icon.ICO"));
        QCOMPARE(s.program.messages.texts(),
                 QStringList{QStringLiteral("File(.ICO)=") + target + QStringLiteral("で保存しました。")});
        const QByteArray icon = bytesOf(target);
        // The 766 bytes are 22 for the directory and 744 for the image: a 40-byte header, 16
        // palette entries of 4 bytes, 32 × 32 / 2 = 512 bytes of pixels at 4 bits each, and a
        // 128-byte mask.
        QCOMPARE(icon.size(), 766);
        QCOMPARE(qFromLittleEndian<quint16>(icon.constData() + 2), 1);
        QCOMPARE(qFromLittleEndian<quint16>(icon.constData() + 4), 1);
        QCOMPARE(quint8(icon[6]), 32);
        QCOMPARE(quint8(icon[7]), 32);
        QCOMPARE(quint8(icon[8]), 16);
        QCOMPARE(qFromLittleEndian<quint32>(icon.constData() + 14), 744u);
        QCOMPARE(qFromLittleEndian<quint32>(icon.constData() + 18), 22u);
        QCOMPARE(qFromLittleEndian<quint32>(icon.constData() + 22), 40u);
        // The bitmap header starts at offset 22, so this is its height field. An icon states twice
        // the picture's height there, 32 rows of colours plus 32 rows of mask.
        QCOMPARE(qFromLittleEndian<quint32>(icon.constData() + 30), 64u);
        QCOMPARE(qFromLittleEndian<quint16>(icon.constData() + 36), 4);
        // The mask has 32 rows of 4 bytes, one bit a pixel. A zero bit means opaque, so the light
        // grey rows must not have become transparent.
        QCOMPARE(icon.right(128), QByteArray(128, '\0'));
        // The icon is read back in two ways, by the program's own loader and by Qt's ICO reader,
        // so that an error shared by the program's writer and loader would still show.
        const std::optional<Picture> loaded = s.program.pictures.Load(target);
        QVERIFY(loaded);
        QCOMPARE(loaded->format, QStringLiteral("ICO"));
        QCOMPARE(loaded->image.size(), QSize(32, 32));
        const QImage read = rgb(QImage(target, "ICO"));
        QCOMPARE(read.size(), QSize(32, 32));
        // Four rows are enough because the colours repeat every four, and one column will do
        // because each row has a single colour.
        for (int y = 0; y < 4; ++y) {
            QCOMPARE(rgb(loaded->image).pixel(7, y), nearest[y]);
            QCOMPARE(read.pixel(7, y), nearest[y]);
        }
        QVERIFY(s.F7().isVisible());
        // The box now holds the icon: an over-save writes it as converted.
        s.F7().OverSave->trigger();
        QCOMPARE(bytesOf(s.path), icon);
        // The picture shown is still the bitmap's.
        QCOMPARE(rgb(s.F7().EDImage1->Picture()).pixel(7, 0), colours[0]);
    }

    void iconRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // empty: converted
        const QString size = QStringLiteral("このﾊﾞｰｼﾞｮﾝでは32×32ﾋﾟｸｾﾙ以外のﾋﾟｸﾁｬｰはｱｲｺﾝ化できません。");
        QTest::newRow("16 × 16") << "a.bmp" << PictureFixtures::Bmp(QSize(16, 16)) << size;
        QTest::newRow("48 × 48") << "a.bmp" << PictureFixtures::Bmp(QSize(48, 48)) << size;
        // 847 × 96 / 2540 comes to 32 pixels, so this metafile has the right size and is refused
        // for its kind alone. The EMF of the same size is accepted.
        QTest::newRow("wmf") << "a.wmf" << PictureFixtures::PlaceableWmf(QSize(847, 847))
                             << QStringLiteral("Windowsﾒﾀﾌｧｲﾙ(.WMF)はｱｲｺﾝ化できません。");
        QTest::newRow("emf of 32 × 32") << "a.emf" << PictureFixtures::Emf(QSize(847, 847)) << QString();
        QTest::newRow("emf of 48 × 48") << "a.emf" << PictureFixtures::Emf(QSize(1270, 1270)) << size;
    }
    void iconRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        EditSession s(name, bytes);
        s.typeName(QStringLiteral("out"));
        s.F7().CnvIco->trigger();
        QVERIFY(s.F7().isVisible());
        // One warning is expected either way: with the refusal, or with the message that follows a
        // successful conversion.
        QCOMPARE(s.warnings(), 1);
        const QString target = s.file(QStringLiteral("out.ICO"));
        if (message.isEmpty()) {
            QCOMPARE(s.program.saveDialog.proposed, QStringList{s.path});
            QCOMPARE(bytesOf(target).size(), 766);
        } else {
            QCOMPARE(s.program.messages.texts(), QStringList{message});
            // A refusal comes before the save dialog, so the user is not asked for a name that
            // cannot be used.
            QVERIFY(s.program.saveDialog.proposed.isEmpty());
            QVERIFY(!QFile::exists(target));
        }
    }

    void bitmapConversion_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::newRow("wmf") << "d.wmf" << PictureFixtures::PlaceableWmf(QSize(2540, 1270)) << QSize(96, 48);
        QTest::newRow("emf") << "d.emf" << PictureFixtures::Emf(QSize(1270, 2540)) << QSize(48, 96);
        QTest::newRow("icon") << "d.ico" << PictureFixtures::Icon(PictureFixtures::IconType::Icon, {QSize(32, 32)})
                              << QSize(32, 32);
    }
    void bitmapConversion()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        EditSession s(name, bytes);
        s.typeName(QStringLiteral("picture.wmf"));
        s.F7().CnvBnp->trigger();
        const QString target = s.file(QStringLiteral("picture.BMP"));
        QImageReader reader(target);
        QCOMPARE(reader.format(), QByteArray("bmp"));
        const QImage bmp = rgb(reader.read());
        QCOMPARE(bmp.size(), size);
        // The file must hold the same pixels as the picture in the edit window, at the pixel size
        // worked out for a metafile, such as 96 × 48 for 2540 × 1270.
        QCOMPARE(bmp, rgb(s.F7().EditPicture().image));
        QCOMPARE(s.program.messages.texts(),
                 QStringList{QStringLiteral("File(.BMP)=") + target + QStringLiteral("で保存しました。")});
        // The source itself is unchanged, and a metafile saved over itself
        // keeps its own bytes.
        QCOMPARE(bytesOf(s.path), bytes);
        // Converting to BMP leaves the held picture in its source form, unlike the icon
        // conversion, after which an over-save writes the icon. An icon is encoded anew when
        // saved, so for it the format is compared and not the bytes.
        s.F7().OverSave->trigger();
        if (name.endsWith(QLatin1String(".wmf")) || name.endsWith(QLatin1String(".emf")))
            QCOMPARE(bytesOf(s.path), bytes);
        else
            QCOMPARE(QImageReader(s.path).format(), QByteArray("ico"));
    }

private:
    // Keeps the current folder in existence while a test runs. Assigning the next one in init
    // deletes the one before.
    std::unique_ptr<QTemporaryDir> m_cwd;
};

// Supplies main() with the application object that the windows need. The moc file has to be
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_EditWindow)
#include "tst_EditWindow.moc"
