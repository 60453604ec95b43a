// SPDX-License-Identifier: MIT
#include "controls/ExImage.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "controls/TextBox.h"
#include "core/KivoError.h"
#include "files/DirListBox.h"
#include "files/FileListBox.h"
#include "system/MessageBox.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmMain.h"
#include "windows/frmMyList.h"
#include "windows/frmQuick.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/fsuid.h>
#include <unistd.h>

namespace {
// Root may read any folder. While this lives, the thread checks file
// permissions as the unprivileged user "nobody" instead, so that a folder
// without read permission cannot be read.
class UnprivilegedFileAccess
{
public:
    UnprivilegedFileAccess()
        : m_asRoot(::geteuid() == 0)
    {
        if (m_asRoot)
            ::setfsuid(kNobody);
    }
    ~UnprivilegedFileAccess()
    {
        if (m_asRoot)
            ::setfsuid(0);
    }
    UnprivilegedFileAccess(const UnprivilegedFileAccess &) = delete;
    UnprivilegedFileAccess &operator=(const UnprivilegedFileAccess &) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool m_asRoot;
};

// Opens a folder and what lies below it to every user.
void OpenToAll(const QString &folder)
{
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir())
            OpenToAll(entry.filePath());
        else
            QFile::setPermissions(entry.filePath(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}
} // namespace

// What the program does after an error no error block takes, and how the
// start-up copes with what earlier runs left in the settings.
class tst_Recovery : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    // The folder on show is deleted; the refresh button then fails in a
    // handler without an error block.
    void vanishedFolderIsReportedAndLeft()
    {
        auto shown = std::make_unique<QTemporaryDir>();
        const QString gone = shown->path();
        WritePicture(shown->filePath(QStringLiteral("a.bmp")), 4, 4);
        WritePicture(m_cwd->filePath(QStringLiteral("here.bmp")), 4, 4);
        TestHome home;
        home.store(QStringLiteral("Dir"), gone);
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        QCOMPARE(F1.Dir1->Path(), gone);
        shown.reset();

        QTest::mouseClick(F1.ComReDo, Qt::LeftButton);
        QVERIFY(!program.ended());
        QCOMPARE(program.messages.texts(), QStringList{QStringLiteral("予期しないｴﾗ-(ComReDo_Click)が発生しました。")});
        QCOMPARE(program.messages.shown[0].title, QStringLiteral("ｴﾗ-= 76"));
        QCOMPARE(program.messages.shown[0].icon, Msg::Critical);
        // The main window shows the fallback folder and its page.
        const QString cwd = QDir::toNativeSeparators(m_cwd->path());
        QCOMPARE(F1.Dir1->Path(), cwd);
        QCOMPARE(F1.Caption(), cwd);
        QCOMPARE(F1.File1->ListCount(), 1);
        QCOMPARE(program.app().S.FileCount, 1);
        // The exit stores the folder shown, not the vanished one.
        program.Run("ComExit", [&] { F1.ComExit_Click(); });
        QCOMPARE(home.stored(QStringLiteral("Dir")), cwd);
    }

    // An error in a handler that leaves a folder that can still be shown
    // changes nothing after the message.
    void errorWithReadableFolderKeepsTheFolder()
    {
        QTemporaryDir shown;
        TestHome home;
        home.store(QStringLiteral("Dir"), shown.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        program.Run("ComRightB_Click", [] { throw KivoError(ErrCode::PermissionDenied); });
        QVERIFY(!program.ended());
        QCOMPARE(program.messages.texts(),
                 QStringList{QStringLiteral("予期しないｴﾗ-(ComRightB_Click)が発生しました。")});
        QCOMPARE(program.messages.shown[0].title, QStringLiteral("ｴﾗ-= 70"));
        QCOMPARE(program.F1().Dir1->Path(), shown.path());
    }

    // A stored folder the user may not read: the start-up warns as for a
    // deleted one and goes on with the current folder, so the next exit
    // stores a folder that can be shown.
    void unreadableStoredFolderFallsBack()
    {
        const QString locked = m_cwd->filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(locked));
        WritePicture(m_cwd->filePath(QStringLiteral("here.bmp")), 4, 4);
        TestHome home;
        home.store(QStringLiteral("Dir"), locked);
        OpenToAll(home.path());
        OpenToAll(m_cwd->path());
        QVERIFY(QFile::setPermissions(locked, {}));
        ProgramFixture program(home);
        bool started = false;
        {
            const UnprivilegedFileAccess asUser;
            started = program.Start();
        }
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(started);
        QCOMPARE(program.messages.texts(),
                 QStringList{QStringLiteral("前回終了時のﾌｫﾙﾀﾞが見つかりません。(無効にしました。)")});
        QCOMPARE(program.messages.shown[0].title, QStringLiteral("Folder Not Find"));
        const QString cwd = QDir::toNativeSeparators(m_cwd->path());
        QCOMPARE(program.F1().Dir1->Path(), cwd);
        program.Run("ComExit", [&] { program.F1().ComExit_Click(); });
        QCOMPARE(home.stored(QStringLiteral("Dir")), cwd);
    }

    // A damaged count asks for more entries than are stored; the missing
    // and the empty ones are left out, and the exit stores only the rest.
    void damagedCountAddsNoEmptyEntries()
    {
        TestHome home;
        home.store(QStringLiteral("Count"), QStringLiteral("2000000000"));
        home.store(QStringLiteral(" 0"), QStringLiteral("/p/a.bmp"));
        home.store(QStringLiteral(" 1"), QString());
        home.store(QStringLiteral(" 2"), QStringLiteral("/p/c.bmp"));
        home.store(QStringLiteral("Count3"), QStringLiteral("2000000000"));
        home.store(QStringLiteral("frmQuick 0"), QStringLiteral("/q/one"));
        home.store(QStringLiteral("frmQuick 2"), QStringLiteral("/q/three"));
        ProgramFixture program(home);
        QVERIFY(program.Start());
        const ListBox &myList = *program.app().MyList().List1;
        const ListBox &quick = *program.app().Quick().List1;
        QCOMPARE(myList.ListCount(), 2);
        QCOMPARE(myList.List(0), QStringLiteral("/p/a.bmp"));
        QCOMPARE(myList.List(1), QStringLiteral("/p/c.bmp"));
        QCOMPARE(quick.ListCount(), 2);
        QCOMPARE(quick.List(0), QStringLiteral("/q/one"));
        QCOMPARE(quick.List(1), QStringLiteral("/q/three"));
        program.Run("ComExit", [&] { program.F1().ComExit_Click(); });
        QCOMPARE(home.stored(QStringLiteral("Count")), QStringLiteral("2"));
        QCOMPARE(home.stored(QStringLiteral(" 1")), QStringLiteral("/p/c.bmp"));
        QCOMPARE(home.stored(QStringLiteral("Count3")), QStringLiteral("2"));
        QCOMPARE(home.stored(QStringLiteral("frmQuick 1")), QStringLiteral("/q/three"));
    }

    // The first page at start is the page of the file list: files of other
    // types and of types switched off are not shown.
    void firstPageIsThePageOfTheFilteredList()
    {
        QTemporaryDir folder;
        WritePicture(folder.filePath(QStringLiteral("a.bmp")), 4, 4);
        WritePicture(folder.filePath(QStringLiteral("b.png")), 4, 4);
        WritePicture(folder.filePath(QStringLiteral("c.gif")), 4, 4);
        QFile text(folder.filePath(QStringLiteral("d.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.close();
        WritePicture(folder.filePath(QStringLiteral("e.bmp")), 4, 4);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.path());
        home.store(QStringLiteral("GifFile"), QStringLiteral(" 0"));
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        QCOMPARE(F1.File1->ListCount(), 2);
        QCOMPARE(program.app().S.FileCount, 2);
        QCOMPARE(F1.lblFileMax->Caption(), QStringLiteral("ﾌｧｲﾙ数= 2"));
        QCOMPARE(F1.ExImage1[0]->ToolTipText(), folder.filePath(QStringLiteral("a.bmp")));
        QCOMPARE(F1.ExImage1[1]->ToolTipText(), folder.filePath(QStringLiteral("e.bmp")));
        QCOMPARE(F1.ExImage1[2]->ToolTipText(), QString());
        QCOMPARE(F1.ImageName[1]->Text(), QStringLiteral("e.bmp"));
        QCOMPARE(F1.ImageName[2]->Text(), QString());
    }

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_Recovery)
#include "tst_Recovery.moc"
