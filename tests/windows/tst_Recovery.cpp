// SPDX-License-Identifier: MIT
#include "core/KivoError.h"
#include "files/DirListBox.h"
#include "files/FileListBox.h"
#include "system/MessageBox.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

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

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_Recovery)
#include "tst_Recovery.moc"
