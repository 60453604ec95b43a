// SPDX-License-Identifier: MIT
#include "ImmutableFile.h"
#include "TrashHome.h"
#include "files/FileOperationService.h"
#include "tests/support/ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// The leading bytes hold a NUL and two bytes that are not valid UTF-8, so a copy that treated the
// data as text or as a C string would not compare equal. The explicit length of 4 keeps the NUL
// from ending the array early. Appending the name gives each file its own contents: "a.jpg" yields
// 4 + 5 = 9 bytes.
QByteArray contentsFor(const QString &name)
{
    return QByteArray("\x00\x01\xfe\xff", 4) + name.toUtf8();
}

// Needs an existing folder, since opening a file does not create its parents. It stops at the
// first failure and leaves the files already written, so callers wrap it in QVERIFY. A file of the
// same name is overwritten.
bool writeFiles(const QString &dir, const QStringList &names)
{
    for (const QString &name : names) {
        QFile file(dir + u'/' + name);
        // A short write counts as failure too, because the number of bytes written is compared
        // with the full size and not just with -1.
        if (!file.open(QIODevice::WriteOnly) || file.write(contentsFor(name)) != contentsFor(name).size())
            return false;
    }
    return true;
}

// Hidden and System widen the listing to dot files and to odd entries such as broken links, so a
// leftover of that sort cannot go unnoticed. The result is in name order, which is why expected
// lists in the tests are written in that order.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A small memory-backed volume, mounted in a mount namespace of the test's
// own (main) thread so that no other process sees it. Mounting needs the
// right to (CAP_SYS_ADMIN); ok() says whether the volume is there.
class PrivateVolume
{
public:
    // The order matters. The thread first leaves the shared mount namespace, then makes every
    // mount private, and only then mounts. Without the middle step, a mount on a shared parent
    // could spread back to the namespace it came from. If any step fails, m_mounted stays false.
    // The namespace change is not undone, so the thread stays in it after this object is gone.
    PrivateVolume()
    {
        if (!m_dir.isValid() || ::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return;
        m_mounted = ::mount("kivo-test", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            "size=4m") == 0;
    }
    // The destructor body runs before m_dir is destroyed, so the volume is off the mount point by
    // the time QTemporaryDir removes that folder. MNT_DETACH lets the unmount go ahead even if
    // something on the volume is still in use.
    ~PrivateVolume()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    PrivateVolume(const PrivateVolume &) = delete;
    PrivateVolume &operator=(const PrivateVolume &) = delete;

    bool ok() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// The service on a test home, with scripted answers to its dialogs.
struct Service
{
    Service()
        : trashHome(home.path(), home.path() + QStringLiteral("/data"))
    {
    }
    // Names are resolved against dir, so "sub/a.jpg" reaches into a subfolder, and a name without
    // a file behind it is passed on as it is. The null is the dialog owner; confirmation() builds
    // its request itself because it checks that owner.
    OperationResult remove(const QStringList &names, DeleteMode mode)
    {
        QStringList paths;
        for (const QString &name : names)
            paths << dir.filePath(name);
        return service.Delete({paths, mode, nullptr});
    }

    // Declaration order is part of the design: trashHome is built from home.path(), and service is
    // built on prompts. Members are destroyed in reverse, so the service goes before its prompts
    // and the trash set-up before the home folder it lies in.
    TestHome home;
    TrashHome trashHome;
    QTemporaryDir dir;
    ScriptedFilePrompts prompts;
    FileOperationService service{prompts};
};

} // namespace

// QTest columns and QFETCH carry values through Qt's metatype system, so these types must be
// declared to it before the first addColumn that uses them.
Q_DECLARE_METATYPE(DeleteMode)
Q_DECLARE_METATYPE(PromptAnswer)
Q_DECLARE_METATYPE(OperationResult)

// The file-operation service on real files, a real trash and a real
// file system; only the answers to its dialogs are scripted.
class tst_FileOperationService : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and again for each data row, so every row starts in a fresh,
    // empty current folder.
    void init()
    {
        // Anything Qt wrongly put beside the current folder shows up here.
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }
    void cleanup()
    {
        // Comparing the list itself, and not just its size, makes a failure print the stray names.
        // Hidden entries count as well.
        QCOMPARE(QDir(m_cwd->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void confirmation_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<DeleteMode>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // Both rows for permanent deletion end with this warning, and the rows for the trash must
        // not show it, because the whole text is compared.
        const QString noUndo = QStringLiteral("削除したファイルはごみ箱に移動されず、元に戻すことはできません。");
        QTest::newRow("one file to the trash") << QStringList{"a.jpg"} << DeleteMode::ToTrash << "ファイルの削除"
                                               << "'a.jpg' をごみ箱に移動しますか?";
        QTest::newRow("three files to the trash")
            << QStringList{"a.jpg", "b.jpg", "c.jpg"} << DeleteMode::ToTrash << "複数項目の削除"
            << "これらの 3 個の項目をごみ箱に移動しますか?";
        QTest::newRow("one file for good") << QStringList{"写真.jpg"} << DeleteMode::Permanently << "ファイルの削除"
                                           << "'写真.jpg' を完全に削除しますか?\n\n" + noUndo;
        QTest::newRow("two files for good")
            << QStringList{"a.jpg", "b.jpg"} << DeleteMode::Permanently << "複数項目の削除"
            << "これらの 2 個の項目を完全に削除しますか?\n\n" + noUndo;
    }
    void confirmation()
    {
        QFETCH(QStringList, names);
        QFETCH(DeleteMode, mode);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Service s;
        QVERIFY(writeFiles(s.dir.path(), names));
        // The widget is never shown; only its address matters, to prove that the owner in the
        // request reaches the prompt.
        QWidget owner;
        QStringList paths;
        for (const QString &name : names)
            paths << s.dir.filePath(name);

        // The answer has to be queued before the call, because Delete asks and returns its result
        // within that one call.
        s.prompts.Answer(PromptAnswer::Cancel);
        QCOMPARE(s.service.Delete({paths, mode, &owner}), OperationResult::Cancelled);
        QCOMPARE(s.prompts.asked.size(), 1);
        const FilePrompt &asked = s.prompts.asked.first();
        QCOMPARE(asked.kind, mode == DeleteMode::ToTrash ? PromptKind::ConfirmTrash : PromptKind::ConfirmDelete);
        QCOMPARE(asked.title, title);
        QCOMPARE(asked.text, text);
        QCOMPARE(asked.owner, &owner);
        // Declined: nothing touched, no progress begun.
        QCOMPARE(filesIn(s.dir.path()), names);
        QVERIFY(s.prompts.progressTitles.isEmpty());
        QVERIFY(s.trashHome.trash().files().isEmpty());
    }

    void emptyRequestAsksNothing()
    {
        Service s;
        // An empty list is a success and not a cancellation, and even permanent deletion asks for
        // no confirmation when there is nothing to delete.
        QCOMPARE(s.service.Delete({{}, DeleteMode::Permanently, nullptr}), OperationResult::Done);
        QVERIFY(s.prompts.asked.isEmpty());
    }

    void toTheTrash()
    {
        Service s;
        const QStringList names{"a.jpg", "日本語 の名前.bmp", "c.wav"};
        QVERIFY(writeFiles(s.dir.path(), names));
        // A trash information file records the deletion time in whole seconds, so a file trashed
        // at 10:00:05.700 can be stamped 10:00:05. Without the second taken off here, that stamp
        // would lie before the start of the test and fail the range check below.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // No answer is queued, so this relies on the scripted prompts agreeing by default.
        QCOMPARE(s.remove(names, DeleteMode::ToTrash), OperationResult::Done);
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        QCOMPARE(s.prompts.asked.size(), 1);
        QCOMPARE(filesIn(s.dir.path()), QStringList());
        const TrashFolder trash = s.trashHome.trash();
        // The trash is listed by name, so "c.wav" comes before the Japanese name although the
        // request had them the other way round. The progress steps below keep the order of the
        // request.
        QCOMPARE(trash.files(), QStringList({"a.jpg", "c.wav", "日本語 の名前.bmp"}));
        for (const QString &name : names) {
            QCOMPARE(trash.contents(name), contentsFor(name));
            // What a file manager needs to put the file back.
            const TrashInfo info = trash.info(name);
            QVERIFY2(info.valid, qPrintable(name));
            QCOMPARE(info.path, s.dir.filePath(name));
            QVERIFY(info.deletionDate >= before && info.deletionDate <= after);
        }
        QCOMPARE(s.prompts.progressTitles, QStringList{"ごみ箱に移動しています..."});
        // Each step pairs the number of files finished so far with the file about to be handled.
        // Three files therefore give four steps: 0, 1 and 2 with a name, then 3 with none to mark
        // the end.
        const QList<QPair<int, QString>> steps{{0, "a.jpg"}, {1, "日本語 の名前.bmp"}, {2, "c.wav"}, {3, ""}};
        QCOMPARE(s.prompts.steps, steps);
    }

    void trashKeepsFilesOfTheSameName()
    {
        // Two files called "a.jpg" from different folders must both survive in the trash. The name
        // given to the second is left open; the test checks only that there are two entries and
        // that each remembers its own origin.
        Service s;
        QVERIFY(s.dir.isValid());
        QVERIFY(QDir(s.dir.path()).mkdir("sub"));
        QVERIFY(writeFiles(s.dir.path(), {"a.jpg"}));
        QVERIFY(writeFiles(s.dir.filePath("sub"), {"a.jpg"}));
        QCOMPARE(s.remove({"a.jpg"}, DeleteMode::ToTrash), OperationResult::Done);
        QCOMPARE(s.remove({"sub/a.jpg"}, DeleteMode::ToTrash), OperationResult::Done);
        const TrashFolder trash = s.trashHome.trash();
        QCOMPARE(trash.files().size(), 2);
        QStringList origins;
        for (const QString &name : trash.files())
            origins << trash.info(name).path;
        // Sorting makes the check independent of how the trash names the second file. "a.jpg" then
        // comes before "sub/a.jpg" below the same folder.
        origins.sort();
        QCOMPARE(origins, QStringList({s.dir.filePath("a.jpg"), s.dir.filePath("sub/a.jpg")}));
    }

    void trashWithoutDataFolder()
    {
        // Without the user's data folder Qt 6.4 would put the file into
        // "files" under the current folder; the service makes the folder.
        Service s;
        // The folder is removed after Service has been set up, so Delete is what has to make it
        // again.
        QVERIFY(QDir(s.home.path() + QStringLiteral("/data")).removeRecursively());
        QVERIFY(writeFiles(s.dir.path(), {"a.jpg"}));
        QCOMPARE(s.remove({"a.jpg"}, DeleteMode::ToTrash), OperationResult::Done);
        QCOMPARE(s.trashHome.trash().files(), QStringList{"a.jpg"});
        QCOMPARE(s.trashHome.trash().info("a.jpg").path, s.dir.filePath("a.jpg"));
        const QFileInfo data(s.home.path() + QStringLiteral("/data"));
        // The mask keeps just the read bits of group and others, and none may be set. A folder
        // made with mode 0755 would leave both bits and fail, while 0700 gives an empty set.
        QCOMPARE(data.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void permanently()
    {
        Service s;
        QVERIFY(writeFiles(s.dir.path(), {"a.jpg", "b.jpg", "keep.jpg"}));
        QCOMPARE(s.remove({"a.jpg", "b.jpg"}, DeleteMode::Permanently), OperationResult::Done);
        // The untouched third file shows that deletion is limited to the requested paths and does
        // not sweep the folder.
        QCOMPARE(filesIn(s.dir.path()), QStringList{"keep.jpg"});
        QVERIFY(s.trashHome.trash().files().isEmpty());
        QCOMPARE(s.prompts.progressTitles, QStringList{"削除しています..."});
    }

    void fileGone_data()
    {
        QTest::addColumn<DeleteMode>("mode");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<OperationResult>("result");
        QTest::addColumn<QString>("failure");
        const QString toTrash = QStringLiteral("'b.jpg' をごみ箱に移動できません。");
        const QString remove = QStringLiteral("'b.jpg' を削除できません。");
        // In all four rows a.jpg is already gone when b.jpg fails, and it is not brought back.
        // Skip goes on to c.jpg, so nothing is left and the result is SomeFailed; Cancel stops at
        // once, so c.jpg stays and the result is Cancelled.
        QTest::newRow("trash, skip") << DeleteMode::ToTrash << PromptAnswer::Skip << QStringList{}
                                     << OperationResult::SomeFailed << toTrash;
        QTest::newRow("trash, cancel") << DeleteMode::ToTrash << PromptAnswer::Cancel << QStringList{"c.jpg"}
                                       << OperationResult::Cancelled << toTrash;
        QTest::newRow("for good, skip") << DeleteMode::Permanently << PromptAnswer::Skip << QStringList{}
                                        << OperationResult::SomeFailed << remove;
        QTest::newRow("for good, cancel") << DeleteMode::Permanently << PromptAnswer::Cancel << QStringList{"c.jpg"}
                                          << OperationResult::Cancelled << remove;
    }
    void fileGone()
    {
        QFETCH(DeleteMode, mode);
        QFETCH(PromptAnswer, answer);
        QFETCH(QStringList, left);
        QFETCH(OperationResult, result);
        QFETCH(QString, failure);
        Service s;
        // b.jpg went away after the user chose it.
        QVERIFY(writeFiles(s.dir.path(), {"a.jpg", "c.jpg"}));
        // Answers are used in the order they are queued: Yes for the confirmation, then the row's
        // answer for the failure on b.jpg.
        s.prompts.Answer(PromptAnswer::Yes);
        s.prompts.Answer(answer);
        QCOMPARE(s.remove({"a.jpg", "b.jpg", "c.jpg"}, mode), result);

        // One confirmation and one failure. A third prompt would mean that a.jpg or c.jpg had
        // failed as well.
        QCOMPARE(s.prompts.asked.size(), 2);
        const FilePrompt &asked = s.prompts.asked[1];
        QCOMPARE(asked.kind, PromptKind::Failed);
        QCOMPARE(asked.title, QStringLiteral("ファイルの削除"));
        QCOMPARE(asked.text,
                 failure + QStringLiteral("\n\nファイルが見つかりません。既に移動または削除された可能性が"
                                          "あります。\n\nこのファイルをスキップして残りの項目を続けますか?"));
        QCOMPARE(filesIn(s.dir.path()), left);
    }

    void fileThatCannotBeMoved_data()
    {
        QTest::addColumn<DeleteMode>("mode");
        QTest::newRow("to the trash") << DeleteMode::ToTrash;
        QTest::newRow("for good") << DeleteMode::Permanently;
    }
    void fileThatCannotBeMoved()
    {
        QFETCH(DeleteMode, mode);
        Service s;
        QVERIFY(writeFiles(s.dir.path(), {"a.jpg", "b.jpg", "c.jpg"}));
        // Declared after s, so it is destroyed first, before the temporary folder that holds the
        // locked file is removed.
        const ImmutableFile locked(s.dir.filePath("b.jpg"));
        if (!locked.ok())
            QSKIP("this file system or user cannot mark a file immutable");
        s.prompts.Answer(PromptAnswer::Yes);
        s.prompts.Answer(PromptAnswer::Skip);
        QCOMPARE(s.remove({"a.jpg", "b.jpg", "c.jpg"}, mode), OperationResult::SomeFailed);

        QCOMPARE(s.prompts.asked.size(), 2);
        QVERIFY2(s.prompts.asked[1].text.contains(QStringLiteral("アクセスが拒否されました。")),
                 qPrintable(s.prompts.asked[1].text));
        QCOMPARE(filesIn(s.dir.path()), QStringList{"b.jpg"});
        // The files on either side of the locked one must still be handled. In trash mode both
        // a.jpg and c.jpg arrive there; in permanent mode the trash stays empty, so the count of
        // information files below is 2 or 0.
        const QStringList trashed = mode == DeleteMode::ToTrash ? QStringList{"a.jpg", "c.jpg"} : QStringList{};
        QCOMPARE(s.trashHome.trash().files(), trashed);
        // No information file is left for the file that stayed.
        QCOMPARE(QDir(s.home.path() + QStringLiteral("/data/Trash/info")).entryList(QDir::Files).size(),
                 trashed.size());
    }

    void readOnlyFolder_data()
    {
        QTest::addColumn<DeleteMode>("mode");
        QTest::newRow("to the trash") << DeleteMode::ToTrash;
        QTest::newRow("for good") << DeleteMode::Permanently;
    }
    void readOnlyFolder()
    {
        QFETCH(DeleteMode, mode);
        if (::geteuid() == 0)
            QSKIP("root may change a read-only folder");
        Service s;
        QVERIFY(writeFiles(s.dir.path(), {"a.jpg", "b.jpg"}));
        const QFile::Permissions writable = QFileInfo(s.dir.path()).permissions();
        // Read and execute let the owner list the folder and look at its files, but removing or
        // renaming an entry needs write permission on the folder itself. So each file can be found
        // and still fails.
        QVERIFY(QFile::setPermissions(s.dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        const OperationResult result = s.remove({"a.jpg", "b.jpg"}, mode);
        // The permissions are put back before any result is checked. A failing QCOMPARE leaves the
        // function at once, and the temporary folder could then not be emptied.
        QVERIFY(QFile::setPermissions(s.dir.path(), writable));

        QCOMPARE(result, OperationResult::SomeFailed);
        // The confirmation plus one failure for each of the two files: being refused on a.jpg does
        // not end the run, and b.jpg gets its own prompt.
        QCOMPARE(s.prompts.asked.size(), 3);
        QVERIFY(s.prompts.asked[1].text.startsWith(QStringLiteral("'a.jpg'")));
        QVERIFY(s.prompts.asked[2].text.startsWith(QStringLiteral("'b.jpg'")));
        for (int i = 1; i < 3; ++i)
            QVERIFY(s.prompts.asked[i].text.contains(QStringLiteral("アクセスが拒否されました。")));
        QCOMPARE(filesIn(s.dir.path()), QStringList({"a.jpg", "b.jpg"}));
        QVERIFY(s.trashHome.trash().files().isEmpty());
    }

    void stopInTheProgress()
    {
        Service s;
        QVERIFY(writeFiles(s.dir.path(), {"a.jpg", "b.jpg", "c.jpg"}));
        s.prompts.stopAfter = 1;
        // Stopping does not undo finished work: the one file already moved stays in the trash, the
        // other two stay in place, and the result is Cancelled although something was done.
        QCOMPARE(s.remove({"a.jpg", "b.jpg", "c.jpg"}, DeleteMode::ToTrash), OperationResult::Cancelled);
        QCOMPARE(filesIn(s.dir.path()), QStringList({"b.jpg", "c.jpg"}));
        QCOMPARE(s.trashHome.trash().files(), QStringList{"a.jpg"});
    }

    void noUsableTrash_data()
    {
        QTest::addColumn<bool>("otherVolume");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<OperationResult>("result");
        // Two kinds of place and three answers give six rows. The expected outcome depends on the
        // answer alone, so both causes of a missing trash must behave alike.
        for (const bool otherVolume : {false, true}) {
            const char *where = otherVolume ? "volume without a trash" : "home trash cannot be made";
            QTest::addRow("%s, delete", where)
                << otherVolume << PromptAnswer::Yes << QStringList{} << OperationResult::Done;
            QTest::addRow("%s, skip", where)
                << otherVolume << PromptAnswer::Skip << QStringList{"a.jpg", "b.jpg"} << OperationResult::SomeFailed;
            QTest::addRow("%s, cancel", where)
                << otherVolume << PromptAnswer::Cancel << QStringList{"a.jpg", "b.jpg"} << OperationResult::Cancelled;
        }
    }
    void noUsableTrash()
    {
        QFETCH(bool, otherVolume);
        QFETCH(PromptAnswer, answer);
        QFETCH(QStringList, left);
        QFETCH(OperationResult, result);
        Service s;
        // Declared outside the branch so that the volume stays mounted until the end of the test;
        // created inside it, the volume would vanish before the files are written and deleted.
        std::unique_ptr<PrivateVolume> volume;
        QString folder = s.dir.path();
        if (otherVolume) {
            // Its own trash cannot be made (a file stands in its place) and
            // the home trash lies on another volume.
            volume = std::make_unique<PrivateVolume>();
            if (!volume->ok())
                QSKIP("no right to mount a volume here");
            folder = volume->path();
            // ".Trash-" plus the user id is the name the freedesktop trash rules give a user's
            // trash on a volume. With an ordinary file of that name there, the folder cannot be
            // created.
            QVERIFY(writeFiles(folder, {QStringLiteral(".Trash-%1").arg(::getuid())}));
        } else {
            // The data folder would lie below a file.
            QVERIFY(writeFiles(s.home.path(), {"blocker"}));
            // No folder can be created beneath an ordinary file, so this fails even for root,
            // which a read-only folder would not ensure.
            qputenv("XDG_DATA_HOME", QFile::encodeName(s.home.path() + QStringLiteral("/blocker/data")));
        }
        QVERIFY(writeFiles(folder, {"a.jpg", "b.jpg"}));
        // The same answer for each file it is asked about.
        s.prompts.Answer(PromptAnswer::Yes);
        s.prompts.Answer(answer);
        s.prompts.Answer(answer);
        const OperationResult got = s.service.Delete(
            {{QDir(folder).filePath("a.jpg"), QDir(folder).filePath("b.jpg")}, DeleteMode::ToTrash, nullptr});
        QCOMPARE(got, result);

        // Never deleted without asking: the user was asked about a.jpg.
        QVERIFY(s.prompts.asked.size() >= 2);
        QCOMPARE(s.prompts.asked[1].kind, PromptKind::DeleteInstead);
        QCOMPARE(
            s.prompts.asked[1].text,
            QStringLiteral("'a.jpg' はごみ箱に移動できません。この場所ではごみ箱を使用できません。\n\n"
                           "完全に削除しますか? 削除したファイルはごみ箱に移動されず、元に戻すことはできません。"));
        QStringList inFolder = filesIn(folder);
        // The blocking file shows up in the listing because filesIn() includes hidden files. In
        // the rows without a volume it does not exist and this removes nothing.
        inFolder.removeAll(QStringLiteral(".Trash-%1").arg(::getuid()));
        QCOMPARE(inFolder, left);
        QVERIFY(TrashFolder(s.home.path() + QStringLiteral("/data/Trash")).files().isEmpty());
    }

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_FileOperationService)
#include "tst_FileOperationService.moc"
