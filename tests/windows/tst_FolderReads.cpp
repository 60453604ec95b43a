// SPDX-License-Identifier: MIT
#include "controls/CheckBox.h"
#include "controls/GraphicButton.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/FileListBox.h"
#include "files/FolderListing.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmMain.h"
#include "windows/frmOption.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Performs one main-window action per row in a program showing a folder of two pictures, with a
// second folder of three at hand, and counts the folder reads the action costs. FolderReadCount is
// sampled after the start and compared as a difference, so reads made while starting do not enter
// the result. The folder on show at the end must have been read exactly once and the other one not
// at all.
enum class Action { ChangeFolder, Refresh, ChangeDrive, OptionsOk, OptionsOkWithNewTypes };

} // namespace

// The data table keeps its columns by meta type, so the enum has to be declared as one. The macro
// must stand outside a namespace, hence its place after the anonymous one.
Q_DECLARE_METATYPE(Action)

// Each common action reads the folder it shows once: the folder list's read
// serves the file list, and nothing refreshes the file list before the page
// is loaded.
class tst_FolderReads : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void oneReadPerAction_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("showsOther"); // the action ends on the other folder
        QTest::addColumn<int>("files");       // the files listed after it
        QTest::newRow("folder change") << Action::ChangeFolder << true << 3;
        QTest::newRow("refresh") << Action::Refresh << false << 2;
        QTest::newRow("drive change") << Action::ChangeDrive << true << 3;
        QTest::newRow("options OK") << Action::OptionsOk << false << 2;
        // The start folder holds a.bmp and b.jpg, so leaving out the BMP type lists one file.
        QTest::newRow("options OK with a type fewer") << Action::OptionsOkWithNewTypes << false << 1;
    }

    void oneReadPerAction()
    {
        QFETCH(Action, action);
        QFETCH(bool, showsOther);
        QFETCH(int, files);
        QTemporaryDir start;
        QTemporaryDir other;
        WritePicture(start.filePath(QStringLiteral("a.bmp")), 4, 4);
        WritePicture(start.filePath(QStringLiteral("b.jpg")), 4, 4);
        for (const char *name : {"c.bmp", "d.bmp", "e.jpg"})
            WritePicture(other.filePath(QString::fromLatin1(name)), 4, 4);
        TestHome home;
        home.store(QStringLiteral("Dir"), start.path());
        ProgramFixture program(home);
        const QString otherRoot = other.path();
        // Replaced before Start, so that the drive list offers the second folder as a drive beside
        // the root.
        program.platform().drives = [otherRoot] { return QStringList{QDir::rootPath(), otherRoot}; };
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        frmOption &options = program.app().Option();
        const QString startFolder = QDir::toNativeSeparators(start.path());
        const QString otherFolder = QDir::toNativeSeparators(other.path());
        const int startBefore = FolderReadCount(startFolder);
        const int otherBefore = FolderReadCount(otherFolder);

        switch (action) {
        case Action::ChangeFolder:
            program.Run("Dir1", [&] { F1.Dir1->SetPath(other.path()); });
            break;
        case Action::Refresh:
            QTest::mouseClick(F1.ComReDo, Qt::LeftButton);
            break;
        case Action::ChangeDrive:
            // Emits the signal of a user's choice directly. The index is looked up by the drive's
            // data, so its place in the list does not matter.
            emit F1.Drive1->activated(F1.Drive1->findData(otherRoot));
            break;
        case Action::OptionsOk:
        case Action::OptionsOkWithNewTypes:
            QTest::mouseClick(F1.ComSet, Qt::LeftButton);
            // The type is switched while the options are open, before ComExit is pressed, so that
            // leaving them has a changed type to apply.
            if (action == Action::OptionsOkWithNewTypes)
                QTest::mouseClick(options.CheBMP, Qt::LeftButton, {}, QPoint(6, options.CheBMP->height() / 2));
            QTest::mouseClick(options.ComExit, Qt::LeftButton);
            break;
        }

        QCOMPARE(F1.Dir1->Path(), showsOther ? otherFolder : startFolder);
        QCOMPARE(F1.File1->ListCount(), files);
        // A refresh must give 1 here and 0 below, a drive change 0 and 1. A second read of the
        // same folder would show as 2.
        QCOMPARE(FolderReadCount(startFolder) - startBefore, showsOther ? 0 : 1);
        QCOMPARE(FolderReadCount(otherFolder) - otherBefore, showsOther ? 1 : 0);
    }

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_FolderReads)
#include "tst_FolderReads.moc"
