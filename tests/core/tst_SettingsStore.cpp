// SPDX-License-Identifier: MIT
#include "core/SettingsStore.h"
#include "tests/support/ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// The settings store on its real file in a private configuration folder.
class tst_SettingsStore : public QObject
{
    Q_OBJECT

private slots:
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
        QCOMPARE(home.storedKeys(), QStringList{QStringLiteral("FIleSizeFlg")});
        QCOMPARE(home.stored(QStringLiteral("FIleSizeFlg")), QStringLiteral(" 0"));
    }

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
        QCOMPARE(home.stored(QStringLiteral("ImageBoxN")), QStringLiteral(" 24"));
    }

    void eraseAllRemovesStoreAndFailsWhenEmpty()
    {
        TestHome home;
        SettingsStore store;
        QVERIFY(!store.EraseAll());
        store.Save(QStringLiteral("Dir"), QStringLiteral("/tmp"));
        QVERIFY(store.EraseAll());
        QVERIFY(!QFile::exists(home.settingsFile()));
        QCOMPARE(store.Get(QStringLiteral("Dir")), QString());
        QVERIFY(!store.EraseAll());
    }

    void damagedFileReadsEmptyAndIsKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("binary bytes") << QByteArray("[StartUp]\nDir=/tmp\n") + QByteArray("\x00\x01\x02", 3);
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
        file.close();

        SettingsStore store;
        QCOMPARE(store.Get(QStringLiteral("Dir")), QString());
        store.Save(QStringLiteral("ImageBoxN"), QStringLiteral(" 12"));
        QCOMPARE(store.Get(QStringLiteral("ImageBoxN")), QStringLiteral(" 12"));
        QCOMPARE(store.Get(QStringLiteral("Dir")), QString());
        // The damaged file is kept beside the new one, byte for byte.
        QFile kept(home.settingsFile() + QStringLiteral(".damaged"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
    }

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
