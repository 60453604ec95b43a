// SPDX-License-Identifier: MIT
#include "system/DataDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The data folder is found beside the program, else under the data folders in
// their order, with no path compiled in.
class tst_DataDir : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;

    // Stops the whole test program on failure, since QVERIFY cannot be used in a function that
    // returns a value. The path is cleaned so that it compares equal to the expected result as
    // text.
    QString make(const QString &relative)
    {
        const QString path = m_root.filePath(relative);
        if (!QDir().mkpath(path))
            qFatal("cannot make %s", qPrintable(path));
        return QDir::cleanPath(path);
    }

private slots:
    void init()
    {
        QVERIFY(m_root.isValid());
        // This removes the root folder as well, so the next line makes it again. Without the
        // clearing, usr/share/kivo from one test would be found by the next.
        QVERIFY(QDir(m_root.path()).removeRecursively());
        QVERIFY(QDir().mkpath(m_root.path()));
    }

    // Both places exist, so the result shows the precedence: from usr/bin the folder ../share/kivo
    // wins over xdg/kivo.
    void besideTheProgramComesFirst()
    {
        const QString program = make(QStringLiteral("usr/bin"));
        const QString beside = make(QStringLiteral("usr/share/kivo"));
        make(QStringLiteral("xdg/kivo"));
        QCOMPARE(FindDataDir(program, {m_root.filePath(QStringLiteral("xdg"))}), beside);
    }

    // "first" exists but has no kivo folder in it and is passed over; "second" then wins over the
    // equally good "third".
    void dataFoldersInTheirOrder()
    {
        const QString program = make(QStringLiteral("opt/bin"));
        make(QStringLiteral("first"));
        const QString second = make(QStringLiteral("second/kivo"));
        make(QStringLiteral("third/kivo"));
        const QStringList dataDirs{m_root.filePath(QStringLiteral("first")), m_root.filePath(QStringLiteral("second")),
                                   m_root.filePath(QStringLiteral("third"))};
        QCOMPARE(FindDataDir(program, dataDirs), second);
    }

    // A plain file stands where the folder beside the program would be, and the search must go on
    // to xdg/kivo.
    void aFileNamedKivoIsNoDataFolder()
    {
        const QString program = make(QStringLiteral("usr/bin"));
        make(QStringLiteral("usr/share"));
        QFile file(m_root.filePath(QStringLiteral("usr/share/kivo")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString data = make(QStringLiteral("xdg/kivo"));
        QCOMPARE(FindDataDir(program, {m_root.filePath(QStringLiteral("xdg"))}), data);
    }

    void relativeDataFoldersAreSkipped()
    {
        const QString program = make(QStringLiteral("usr/bin"));
        make(QStringLiteral("relative/kivo"));
        const QString current = QDir::currentPath();
        // From here relative/kivo really exists, so an empty result means that the entry was
        // skipped and not merely missed.
        QVERIFY(QDir::setCurrent(m_root.path()));
        const QString found = FindDataDir(program, {QStringLiteral("relative"), QString()});
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave later tests in the wrong folder.
        QVERIFY(QDir::setCurrent(current));
        QCOMPARE(found, QString());
    }

    void nothingFoundIsEmpty()
    {
        const QString program = make(QStringLiteral("usr/bin"));
        QCOMPARE(FindDataDir(program, {m_root.filePath(QStringLiteral("none"))}), QString());
        QCOMPARE(FindDataDir(program, {}), QString());
    }

    // The test programs stand in build/tests, beside build/share/kivo, as the
    // program stands in build/bin.
    void theBuildTreeLooksLikeAnInstallation()
    {
        QCOMPARE(ResolveDataDir(), QDir::cleanPath(QStringLiteral(KIVO_BUILD_DATA_DIR)));
    }
};

QTEST_GUILESS_MAIN(tst_DataDir)
#include "tst_DataDir.moc"
