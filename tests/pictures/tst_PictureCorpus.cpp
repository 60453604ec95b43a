// SPDX-License-Identifier: MIT
#include "pictures/PictureDecoder.h"
#include "pictures/QtPictureLoader.h"

#include <QDir>
#include <QHash>
#include <QImageReader>
#include <QTest>

// Files made by other programs: the well-formed ones load at their own size,
// the broken ones are refused or loaded, never crash. Runs when the sample
// collection is present (KIVO_CORPUS, else the build's default location).
class tst_PictureCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void file_data();
    void file();

private:
    QString m_corpus;
    QtPictureLoader m_loader;
};

namespace {

// Folders whose files must load, and those where refusing is as good.
const QStringList MustLoad{"bmp/g", "ico", "gif", "jpeg"};
const QStringList MayRefuse{"bmp/q", "bmp/b"};

// Files of the must-load folders that are truly broken, and why.
const QHash<QString, QString> &broken()
{
    static const QHash<QString, QString> table{
        {"gif/decompression_bomb.gif", "its frame of 65535 x 10751 pixels lies far outside the 32 x 32 screen"},
        {"gif/zero_width.gif", "its logical screen is 0 pixels wide"},
        {"ico/no_cursors.cur", "its directory lists no images"},
    };
    return table;
}

// Sizes checked by hand against another program's reading. Icons show the
// image Windows picks: the first 32 pixels wide, else the first.
const QHash<QString, QSize> &knownSizes()
{
    static const QHash<QString, QSize> table{
        {"ico/black_and_white.ico", QSize(16, 16)},
        {"ico/decompression_bomb.ico", QSize(16, 16)}, // the bitmap claims 65535 x 32767; the entry wins
        {"ico/deerstalker.cur", QSize(32, 32)},
        {"ico/hopper.ico", QSize(16, 16)},
        {"ico/hopper_256x256.ico", QSize(256, 256)},
        {"ico/hopper_mask.ico", QSize(16, 16)},
        {"ico/hopper_unexpected.ico", QSize(16, 16)}, // the entry claims 16 x 32; the bitmap wins
        {"ico/mask_1.cur", QSize(1, 4)},
        {"ico/mask_L.cur", QSize(1, 4)},
        {"ico/python.ico", QSize(32, 32)}, // 16, 32 and 48 pixel images
        {"gif/chi.gif", QSize(320, 240)},
        {"gif/test.colors.gif", QSize(807, 606)},
        {"gif/decompression_bomb_extents.gif", QSize(100, 100)},
        {"bmp/g/pal8nonsquare.bmp", QSize(127, 32)},
        {"bmp/g/pal8w124.bmp", QSize(124, 61)},
        {"bmp/g/pal8topdown.bmp", QSize(127, 64)},
        {"jpeg/ultrahdr.jpg", QSize(1512, 2688)},
        {"jpeg/pil_sample_cmyk.jpg", QSize(100, 100)},
        {"jpeg/truncated_jpeg.jpg", QSize(100, 100)},       // the missing end is filled in
        {"jpeg/hopper_orientation_6.jpg", QSize(128, 128)}, // square: turning keeps the size
        {"jpeg/junk_jpeg_header.jpg", QSize(1024, 768)},
    };
    return table;
}

// The size the file's header states, as Qt's own reader finds it.
QSize statedSize(const QString &path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    const QSize stated(size.width(), std::abs(size.height()));
    // A JPEG turned a quarter by its EXIF orientation is shown upright.
    const bool turned =
        reader.format() == "jpeg" && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    return turned ? stated.transposed() : stated;
}

QString describe(const std::optional<Picture> &picture, const QString &why)
{
    if (!picture)
        return QStringLiteral("refused: ") + why;
    return QStringLiteral("%1 %2x%3")
        .arg(picture->format)
        .arg(picture->pixelSize.width())
        .arg(picture->pixelSize.height());
}

} // namespace

void tst_PictureCorpus::initTestCase()
{
    m_corpus = qEnvironmentVariable("KIVO_CORPUS", QStringLiteral(KIVO_CORPUS_DIR));
    if (!QDir(m_corpus).exists(QStringLiteral("bmp/g")))
        QSKIP(qPrintable(QStringLiteral("no sample collection at %1").arg(m_corpus)));
}

void tst_PictureCorpus::file_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("mustLoad");
    for (const QString &folder : MustLoad + MayRefuse) {
        const QDir dir(m_corpus + QLatin1Char('/') + folder);
        for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) {
            if (file.endsWith(QLatin1String(".md")))
                continue;
            const QString name = folder + QLatin1Char('/') + file;
            QTest::newRow(qPrintable(name)) << name << (MustLoad.contains(folder) && !broken().contains(name));
        }
    }
}

void tst_PictureCorpus::file()
{
    QFETCH(QString, name);
    QFETCH(bool, mustLoad);
    const QString path = m_corpus + QLatin1Char('/') + name;
    const QSize box(73, 47);

    QString why;
    const std::optional<Picture> picture = m_loader.Load(path, &why);
    QString thumbnailWhy;
    const std::optional<Picture> thumbnail = m_loader.LoadThumbnail(path, box, &thumbnailWhy);
    qInfo().noquote() << name << "->" << describe(picture, why);

    QCOMPARE(bool(thumbnail), bool(picture));
    if (!picture) {
        QVERIFY2(!mustLoad, qPrintable(why));
        QVERIFY(!why.isEmpty());
        if (broken().contains(name))
            qInfo().noquote() << "   broken:" << broken().value(name);
        return;
    }
    QVERIFY2(broken().value(name).isEmpty(), "a file listed as broken loads");
    QCOMPARE(picture->image.size(), picture->pixelSize);
    QCOMPARE(thumbnail->pixelSize, picture->pixelSize);
    QCOMPARE(thumbnail->format, picture->format);
    QCOMPARE(thumbnail->image.size(), PictureDecoder::FitWithin(picture->pixelSize, box));
    if (!mustLoad)
        return;
    const QSize expected = knownSizes().value(name, statedSize(path));
    QCOMPARE(picture->pixelSize, expected);
}

QTEST_GUILESS_MAIN(tst_PictureCorpus)
#include "tst_PictureCorpus.moc"
