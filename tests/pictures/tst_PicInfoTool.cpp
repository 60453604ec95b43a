// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace F = PictureFixtures;

// kivo-picinfo run as a child process on files the test writes.
class tst_PicInfoTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lines_data();
    void lines();
    void writesPng();
    void usage();

private:
    struct Run
    {
        // Stays at -1 when the tool does not start, crashes or runs past the time limit, which
        // matches none of the exit codes the tests expect.
        int exitCode = -1;
        QStringList lines;
    };
    Run run(const QStringList &arguments);

    QTemporaryDir m_dir;
};

// Waits up to a minute for the tool and collects only its standard output, with empty lines
// dropped, so line counts and indexes refer to lines that have text.
tst_PicInfoTool::Run tst_PicInfoTool::run(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(KIVO_PICINFO), arguments);
    Run result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return result;
}

void tst_PicInfoTool::initTestCase()
{
    // A failure here makes Qt Test skip the other tests, which all write their files into this
    // shared folder or run the tool after it.
    QVERIFY(m_dir.isValid());
}

void tst_PicInfoTool::lines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("exitCode");
    // The himetric sizes follow from 96 pixels to the inch and 2540 units to the inch: 96 pixels
    // give 2540 and 48 give 1270. The cursor's 32 pixels give 846.67, rounded to 847.
    QTest::newRow("bmp") << "a.bmp" << F::Bmp(QSize(96, 48)) << "BMP 96x48 px 2540x1270 himetric" << 0;
    // The format must come from the content, since the name says otherwise.
    QTest::newRow("jpeg named .bmp") << "photo.bmp" << F::Jpeg(QSize(192, 96)) << "JPEG 192x96 px 5080x2540 himetric"
                                     << 0;
    QTest::newRow("cursor") << "a.cur" << F::Icon(F::IconType::Cursor, {QSize(32, 32)})
                            << "CUR 32x32 px 847x847 himetric" << 0;
    QTest::newRow("empty file") << "empty.gif" << QByteArray() << "refused: the file is empty" << 1;
}

void tst_PicInfoTool::lines()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, description);
    QFETCH(int, exitCode);
    const QString path = F::Write(m_dir.path(), name, bytes);
    const Run result = run({path});
    QCOMPARE(result.exitCode, exitCode);
    // Comparing the whole list also proves that one file gives exactly one line, refused or not.
    QCOMPARE(result.lines, QStringList{path + QLatin1Char('\t') + description});
}

void tst_PicInfoTool::writesPng()
{
    const QString bmp = F::Write(m_dir.path(), "quarters.bmp", F::Bmp(QSize(40, 30)));
    // Only the first four bytes of a JPEG, placed between two good files to show that a refusal
    // doesn't stop the ones after it.
    const QString broken = F::Write(m_dir.path(), "broken.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4));
    const QString gif = F::Write(m_dir.path(), "quarters.gif", F::Gif(QSize(20, 10)));
    const QString pngDir = m_dir.filePath("png/out");
    const Run result = run({"--png", pngDir, bmp, broken, gif});
    // One refused file is enough for exit code 1, even though the other two are written.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.lines.size(), 3);
    QVERIFY(result.lines[1].startsWith(broken + "\trefused: "));

    const QImage first(pngDir + "/000-quarters.bmp.png");
    QCOMPARE(first.size(), QSize(40, 30));
    // The two points lie in opposite quarters of the 40x30 picture, so a PNG of a single colour or
    // one turned upside down would fail.
    QCOMPARE(first.pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(first.pixelColor(35, 25), QColor(Qt::white));
    QVERIFY(result.lines[0].endsWith(pngDir + "/000-quarters.bmp.png"));
    // The number is the file's place among the arguments, counting refused ones: the GIF keeps 002
    // and 001 is left unused.
    QCOMPARE(QImage(pngDir + "/002-quarters.gif.png").size(), QSize(20, 10));
    QVERIFY(!QFileInfo::exists(pngDir + "/001-broken.jpg.png"));
}

void tst_PicInfoTool::usage()
{
    // Wrong arguments, here none at all or an option without its folder, give 2, which keeps them
    // apart from the 1 of a refused file.
    QCOMPARE(run({}).exitCode, 2);
    QCOMPARE(run({"--png"}).exitCode, 2);
}

QTEST_GUILESS_MAIN(tst_PicInfoTool)
#include "tst_PicInfoTool.moc"
