// SPDX-License-Identifier: MIT
#include "metafile/Metafile.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QtTest>

// Plays the sample metafiles made by other programs, when they are there.
class tst_MetafileCorpus : public QObject
{
    Q_OBJECT

private slots:
    void playsWellFormedFiles_data();
    void playsWellFormedFiles();
    void survivesCorruptedFiles_data();
    void survivesCorruptedFiles();

private:
    static QString corpus();
    static void addFiles(const QStringList &folders);
};

namespace {

// A file that cannot be opened gives the same empty array as an empty file; the tests then hand it
// to the player like any other bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// An EMF whose header bounds are empty says that it draws nothing.
bool declaresNothingDrawn(const QByteArray &bytes)
{
    // The size check comes first because the reads below reach up to byte 19. An EMF starts with
    // its header record, whose 32-bit type is 1; a WMF does not, so it gets false here and is
    // always expected to draw.
    if (bytes.size() < 24 || qFromLittleEndian<quint32>(bytes.constData()) != 1)
        return false;
    const auto left = qFromLittleEndian<qint32>(bytes.constData() + 8);
    const auto right = qFromLittleEndian<qint32>(bytes.constData() + 16);
    // The bounds include both edges, so left 0 and right 0 still means one column of pixels. Only
    // a right edge before the left, such as 0 and -1, is empty.
    return right < left;
}

int opaquePixels(const QImage &image)
{
    int count = 0;
    // The conversion fixes the layout at 32 bits a pixel, which the cast to QRgb below relies on.
    // A pixel with any alpha above 0 counts, so faint edges count too.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(line[x]) != 0;
    }
    return count;
}

} // namespace

QString tst_MetafileCorpus::corpus()
{
    const QString fromEnvironment = qEnvironmentVariable("KIVO_CORPUS");
    return fromEnvironment.isEmpty() ? QStringLiteral(KIVO_CORPUS_DIR) : fromEnvironment;
}

void tst_MetafileCorpus::addFiles(const QStringList &folders)
{
    QTest::addColumn<QString>("path");
    int added = 0;
    for (const QString &folder : folders) {
        const QDir dir(corpus() + QLatin1Char('/') + folder);
        // Lists the folder itself without descending, so "emf" does not pick up the files in
        // "emf/corrupted". A folder that does not exist adds no rows.
        for (const QFileInfo &file : dir.entryInfoList({"*.wmf", "*.emf", "*.WMF", "*.EMF"}, QDir::Files, QDir::Name)) {
            QTest::newRow(qPrintable(folder + QLatin1Char('/') + file.fileName())) << file.absoluteFilePath();
            ++added;
        }
    }
    // The empty path in this row is what both tests turn into a skip.
    if (added == 0)
        QTest::newRow("no corpus") << QString();
}

void tst_MetafileCorpus::playsWellFormedFiles_data()
{
    addFiles({"wmf", "emf"});
}

void tst_MetafileCorpus::playsWellFormedFiles()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("the sample corpus is not there");
    const QByteArray bytes = readAll(path);
    QString why;
    const std::optional<metafile::Info> info = metafile::Probe(bytes, &why);
    QVERIFY2(info.has_value(), qPrintable(why));
    // Fits the picture into 800 x 800, enlarging small ones: 1600 x 400 becomes 800 x 200. A very
    // flat 4000 x 2 would come to 800 x 0, so each side is raised to at least 1.
    const QSize size = info->naturalPixels.scaled(QSize(800, 800), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const QImage image = metafile::Render(bytes, size, &why);
    QVERIFY2(!image.isNull(), qPrintable(why));
    QCOMPARE(image.size(), size);
    const int opaque = opaquePixels(image);
    qInfo("%s: %dx%d px, %dx%d himetric, %d of %d pixels drawn", qPrintable(QFileInfo(path).fileName()),
          info->naturalPixels.width(), info->naturalPixels.height(), info->sizeHimetric.width(),
          info->sizeHimetric.height(), opaque, size.width() * size.height());
    if (!declaresNothingDrawn(bytes))
        QVERIFY(opaque > 0);
}

void tst_MetafileCorpus::survivesCorruptedFiles_data()
{
    addFiles({"emf/corrupted"});
}

void tst_MetafileCorpus::survivesCorruptedFiles()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("the sample corpus is not there");
    const QByteArray bytes = readAll(path);
    QString why;
    const std::optional<metafile::Info> info = metafile::Probe(bytes, &why);
    const QSize size =
        info ? info->naturalPixels.scaled(QSize(400, 400), Qt::KeepAspectRatio).expandedTo(QSize(1, 1)) : QSize(64, 64);
    const QImage image = metafile::Render(bytes, size, &why);
    QCOMPARE(info.has_value(), !image.isNull());
    if (image.isNull()) {
        QVERIFY(!why.isEmpty());
        qInfo("%s: refused (%s)", qPrintable(QFileInfo(path).fileName()), qPrintable(why));
    } else {
        qInfo("%s: drawn, %d of %d pixels", qPrintable(QFileInfo(path).fileName()), opaquePixels(image),
              size.width() * size.height());
    }
}

QTEST_MAIN(tst_MetafileCorpus)
#include "tst_MetafileCorpus.moc"
