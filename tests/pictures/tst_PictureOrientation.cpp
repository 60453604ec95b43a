// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"
#include "pictures/QtPictureLoader.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace F = PictureFixtures;

namespace {

constexpr QSize StoredSize(64, 32);

// An EXIF APP1 segment holding one tag: the orientation (0x0112, a SHORT).
QByteArray exifSegment(int orientation)
{
    QByteArray tiff("MM\0\x2A", 4);
    auto putBig16 = [&tiff](quint16 value) { tiff.append(char(value >> 8)).append(char(value & 0xFF)); };
    auto putBig32 = [&](quint32 value) {
        putBig16(quint16(value >> 16));
        putBig16(quint16(value & 0xFFFF));
    };
    putBig32(8); // offset of the first directory
    putBig16(1); // one entry
    putBig16(0x0112);
    putBig16(3); // SHORT
    putBig32(1); // one value
    putBig16(quint16(orientation));
    putBig16(0);
    putBig32(0); // no next directory

    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    const quint16 length = quint16(payload.size() + 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    return segment + payload;
}

// A JPEG of the quarters as stored, with the orientation tag right after its
// start-of-image marker.
QByteArray orientedJpeg(int orientation)
{
    const QByteArray jpeg = F::Jpeg(StoredSize, 100);
    return jpeg.left(2) + exifSegment(orientation) + jpeg.mid(2);
}

QSize himetric(const QSize &px)
{
    return QSize(int(std::lround(px.width() * 2540.0 / 96.0)), int(std::lround(px.height() * 2540.0 / 96.0)));
}

bool near(const QColor &a, const QColor &b)
{
    constexpr int tolerance = 40;
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The colours at the centres of the four quarters of `image`: top left, top
// right, bottom left, bottom right.
void verifyCorners(const QImage &image, const QList<QColor> &expected)
{
    const int w = image.width();
    const int h = image.height();
    const QList<QPoint> points{QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                               QPoint(3 * w / 4, 3 * h / 4)};
    for (int i = 0; i < points.size(); ++i) {
        const QColor actual = image.pixelColor(points[i]);
        QVERIFY2(
            near(actual, expected[i]),
            qPrintable(QStringLiteral("quarter %1: %2 instead of %3").arg(i).arg(actual.name(), expected[i].name())));
    }
}

} // namespace

// JPEG pictures carrying each of the eight EXIF orientations are shown
// upright, whole and as thumbnails, with the sizes of the upright picture.
class tst_PictureOrientation : public QObject
{
    Q_OBJECT

private slots:
    void whole();
    void whole_data() { addOrientationRows(); }
    void thumbnail();
    void thumbnail_data() { addOrientationRows(); }
    void noTag();
    void sameAsReadFromFile();
    void sameAsReadFromFile_data() { addOrientationRows(); }

private:
    static void addOrientationRows();
    QTemporaryDir m_dir;
    QtPictureLoader m_loader;
};

void tst_PictureOrientation::addOrientationRows()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("upright");
    QTest::addColumn<QList<QColor>>("corners");

    // The stored picture has red top left, green top right, blue bottom left
    // and white bottom right; each row gives where they show once upright.
    const QColor r(Qt::red), g(Qt::green), b(Qt::blue), w(Qt::white);
    const QSize wide = StoredSize;
    const QSize tall = StoredSize.transposed();
    QTest::newRow("1 as stored") << 1 << wide << QList<QColor>{r, g, b, w};
    QTest::newRow("2 mirrored") << 2 << wide << QList<QColor>{g, r, w, b};
    QTest::newRow("3 turned half") << 3 << wide << QList<QColor>{w, b, g, r};
    QTest::newRow("4 flipped") << 4 << wide << QList<QColor>{b, w, r, g};
    QTest::newRow("5 transposed") << 5 << tall << QList<QColor>{r, b, g, w};
    QTest::newRow("6 turned right") << 6 << tall << QList<QColor>{b, r, w, g};
    QTest::newRow("7 transversed") << 7 << tall << QList<QColor>{w, g, b, r};
    QTest::newRow("8 turned left") << 8 << tall << QList<QColor>{g, w, r, b};
}

void tst_PictureOrientation::whole()
{
    QFETCH(int, orientation);
    QFETCH(QSize, upright);
    QFETCH(QList<QColor>, corners);
    const QString path =
        F::Write(m_dir.path(), QStringLiteral("whole%1.jpg").arg(orientation), orientedJpeg(orientation));

    QString why;
    const std::optional<Picture> picture = m_loader.Load(path, &why);
    QVERIFY2(picture, qPrintable(why));
    QCOMPARE(picture->image.size(), upright);
    QCOMPARE(picture->pixelSize, upright);
    QCOMPARE(picture->sizeHimetric, himetric(upright));
    verifyCorners(picture->image, corners);
}

void tst_PictureOrientation::thumbnail()
{
    QFETCH(int, orientation);
    QFETCH(QSize, upright);
    QFETCH(QList<QColor>, corners);
    const QString path =
        F::Write(m_dir.path(), QStringLiteral("thumb%1.jpg").arg(orientation), orientedJpeg(orientation));

    // A box that halves the upright picture, so the scaled read is taken.
    const QSize box = upright / 2;
    QString why;
    const std::optional<Picture> picture = m_loader.LoadThumbnail(path, box, &why);
    QVERIFY2(picture, qPrintable(why));
    QCOMPARE(picture->image.size(), box);
    QCOMPARE(picture->pixelSize, upright);
    QCOMPARE(picture->sizeHimetric, himetric(upright));
    verifyCorners(picture->image, corners);
}

// A JPEG without EXIF data reads as before.
void tst_PictureOrientation::noTag()
{
    const QString path = F::Write(m_dir.path(), QStringLiteral("plain.jpg"), F::Jpeg(StoredSize, 100));
    const std::optional<Picture> picture = m_loader.LoadThumbnail(path, QSize(16, 16));
    QVERIFY(picture);
    QCOMPARE(picture->pixelSize, StoredSize);
    QCOMPARE(picture->image.size(), QSize(16, 8));
}

// The loader reads a JPEG from memory; Qt's reader taking the same file
// from disk, with the same scaled size and orientation, gives the same
// pixels, whole and halved.
void tst_PictureOrientation::sameAsReadFromFile()
{
    QFETCH(int, orientation);
    QFETCH(QSize, upright);
    const QString path =
        F::Write(m_dir.path(), QStringLiteral("same%1.jpg").arg(orientation), orientedJpeg(orientation));
    for (const QSize &box : {QSize(), upright / 2}) {
        QImageReader reader(path, "jpeg");
        reader.setAutoTransform(true);
        if (box.isValid())
            reader.setScaledSize(upright.width() == StoredSize.width() ? box : box.transposed());
        const QImage fromFile = reader.read();
        QVERIFY(!fromFile.isNull());
        const std::optional<Picture> picture = box.isValid() ? m_loader.LoadThumbnail(path, box) : m_loader.Load(path);
        QVERIFY(picture);
        QCOMPARE(picture->image, fromFile);
    }
}

QTEST_GUILESS_MAIN(tst_PictureOrientation)
#include "tst_PictureOrientation.moc"
