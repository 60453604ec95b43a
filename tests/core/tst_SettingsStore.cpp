// SPDX-License-Identifier: MIT
#include "core/SettingsStore.h"
#include "tests/support/ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

// The settings store on its real file in a private configuration folder.
class tst_SettingsStore : public QObject
{
    Q_OBJECT

    static void writeSettingsFile(const TestHome &home, const QByteArray &content)
    {
        // Opening a file for writing does not create its parent folders, so the folder has to be
        // made first.
        QDir().mkpath(QFileInfo(home.settingsFile()).path());
        QFile file(home.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A file that cannot be opened gives the same empty result as an empty one, so comparisons
    // against non-empty content also prove that the file exists.
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // The store must name its file even though nothing has been saved, and a missing key reads as
    // an empty string, not as an error.
    void absentKeyReadsEmpty()
    {
        TestHome home;
        SettingsStore store;
        QCOMPARE(store.Get(QStringLiteral("Dir")), QString());
        QCOMPARE(store.fileName(), home.settingsFile());
    }

    void keysIgnoreCaseAndKeepFirstSpelling()
    {
        TestHome home;
        SettingsStore store;
        store.Save(QStringLiteral("FIleSizeFlg"), QStringLiteral(" 1"));
        QCOMPARE(store.Get(QStringLiteral("FileSizeFlg")), QStringLiteral(" 1"));
        store.Save(QStringLiteral("FileSizeFlg"), QStringLiteral(" 0"));
        // A list of exactly one key shows that the second save changed the value under the first
        // spelling and did not add a second entry.
        QCOMPARE(home.storedKeys(), QStringList{QStringLiteral("FIleSizeFlg")});
        QCOMPARE(home.stored(QStringLiteral("FIleSizeFlg")), QStringLiteral(" 0"));
    }

    // The rows hold what an INI file could lose or misread: blanks in keys, leading blanks in
    // values, characters outside ASCII, and the comma and semicolon, which have a meaning of their
    // own in that format.
    void keysWithBlanksRoundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("list index") << " 0"
                                    << "/home/user/a.bmp";
        QTest::newRow("quick index") << "frmQuick 12"
                                     << "/home/user/pictures";
        QTest::newRow("japanese value") << "Dir"
                                        << "/home/user/写真 ﾌｫﾙﾀﾞ";
        QTest::newRow("value with separators") << "DefEdit"
                                               << "/usr/bin/gimp;x=1,2";
        QTest::newRow("leading blank kept") << "Wait"
                                            << " .5";
    }
    void keysWithBlanksRoundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestHome home;
        {
            // The inner scope destroys this store before the next one is made, so the value read
            // back comes from the file and not from memory.
            SettingsStore store;
            store.Save(key, value);
        }
        SettingsStore reread;
        QCOMPARE(reread.Get(key), value);
    }

    void writesAreOnDiskAtOnce()
    {
        TestHome home;
        SettingsStore store;
        store.Save(QStringLiteral("ImageBoxN"), QStringLiteral(" 24"));
        // The store is still alive here, so the value cannot have reached the file through its
        // destructor.
        QCOMPARE(home.stored(QStringLiteral("ImageBoxN")), QStringLiteral(" 24"));
    }

    void eraseAllRemovesStoreAndFailsWhenEmpty()
    {
        TestHome home;
        SettingsStore store;
        // False means that there was nothing to erase; the last check expects the same after a
        // successful erase.
        QVERIFY(!store.EraseAll());
        store.Save(QStringLiteral("Dir"), QStringLiteral("/tmp"));
        QVERIFY(store.EraseAll());
        QVERIFY(!QFile::exists(home.settingsFile()));
        // The same store object is asked again, so values it holds in memory must go together with
        // the file.
        QCOMPARE(store.Get(QStringLiteral("Dir")), QString());
        QVERIFY(!store.EraseAll());
    }

    void damagedFileReadsEmptyAndIsKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The length is passed because the literal starts with a zero byte; without it the array
        // would end there and be empty.
        QTest::newRow("binary bytes") << QByteArray("[StartUp]\nDir=/tmp\n") + QByteArray("\x00\x01\x02", 3);
        // The bytes FF and FE cannot occur in valid UTF-8, so the text cannot be decoded.
        QTest::newRow("invalid utf-8") << QByteArray("[StartUp]\nDir=/tmp/\xff\xfe\n");
        QTest::newRow("line without key") << QByteArray("[StartUp]\nDir=/tmp\ngarbage line\n");
    }
    void damagedFileReadsEmptyAndIsKept()
    {
        QFETCH(QByteArray, content);
        TestHome home;
        QDir().mkpath(QFileInfo(home.settingsFile()).path());
        QFile file(home.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the bytes, so the store finds the complete file when it opens it.
        file.close();

        SettingsStore store;
        // Some rows hold a well-formed Dir line, yet it must read as empty: a damaged file is
        // dropped as a whole and not used in part.
        QCOMPARE(store.Get(QStringLiteral("Dir")), QString());
        store.Save(QStringLiteral("ImageBoxN"), QStringLiteral(" 12"));
        QCOMPARE(store.Get(QStringLiteral("ImageBoxN")), QStringLiteral(" 12"));
        // Asked again after the save, so that writing the new file does not bring back values from
        // the damaged one.
        QCOMPARE(store.Get(QStringLiteral("Dir")), QString());
        // The damaged file is kept beside the new one, byte for byte.
        QFile kept(home.settingsFile() + QStringLiteral(".damaged"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
    }

    // Files that QSettings reads in part: what it read would not be written
    // back the same, so the file is kept as it was before the first write,
    // and what could be read is still there.
    void lossyFileIsKeptBeforeTheFirstWrite_data()
    {
        // The second column names a key that must still read as "/tmp", which separates these
        // files from the damaged ones, where nothing is read.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("readable");
        QTest::newRow("unbalanced quote")
            << QByteArray("[StartUp]\nDir=/tmp\nBmpEdit=\"/usr/bin/gimp\nJpgEdit=/usr/bin/"
                          "gthumb\n[Other]\nKeep=1\n")
            << "Dir";
        QTest::newRow("control character") << QByteArray("[StartUp]\nDir=/tmp\nDefEdit=/usr/bin/\x01x\n") << "Dir";
        // Only one of the two Wait values can survive a rewrite, so saving would lose the other.
        QTest::newRow("duplicate key") << QByteArray("[StartUp]\nDir=/tmp\nWait=1\nWait=2\n") << "Dir";
    }
    void lossyFileIsKeptBeforeTheFirstWrite()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, readable);
        TestHome home;
        writeSettingsFile(home, content);
        SettingsStore store;
        // The state is checked before the first save, since that save replaces the file's content.
        QCOMPARE(store.State(), SettingsStore::FileState::Lossy);
        QCOMPARE(store.Get(readable), QStringLiteral("/tmp"));
        store.Save(QStringLiteral("ImageBoxN"), QStringLiteral(" 24"));
        // A lossy file is kept under both names, while a clean one gets only the ".bak" copy.
        QCOMPARE(fileBytes(home.settingsFile() + QStringLiteral(".damaged")), content);
        QCOMPARE(fileBytes(home.settingsFile() + QStringLiteral(".bak")), content);
        QCOMPARE(home.stored(QStringLiteral("ImageBoxN")), QStringLiteral(" 24"));
    }

    // A group the program does not know survives the program's writes, and
    // the file before the run is kept once, as it was.
    void previousFileIsKeptOnceAndOtherGroupsSurvive()
    {
        TestHome home;
        const QByteArray before("[StartUp]\nDir=/tmp\n\n[Elsewhere]\nName=kept\n");
        writeSettingsFile(home, before);
        SettingsStore store;
        QCOMPARE(store.State(), SettingsStore::FileState::Clean);
        store.Save(QStringLiteral("Dir"), QStringLiteral("/home"));
        // The second save is what tests "once": if each write made a new copy, ".bak" would now
        // hold "/home" and no longer the first content.
        store.Save(QStringLiteral("Wait"), QStringLiteral(" .5"));
        QCOMPARE(fileBytes(home.settingsFile() + QStringLiteral(".bak")), before);
        QVERIFY(!QFile::exists(home.settingsFile() + QStringLiteral(".damaged")));
        // A plain QSettings reads the file without the store, so the foreign group is checked as
        // it lies on disk.
        QSettings raw(home.settingsFile(), QSettings::IniFormat);
        QCOMPARE(raw.value(QStringLiteral("Elsewhere/Name")).toString(), QStringLiteral("kept"));
        QCOMPARE(raw.value(QStringLiteral("StartUp/Dir")).toString(), QStringLiteral("/home"));
    }

    // A batch writes nothing until it ends, then everything at once.
    void batchWritesOnceAtItsEnd()
    {
        TestHome home;
        SettingsStore store;
        {
            // The batch needs a name: an unnamed temporary would end at the semicolon, and each
            // save below would then write at once.
            const SettingsStore::Batch batch(store);
            for (int i = 0; i < 50; ++i)
                store.Save(QStringLiteral(" %1").arg(i), QStringLiteral("/p/%1.bmp").arg(i));
            // Nothing is on disk yet, but the next two checks must already see the saved values,
            // so reads inside a batch include what is still waiting to be written.
            QVERIFY(!QFile::exists(home.settingsFile()));
            QCOMPARE(store.Get(QStringLiteral(" 49")), QStringLiteral("/p/49.bmp"));
            QCOMPARE(store.KeyCount(), 50);
        }
        // The batch ended with the scope above, and the store is still alive, so it was the end of
        // the batch that wrote all 50 keys.
        QCOMPARE(home.stored(QStringLiteral(" 49")), QStringLiteral("/p/49.bmp"));
        QCOMPARE(home.storedKeys().size(), 50);
    }

    // Keys written under other spellings by another reader of the file are
    // found under any case, and the first spelling stays.
    void keysReadFromTheFileIgnoreCase()
    {
        TestHome home;
        // The quotes keep the leading blank, which QSettings would otherwise strip from the value.
        writeSettingsFile(home, QByteArray("[StartUp]\nFIleSizeFlg=\" 1\"\n"));
        SettingsStore store;
        QCOMPARE(store.Get(QStringLiteral("filesizeflg")), QStringLiteral(" 1"));
        store.Save(QStringLiteral("FileSizeFlg"), QStringLiteral(" 0"));
        QCOMPARE(home.storedKeys(), QStringList{QStringLiteral("FIleSizeFlg")});
        QCOMPARE(store.KeyCount(), 1);
    }

    // Blanks in keys and characters outside ASCII are stored in escaped or encoded form; the
    // damage check must accept what the store itself wrote.
    void qsettingsOwnFileIsNotDamaged()
    {
        TestHome home;
        {
            SettingsStore store;
            store.Save(QStringLiteral(" 0"), QStringLiteral("/a/b c.bmp"));
            store.Save(QStringLiteral("Dir"), QStringLiteral("/写真"));
        }
        SettingsStore store;
        QCOMPARE(store.Get(QStringLiteral(" 0")), QStringLiteral("/a/b c.bmp"));
        QVERIFY(!QFile::exists(home.settingsFile() + QStringLiteral(".damaged")));
    }
};

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_SettingsStore.moc"
