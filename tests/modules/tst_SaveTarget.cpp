// SPDX-License-Identifier: MIT
#include "modules/SaveTarget.h"

#include <QDir>
#include <QTest>

// The path a save writes to, from the name typed in the save dialog.
class tst_SaveTarget : public QObject
{
    Q_OBJECT

private slots:
    void target_data()
    {
        // The platform's own separator goes into both the typed and the expected paths, so the
        // rows hold wherever the test runs.
        const QString s = QDir::separator();
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("path");
        const int path = int(SaveTarget::Outcome::Path);
        // The extension is put on exactly as passed, dot and capitals included.
        QTest::newRow("typed extension replaced") << s + "a" + s + "picture.png"
                                                  << ".ICO" << path << s + "a" + s + "picture.ICO";
        QTest::newRow("no extension: appended") << s + "a" + s + "icon"
                                                << ".ICO" << path << s + "a" + s + "icon.ICO";
        // The cut is at the first dot of the name, not the last: "x.tar.gz" loses ".tar.gz" and
        // becomes "x.BMP".
        QTest::newRow("cut at the first dot") << s + "a" + s + "x.tar.gz"
                                              << ".BMP" << path << s + "a" + s + "x.BMP";
        // Only dots after the last separator count; a cut at the first dot of the whole path would
        // leave just "my".
        QTest::newRow("dot in a folder name kept") << s + "my.photos" + s + "out.png"
                                                   << ".BMP" << path << s + "my.photos" + s + "out.BMP";
        QTest::newRow("dotted folder, plain name") << s + "my.photos" + s + "out"
                                                   << ".BMP" << path << s + "my.photos" + s + "out.BMP";
        // Cutting at the leading dot leaves no name at all, so the result is Invalid with an empty
        // path.
        QTest::newRow("name begins with a dot") << s + "a" + s + ".png"
                                                << ".BMP" << int(SaveTarget::Outcome::Invalid) << QString();
        QTest::newRow("bare name begins with a dot") << ".hidden"
                                                     << ".BMP" << int(SaveTarget::Outcome::Invalid) << QString();
        // A null name means the dialog was cancelled, which is told apart from an invalid name.
        QTest::newRow("cancelled") << QString() << ".BMP" << int(SaveTarget::Outcome::Cancelled) << QString();
    }
    void target()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, extension);
        QFETCH(int, outcome);
        QFETCH(QString, path);
        const SaveTarget target = TargetFor(chosen, extension);
        QCOMPARE(int(target.outcome), outcome);
        QCOMPARE(target.path, path);
    }
};

// The routine works on strings alone, so no GUI application is created.
QTEST_GUILESS_MAIN(tst_SaveTarget)
#include "tst_SaveTarget.moc"
