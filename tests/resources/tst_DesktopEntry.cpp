// SPDX-License-Identifier: MIT
#include <QFile>
#include <QTest>

namespace {

// The value of `key` in the entry's [Desktop Entry] group.
QString valueOf(const QString &entry, const QString &key)
{
    for (const QString &line : entry.split(QLatin1Char('\n'))) {
        // The equals sign is part of the match, so a key that merely begins another one does not
        // count: "Exec" finds "Exec=kivo %F" but not "ExecFoo=1". The first matching line wins.
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    // A missing key reads as an empty value, so the comparisons below fail on it without a
    // separate check.
    return {};
}

} // namespace

// The desktop entry passes the files chosen to the program and names the
// types it reads under one main category.
class tst_DesktopEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test runs this once before the tests, which all read m_entry.
        QFile file(QStringLiteral(KIVO_DESKTOP_ENTRY));
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_entry = QString::fromUtf8(file.readAll());
    }

    // %F stands for a list of files, so several chosen files arrive in one start of the program.
    void passesFiles() { QCOMPARE(valueOf(m_entry, QStringLiteral("Exec")), QStringLiteral("kivo %F")); }

    void oneMainCategory()
    {
        const QStringList main{"AudioVideo", "Audio",  "Video",   "Development", "Education", "Game",   "Graphics",
                               "Network",    "Office", "Science", "Settings",    "System",    "Utility"};
        int count = 0;
        // A closing semicolon leaves an empty last item, which is not a main category:
        // "Graphics;Viewer;" splits into three items and counts 1.
        for (const QString &category : valueOf(m_entry, QStringLiteral("Categories")).split(QLatin1Char(';')))
            count += main.contains(category) ? 1 : 0;
        QCOMPARE(count, 1);
    }

    void types_data()
    {
        QTest::addColumn<QString>("type");
        for (const char *type : {"image/bmp", "image/gif", "image/jpeg", "image/vnd.microsoft.icon",
                                 "image/x-win-bitmap", "image/wmf", "image/emf", "audio/x-wav"})
            QTest::newRow(type) << QString::fromLatin1(type);
    }

    void types()
    {
        QFETCH(QString, type);
        // Whole items are compared, so a longer type that contains this one does not satisfy the
        // test.
        QVERIFY(valueOf(m_entry, QStringLiteral("MimeType")).split(QLatin1Char(';')).contains(type));
    }

private:
    QString m_entry;
};

QTEST_GUILESS_MAIN(tst_DesktopEntry)
#include "tst_DesktopEntry.moc"
