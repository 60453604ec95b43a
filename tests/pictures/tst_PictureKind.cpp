// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"
#include "pictures/IconDirectory.h"
#include "pictures/PictureKind.h"

#include <QTest>

namespace F = PictureFixtures;

// Feeds picture headers and icon directories to the code that names a file's kind, picks an icon
// image and repairs a directory entry. Qt Test calls each slot ending in _data first, then runs
// the slot of the same name without that ending once per row, which fetches its columns by name.
// The inputs are built in memory by the fixtures. Many of the bad ones are good files with a
// single byte changed, so a failing row points at one check. Declaring the metatype lets
// PictureKind serve as a column type.
Q_DECLARE_METATYPE(PictureKind)

// The kind of a picture file is found from its first bytes.
class tst_PictureKind : public QObject
{
    Q_OBJECT

private slots:
    void detect_data();
    void detect();
    void names_data();
    void names();
    void preferredIconImage_data();
    void preferredIconImage();
    void repairedIcon();
    void repairLeavesDamagedDirectoriesAlone_data();
    void repairLeavesDamagedDirectoriesAlone();
};

void tst_PictureKind::detect_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PictureKind>("kind");

    const QByteArray wmf = F::PlaceableWmf(QSize(2540, 1270));
    const QByteArray emf = F::Emf(QSize(2540, 1270));
    QByteArray ico = F::Icon(F::IconType::Icon, {QSize(16, 16)});
    QByteArray gif87 = F::Gif(QSize(4, 4));
    // Both GIF signatures are six bytes long, so the swap leaves the rest of the file in place.
    gif87.replace(0, 6, "GIF87a");

    QTest::newRow("bmp") << F::Bmp(QSize(4, 4)) << PictureKind::Bmp;
    QTest::newRow("jpeg") << F::Jpeg(QSize(4, 4)) << PictureKind::Jpeg;
    QTest::newRow("gif89a") << F::Gif(QSize(4, 4)) << PictureKind::Gif;
    QTest::newRow("gif87a") << gif87 << PictureKind::Gif;
    QTest::newRow("icon") << ico << PictureKind::Ico;
    QTest::newRow("cursor") << F::Icon(F::IconType::Cursor, {QSize(16, 16)}) << PictureKind::Cur;
    QTest::newRow("placeable wmf") << wmf << PictureKind::Wmf;
    // The placeable header takes 22 bytes. What follows is a complete plain WMF, so one fixture
    // covers both forms.
    QTest::newRow("plain wmf") << wmf.mid(22) << PictureKind::Wmf;
    QTest::newRow("emf") << emf << PictureKind::Emf;

    QByteArray noSignature = emf;
    // The EMF signature fills bytes 40 to 43 as a space and the letters EMF, so this spoils its E.
    noSignature[41] = 'X';
    QByteArray wmfHeaderSize8 = wmf.mid(22);
    // Bytes 2 and 3 hold the header size in 16-bit words, low byte first. A valid header has 9.
    wmfHeaderSize8[2] = 8;
    QByteArray iconType3 = ico;
    // Byte 2 is the low byte of the directory type, where 1 is an icon and 2 a cursor.
    iconType3[2] = 3;
    QByteArray iconNoImages = ico;
    iconNoImages[4] = 0;
    QByteArray iconBadEntry = ico;
    // The first entry starts at byte 6, after the directory header, and its fourth byte is
    // reserved and must be zero.
    iconBadEntry[9] = 1;
    QTest::newRow("empty") << QByteArray() << PictureKind::Unknown;
    QTest::newRow("text") << QByteArray("hello, world\n") << PictureKind::Unknown;
    // The length is passed because the literal holds zero bytes, at which a plain C string would
    // end.
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << PictureKind::Unknown;
    QTest::newRow("jpeg marker cut short") << QByteArray("\xFF\xD8", 2) << PictureKind::Unknown;
    QTest::newRow("emf without signature") << noSignature << PictureKind::Unknown;
    QTest::newRow("wmf header of 8 words") << wmfHeaderSize8 << PictureKind::Unknown;
    QTest::newRow("icon directory of type 3") << iconType3 << PictureKind::Unknown;
    QTest::newRow("icon directory without images") << iconNoImages << PictureKind::Unknown;
    QTest::newRow("icon entry reserved byte set") << iconBadEntry << PictureKind::Unknown;
    QTest::newRow("zeros") << QByteArray(64, '\0') << PictureKind::Unknown;
}

void tst_PictureKind::detect()
{
    QFETCH(QByteArray, bytes);
    QFETCH(PictureKind, kind);
    // Detection has to manage with this many leading bytes. Shorter inputs, such as the empty row,
    // pass through left() unchanged.
    QCOMPARE(DetectPictureKind(bytes.left(PictureKindHeadBytes)), kind);
}

void tst_PictureKind::names_data()
{
    QTest::addColumn<PictureKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("bmp") << PictureKind::Bmp << "BMP";
    QTest::newRow("ico") << PictureKind::Ico << "ICO";
    QTest::newRow("cur") << PictureKind::Cur << "CUR";
    QTest::newRow("gif") << PictureKind::Gif << "GIF";
    QTest::newRow("jpeg") << PictureKind::Jpeg << "JPEG";
    QTest::newRow("wmf") << PictureKind::Wmf << "WMF";
    QTest::newRow("emf") << PictureKind::Emf << "EMF";
    QTest::newRow("unknown") << PictureKind::Unknown << "";
}

void tst_PictureKind::names()
{
    QFETCH(PictureKind, kind);
    QFETCH(QString, name);
    QCOMPARE(PictureKindName(kind), name);
}

void tst_PictureKind::preferredIconImage_data()
{
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<int>("image");
    QTest::newRow("only one") << QList<QSize>{QSize(16, 16)} << 0;
    // Images count from 0, so 32 x 32 in second place gives 1 although a larger image follows.
    QTest::newRow("32 after 16") << QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48)} << 1;
    QTest::newRow("first of two 32") << QList<QSize>{QSize(48, 48), QSize(32, 32), QSize(32, 16)} << 1;
    QTest::newRow("no 32: the first") << QList<QSize>{QSize(48, 48), QSize(16, 16)} << 0;
}

void tst_PictureKind::preferredIconImage()
{
    QFETCH(QList<QSize>, sizes);
    QFETCH(int, image);
    const QByteArray file = F::Icon(F::IconType::Icon, sizes);
    // With 16, 32 and 48 in the file this gives 1. The shortened copy below keeps the 6-byte
    // header and one 16-byte entry, so the same file then gives 0.
    QCOMPARE(IconDirectory::PreferredImage(file.left(IconDirectory::MaxBytes)), image);
    // A directory cut short only offers the entries it holds.
    QCOMPARE(IconDirectory::PreferredImage(file.left(6 + 16)), 0);
}

void tst_PictureKind::repairedIcon()
{
    QByteArray cursor = F::Icon(F::IconType::Cursor, {QSize(16, 16), QSize(32, 32)});
    cursor[6 + 16 + 1] = 64; // the second entry claims 32 x 64
    // Image 1 has its entry at 6 + 16 = 22, with the width at byte 22 and the height at 23. The
    // type must turn from cursor to icon, and the height must go from the claimed 64 to the 32 of
    // the bitmap.
    const QByteArray repaired = IconDirectory::Repaired(cursor, 1);
    QCOMPARE(repaired.size(), cursor.size());
    QCOMPARE(int(repaired[2]), 1);
    QCOMPARE(int(quint8(repaired[6 + 16])), 32);
    QCOMPARE(int(quint8(repaired[6 + 16 + 1])), 32);
    // Everything else is kept, the first entry included.
    QCOMPARE(repaired.mid(6, 16), cursor.mid(6, 16));
    QCOMPARE(repaired.mid(6 + 32), cursor.mid(6 + 32));
}

void tst_PictureKind::repairLeavesDamagedDirectoriesAlone_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("image");
    const QByteArray icon = F::Icon(F::IconType::Icon, {QSize(16, 16)});
    QByteArray offsetBeyondEnd = icon;
    // The data offset is the last four bytes of the entry, low byte first. Setting the top one to
    // 0x7F gives more than two billion.
    offsetBeyondEnd[6 + 12 + 3] = char(0x7F);
    QByteArray hugeBitmap = icon;
    // The bitmap header starts at 22, after one entry, and its width at 22 + 4. Changing the
    // second byte turns 16 into 16 + 127 * 256 = 32528.
    hugeBitmap[22 + 5] = char(0x7F);
    QTest::newRow("image out of range") << icon << 5;
    QTest::newRow("negative image") << icon << -1;
    QTest::newRow("directory only") << icon.left(22) << 0;
    QTest::newRow("offset beyond the end") << offsetBeyondEnd << 0;
    QTest::newRow("bitmap wider than 256") << hugeBitmap << 0;
}

void tst_PictureKind::repairLeavesDamagedDirectoriesAlone()
{
    QFETCH(QByteArray, file);
    QFETCH(int, image);
    const QByteArray repaired = IconDirectory::Repaired(file, image);
    QCOMPARE(repaired.size(), file.size());
    // The comparison starts after the type byte, so it covers the image count, the entries and the
    // bitmaps.
    QCOMPARE(repaired.mid(3), file.mid(3));
}

// The tests handle bytes and sizes, so a core application without a window system is enough.
QTEST_GUILESS_MAIN(tst_PictureKind)
#include "tst_PictureKind.moc"
