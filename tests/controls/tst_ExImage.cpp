// SPDX-License-Identifier: MIT
#include "BeepCounter.h"
#include "CursorProbeLoader.h"
#include "controls/ExImage.h"
#include "controls/ExImageView.h"
#include "pictures/QtPictureLoader.h"

#include <QDirIterator>
#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

namespace {

// Tests how an ExImage loads, fits, clears, stores and drags a picture, through its public calls
// and the view named Image1 inside it. Picture files are written to a temporary folder and go
// through the real loader, while beeps and change notices are collected in members that init
// empties. A _data slot supplies the rows for the test of the same name. Positions and picture
// sizes are compared in twips, held images in pixels, at 15 twips a pixel.
constexpr int SlotW = 1095;
// The default box of 1095 × 705 twips is 73 × 47 pixels. Both sides are odd, so halving them gives
// ties, and expected positions depend on how those round: 547.5 becomes 548, 352.5 becomes 352.
constexpr int SlotH = 705;

// The sound picture of the program's resources: bitmap 1, 48 × 48.
QImage resource(int number, int kind)
{
    // A null image stands for a resource that does not exist; loadResChangesOnlyTheImage relies on
    // this for number 99.
    if (number != 1 || kind != 0)
        return QImage();
    // Plain green has no blue, while every pixel of pictureFile has blue 128, so one pixel tells
    // which of the two is held.
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::green);
    return image;
}

// Reads the position in twips from the view's own accessors. The widget's whole-pixel geometry
// could not show a left edge of 78 twips, which lies at 5.2 pixels.
QRect twipsRect(const ExImageView &view)
{
    return QRect(view.Left(), view.Top(), view.Width(), view.Height());
}

} // namespace

// Qt Test runs the private slots in the order of their declaration: initTestCase once at the
// start, init before each test and again before each data row. Rows therefore start without
// recorded beeps or changes, but the temporary folder is kept, so a file made by one row is still
// there for the next.
class tst_ExImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void startsEmpty();
    void fitsLoadedPicture_data();
    void fitsLoadedPicture();
    void drawsPicture_data();
    void drawsPicture();
    void refitsAndRedecodesOnNewBox();
    void clearKeepsRect_data();
    void clearKeepsRect();
    void failedLoadChangesNothing_data();
    void failedLoadChangesNothing();
    void showsHourglassWhileLoading_data();
    void showsHourglassWhileLoading();
    void pictureObjects_data();
    void pictureObjects();
    void loadResChangesOnlyTheImage();
    void backColorText_data();
    void backColorText();
    void readsPropertiesInOrder_data();
    void readsPropertiesInOrder();
    void writtenPropertiesReadBack();
    void mouseUpOnImage1Only_data();
    void mouseUpOnImage1Only();
    void tooltipsAndDragModesAreSeparate();
    void dragData_data();
    void dragData();
    void dragGestureStartsDrag_data();
    void dragGestureStartsDrag();
    void corpusLoadsOrRefuses();

private:
    QString pictureFile(int w, int h);
    QString halvesFile();
    QString fileWithBytes(const QString &name, const QByteArray &bytes);
    std::unique_ptr<ExImage> makeSlot(QWidget *window, int boxW = SlotW, int boxH = SlotH);
    // Finds the inner view by its object name, so the tests depend on ExImage calling that child
    // Image1; findChild gives null for any other name.
    ExImageView *image1(const ExImage &slot) const { return slot.findChild<ExImageView *>(QStringLiteral("Image1")); }

    // Deleted with its files when the test object is destroyed, so paths into it hold for the
    // whole run.
    QTemporaryDir m_dir;
    QtPictureLoader m_loader;
    BeepCounter m_sound;
    // The texts passed to onChangePicture by slots from makeSlot, in order. Comparing the whole
    // list checks both how often a change was reported and with what text.
    QStringList m_changes;
};

void tst_ExImage::initTestCase()
{
    // A failure here keeps the tests from running, as none of their pictures could be written.
    QVERIFY(m_dir.isValid());
}

void tst_ExImage::init()
{
    m_sound.beeps = 0;
    m_changes.clear();
}

// A picture whose pixel (x, y) has red x mod 256 and green y mod 256, so
// that any part of it tells where it came from.
QString tst_ExImage::pictureFile(int w, int h)
{
    // The name depends on the size alone, so a data slot and its test that ask for the same size
    // get the same path and can compare it.
    const QString path = m_dir.filePath(QStringLiteral("p%1x%2.bmp").arg(w).arg(h));
    if (QFile::exists(path))
        return path;
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    // A bitmap keeps the colours without loss, so a test can compare exact pixel values after
    // loading.
    image.save(path, "BMP");
    return path;
}

// 640 × 480, left half red, right half blue.
QString tst_ExImage::halvesFile()
{
    const QString path = m_dir.filePath(QStringLiteral("halves.bmp"));
    if (QFile::exists(path))
        return path;
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    image.save(path, "BMP");
    return path;
}

// Writes the bytes as they are, whatever the name's ending promises. The result is the null text
// when the file cannot be written in full, and the test must check for that, because empty text
// clears a slot instead of failing to load.
QString tst_ExImage::fileWithBytes(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The slot has two owners, the returned pointer and its parent window. Declare the window first in
// a test: the slot is then destroyed before it and leaves its list of children. In the opposite
// order the window would delete the slot and the pointer would delete it again.
std::unique_ptr<ExImage> tst_ExImage::makeSlot(QWidget *window, int boxW, int boxH)
{
    auto slot = std::make_unique<ExImage>(m_loader, m_sound, resource, window);
    slot->Move(0, 0, boxW, boxH);
    // Set after the construction and the Move, so only changes caused by the test itself are
    // recorded.
    slot->onChangePicture = [this](const QString &text) { m_changes.append(text); };
    return slot;
}

void tst_ExImage::startsEmpty()
{
    QWidget window;
    const auto slot = makeSlot(&window);
    QCOMPARE(slot->Picture(), QStringLiteral("(なし)"));
    QCOMPARE(slot->ImageWidth(), 0);
    QCOMPARE(slot->ImageHeight(), 0);
    QVERIFY(slot->Stretch());
    QCOMPARE(slot->BackColorText(), QStringLiteral("&H8000000F"));
    QCOMPARE(slot->DragMode(), 0);
    QCOMPARE(slot->ControlDragMode(), 0);
    QCOMPARE(slot->OLEDragMode(), 0);
    QVERIFY(image1(*slot)->Image().isNull());
    // Neither widget takes drops itself, so Qt offers a drop over the slot to a parent that
    // accepts drops.
    QVERIFY(!slot->acceptDrops());
    QVERIFY(!image1(*slot)->acceptDrops());
}

// A stretched picture is scaled until one side fills the box, then centred on the other, with
// halves rounded to the even number. For 640 × 480 the height 705 gives the width 705 × 4 / 3 =
// 940, and the left edge (1095 − 940) / 2 = 77.5 becomes 78. The last column is the picture's own
// size: 640 × 15 = 9600 and 480 × 15 = 7200.
void tst_ExImage::fitsLoadedPicture_data()
{
    // Names and types of the columns must match the QFETCH lines of the test, which ends the run
    // on a mismatch.
    QTest::addColumn<int>("picW");
    QTest::addColumn<int>("picH");
    QTest::addColumn<int>("boxW");
    QTest::addColumn<int>("boxH");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QSize>("twips");

    // Stretched: fill the box one way, centre the other way.
    QTest::newRow("640x480 in a slot") << 640 << 480 << SlotW << SlotH << true << QRect(78, 0, 940, 705)
                                       << QSize(9600, 7200);
    QTest::newRow("32x32 icon") << 32 << 32 << SlotW << SlotH << true << QRect(195, 0, 705, 705) << QSize(480, 480);
    // The width 705 / 2 = 352.5 goes down to 352. The left edge is taken from that rounded width:
    // (1095 − 352) / 2 = 371.5 goes up to 372.
    QTest::newRow("tall, width tie down to even")
        << 32 << 64 << SlotW << SlotH << true << QRect(372, 0, 352, 705) << QSize(480, 960);
    // The height 1095 / 2 = 547.5 goes up to 548, and the top edge (705 − 548) / 2 = 78.5 goes
    // down to 78.
    QTest::newRow("wide, height tie up to even")
        << 64 << 32 << SlotW << SlotH << true << QRect(0, 78, 1095, 548) << QSize(960, 480);
    // A box two twips narrower turns both ties round: 1093 / 2 = 546.5 goes down to 546, and (705
    // − 546) / 2 = 79.5 goes up to 80.
    QTest::newRow("wide, height tie down to even")
        << 64 << 32 << 1093 << SlotH << true << QRect(0, 80, 1093, 546) << QSize(960, 480);
    QTest::newRow("same proportions as the box")
        << 64 << 32 << 960 << 480 << true << QRect(0, 0, 960, 480) << QSize(960, 480);
    // Natural size: centred when smaller, the box from 0, 0 when larger.
    QTest::newRow("larger, stretch off") << 640 << 480 << SlotW << SlotH << false << QRect(0, 0, 1095, 705)
                                         << QSize(9600, 7200);
    // The picture is 480 twips each way, so the edges are (1095 − 480) / 2 = 307.5, up to 308, and
    // (705 − 480) / 2 = 112.5, down to 112.
    QTest::newRow("smaller, stretch off, ties both ways")
        << 32 << 32 << SlotW << SlotH << false << QRect(308, 112, 480, 480) << QSize(480, 480);
    // Each direction is decided by itself. The width 960 fits and is centred at (1097 − 960) / 2 =
    // 68.5, down to 68; the height 960 does not fit and is cut to 705 from the top.
    QTest::newRow("narrower but taller, stretch off")
        << 64 << 64 << 1097 << SlotH << false << QRect(68, 0, 960, 705) << QSize(960, 960);
}

void tst_ExImage::fitsLoadedPicture()
{
    QFETCH(int, picW);
    QFETCH(int, picH);
    QFETCH(int, boxW);
    QFETCH(int, boxH);
    QFETCH(bool, stretch);
    QFETCH(QRect, rect);
    QFETCH(QSize, twips);

    QWidget window;
    const auto slot = makeSlot(&window, boxW, boxH);
    // Set before the picture, while the slot is empty, so the fit made by the load already follows
    // the row's setting.
    slot->SetStretch(stretch);
    const QString path = pictureFile(picW, picH);
    slot->SetPicture(path);

    QCOMPARE(slot->Picture(), path);
    QCOMPARE(slot->ImageWidth(), twips.width());
    QCOMPARE(slot->ImageHeight(), twips.height());
    QCOMPARE(twipsRect(*image1(*slot)), rect);
    QCOMPARE(m_changes, QStringList{path});
    QCOMPARE(m_sound.beeps, 0);
    // Only what the box needs is held, never the whole picture.
    const QImage &held = image1(*slot)->Image();
    QVERIFY(!held.isNull());
    // These are the widget's pixels, not twips: a slot of the default size may hold at most 73 ×
    // 47 of the 640 × 480 pixels.
    QVERIFY2(held.width() <= slot->width() && held.height() <= slot->height(),
             qPrintable(QStringLiteral("held %1x%2").arg(held.width()).arg(held.height())));
}

void tst_ExImage::drawsPicture_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QColor>("left");
    QTest::addColumn<QColor>("right");

    QTest::newRow("stretched: the whole picture") << true << QColor(Qt::red) << QColor(Qt::blue);
    QTest::newRow("natural size: its top-left part") << false << QColor(Qt::red) << QColor(Qt::red);
}

// Grabs what Image1 really paints and samples one pixel near each side. Stretched, the view spans
// both halves of the picture. At natural size it shows only the first 73 columns, and since the
// first 320 are red, both samples are red.
void tst_ExImage::drawsPicture()
{
    QFETCH(bool, stretch);
    QFETCH(QColor, left);
    QFETCH(QColor, right);

    QWidget window;
    const auto slot = makeSlot(&window);
    slot->SetStretch(stretch);
    slot->SetPicture(halvesFile());
    const QImage shown = image1(*slot)->grab().toImage();
    const int middle = shown.height() / 2;
    // One pixel in from each edge and halfway down, clear of any blending at the border.
    QCOMPARE(shown.pixelColor(1, middle), left);
    QCOMPARE(shown.pixelColor(shown.width() - 2, middle), right);
}

// Takes one picture through a larger box, natural size and back. The held image must grow again
// after being small, which is possible only by decoding the file anew, not by scaling up what is
// held.
void tst_ExImage::refitsAndRedecodesOnNewBox()
{
    QWidget window;
    const auto slot = makeSlot(&window);
    const QString path = pictureFile(640, 480);
    slot->SetPicture(path);
    const QSize small = image1(*slot)->Image().size();

    // The box is now 2190 × 1410 twips, so the width is 1410 × 4 / 3 = 1880 and the left edge
    // (2190 − 1880) / 2 = 155.
    slot->Move(0, 0, 2 * SlotW, 2 * SlotH);
    QCOMPARE(twipsRect(*image1(*slot)), QRect(155, 0, 1880, 1410));
    const QSize large = image1(*slot)->Image().size();
    QVERIFY(large.width() > small.width());
    QVERIFY(large.width() <= slot->width() && large.height() <= slot->height());

    // Natural size: the held part is the picture's own pixels from 0, 0.
    slot->Move(0, 0, SlotW, SlotH);
    slot->SetStretch(false);
    QCOMPARE(twipsRect(*image1(*slot)), QRect(0, 0, SlotW, SlotH));
    const QImage part = image1(*slot)->Image();
    // 1095 / 15 = 73 and 705 / 15 = 47. The last pixel (72, 46) must have red 72 and green 46,
    // which shows that the part is neither scaled nor shifted.
    QCOMPARE(part.size(), QSize(73, 47));
    QCOMPARE(part.pixel(72, 46), qRgb(72, 46, 128));

    slot->SetStretch(true);
    QCOMPARE(image1(*slot)->Image().size(), small);
    QCOMPARE(twipsRect(*image1(*slot)), QRect(78, 0, 940, 705));

    // Sized by other means than Move, as by a layout.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // 146 × 94 pixels are the same 2190 × 1410 twips as the doubled box above, so the same
    // rectangle and image size are expected.
    slot->resize(146, 94);
    QCOMPARE(twipsRect(*image1(*slot)), QRect(155, 0, 1880, 1410));
    QCOMPARE(image1(*slot)->Image().size(), large);
    // Decoding the file again for a new box is not a change of picture and is not reported.
    QCOMPARE(m_changes, QStringList{path});
}

// Texts that mean no picture: the empty text, the display text itself, and texts that begin with a
// control character, even when a path follows it.
void tst_ExImage::clearKeepsRect_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("(なし)") << QStringLiteral("(なし)");
    QTest::newRow("leading tab") << QStringLiteral("\tC:\\a.bmp");
    QTest::newRow("leading control character") << QStringLiteral("\x01");
}

// Clearing empties the image, the sizes and the text, and reports the change once without a beep,
// but Image1 stays where the last picture put it until something asks for a new fit.
void tst_ExImage::clearKeepsRect()
{
    QFETCH(QString, text);

    QWidget window;
    const auto slot = makeSlot(&window);
    const QString path = pictureFile(640, 480);
    slot->SetPicture(path);
    slot->SetPicture(text);

    QCOMPARE(slot->Picture(), QStringLiteral("(なし)"));
    QCOMPARE(slot->ImageWidth(), 0);
    QCOMPARE(slot->ImageHeight(), 0);
    QVERIFY(image1(*slot)->Image().isNull());
    QCOMPARE(twipsRect(*image1(*slot)), QRect(78, 0, 940, 705));
    QCOMPARE(m_changes, (QStringList{path, QStringLiteral("(なし)")}));
    QCOMPARE(m_sound.beeps, 0);

    // A cleared picture counts as square at the next fit.
    slot->SetStretch(true);
    // Stretch was already on, so setting it to the same value must still fit again. A square in
    // the box is 705 × 705, at (1095 − 705) / 2 = 195.
    QCOMPARE(twipsRect(*image1(*slot)), QRect(195, 0, 705, 705));
}

// Each text here is taken as a path and fails in the loader, unlike the texts of clearKeepsRect,
// which never count as a path.
void tst_ExImage::failedLoadChangesNothing_data()
{
    QTest::addColumn<QString>("bad");

    QByteArray bmp;
    {
        QFile file(pictureFile(64, 64));
        QVERIFY(file.open(QIODevice::ReadOnly));
        bmp = file.readAll();
    }
    QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("gone.bmp"));
    QTest::newRow("not a picture") << fileWithBytes(QStringLiteral("junk.jpg"), QByteArray(4000, 'x'));
    // A bitmap's two headers take 54 bytes, so 40 bytes end inside the second one, before any
    // pixel.
    QTest::newRow("truncated bitmap") << fileWithBytes(QStringLiteral("cut.bmp"), bmp.left(40));
    QTest::newRow("empty file") << fileWithBytes(QStringLiteral("empty.gif"), QByteArray());
    QTest::newRow("a folder") << m_dir.path();
    // A blank is not a control character, so it is tried as a file name and fails, where the empty
    // text would clear the slot.
    QTest::newRow("single blank") << QStringLiteral(" ");
}

void tst_ExImage::failedLoadChangesNothing()
{
    QFETCH(QString, bad);
    // Empty text means that fileWithBytes could not write its file. It would clear the slot, and
    // the row would test the wrong thing.
    QVERIFY(!bad.isEmpty());

    QWidget window;
    const auto slot = makeSlot(&window);
    const QString path = pictureFile(640, 480);
    slot->SetPicture(path);
    // The cache key changes when the image is replaced or altered, so an equal key later proves
    // that the very same image is still held.
    const qint64 shown = image1(*slot)->Image().cacheKey();

    slot->SetPicture(bad);
    QCOMPARE(m_sound.beeps, 1);
    QCOMPARE(slot->Picture(), path);
    QCOMPARE(slot->ImageWidth(), 9600);
    QCOMPARE(slot->ImageHeight(), 7200);
    QCOMPARE(image1(*slot)->Image().cacheKey(), shown);
    QCOMPARE(twipsRect(*image1(*slot)), QRect(78, 0, 940, 705));
    QCOMPARE(m_changes, QStringList{path});
    // The hourglass must be taken off after a failure too, or the slot would keep showing it.
    QVERIFY(!slot->testAttribute(Qt::WA_SetCursor));

    // From the cleared state as well.
    slot->SetPicture(QString());
    slot->SetPicture(bad);
    QCOMPARE(m_sound.beeps, 2);
    QCOMPARE(slot->Picture(), QStringLiteral("(なし)"));
    QCOMPARE(slot->ImageWidth(), 0);
}

void tst_ExImage::showsHourglassWhileLoading_data()
{
    QTest::addColumn<bool>("good");
    QTest::newRow("loaded") << true;
    QTest::newRow("failed") << false;
}

// The probe notes the slot's pointer shape at the moment the loader is called, which a check after
// SetPicture would come too late to see.
void tst_ExImage::showsHourglassWhileLoading()
{
    QFETCH(bool, good);

    CursorProbeLoader probe;
    QWidget window;
    ExImage slot(probe, m_sound, resource, &window);
    slot.Move(0, 0, SlotW, SlotH);
    // Nothing is noted until this is set, so the list holds only calls made by the SetPicture
    // below.
    probe.watched = &slot;
    slot.SetPicture(good ? pictureFile(32, 32) : m_dir.filePath(QStringLiteral("none.bmp")));
    // One entry: the loader was called once, with the hourglass already on. A missing file reaches
    // the loader as well, so both rows expect the same.
    QCOMPARE(probe.seen, QList<Qt::CursorShape>{Qt::WaitCursor});
    QVERIFY(!slot.testAttribute(Qt::WA_SetCursor));
    QCOMPARE(m_sound.beeps, good ? 0 : 1);
}

// An image or a pixmap is taken as a picture; a null image, a number and an empty QVariant are
// not.
void tst_ExImage::pictureObjects_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("taken");

    QImage wide(64, 32, QImage::Format_RGB32);
    wide.fill(Qt::yellow);
    QTest::newRow("image") << QVariant(wide) << true;
    QTest::newRow("pixmap") << QVariant(QPixmap::fromImage(wide)) << true;
    QTest::newRow("null image") << QVariant(QImage()) << false;
    QTest::newRow("number") << QVariant(42) << false;
    QTest::newRow("nothing") << QVariant() << false;
}

// Starts from a file picture, so that a refused value can be seen to leave it alone. Unlike a file
// that does not load, a refused value makes no beep.
void tst_ExImage::pictureObjects()
{
    QFETCH(QVariant, value);
    QFETCH(bool, taken);

    QWidget window;
    const auto slot = makeSlot(&window);
    const QString path = pictureFile(32, 32);
    slot->SetPicture(path);
    slot->SetPicture(value);

    QCOMPARE(m_sound.beeps, 0);
    if (!taken) {
        QCOMPARE(slot->Picture(), path);
        QCOMPARE(slot->ImageWidth(), 480);
        QCOMPARE(m_changes, QStringList{path});
        return;
    }
    // Pixels of a picture object count 15 twips each.
    QCOMPARE(slot->Picture(), QStringLiteral("(なし)"));
    // 64 × 15 = 960 and 32 × 15 = 480. The rectangle comes from the proportions 2 to 1, as in the
    // row for a wide picture in fitsLoadedPicture.
    QCOMPARE(slot->ImageWidth(), 960);
    QCOMPARE(slot->ImageHeight(), 480);
    QCOMPARE(twipsRect(*image1(*slot)), QRect(0, 78, 1095, 548));
    // The object's pixels are held as they came, without being enlarged to the 73 pixels of the
    // view's width.
    QCOMPARE(image1(*slot)->Image().size(), QSize(64, 32));
    QCOMPARE(m_changes, (QStringList{path, QStringLiteral("(なし)")}));
}

// LoadRes swaps the held image and nothing else: text, sizes and rectangle remain those of the
// picture before, and no change is reported.
void tst_ExImage::loadResChangesOnlyTheImage()
{
    QWidget window;
    const auto slot = makeSlot(&window);
    slot->SetPicture(pictureFile(640, 480));
    slot->SetPicture(QString());
    m_changes.clear();

    QVERIFY(slot->LoadRes(1, 0));
    QCOMPARE(slot->Picture(), QStringLiteral("(なし)"));
    QCOMPARE(slot->ImageWidth(), 0);
    QCOMPARE(image1(*slot)->Image().size(), QSize(48, 48));
    // The rectangle is still that of the 640 × 480 picture, kept by the clearing. A fit for the
    // square resource would have given 195, 0, 705, 705.
    QCOMPARE(twipsRect(*image1(*slot)), QRect(78, 0, 940, 705));
    QVERIFY(m_changes.isEmpty());

    // No such resource: refused, nothing changes.
    const qint64 shown = image1(*slot)->Image().cacheKey();
    QVERIFY(!slot->LoadRes(99, 0));
    QCOMPARE(image1(*slot)->Image().cacheKey(), shown);

    // Over a file picture the file's state stays, and a later fit does not
    // bring the file's picture back.
    const QString path = pictureFile(32, 32);
    slot->SetPicture(path);
    QVERIFY(slot->LoadRes(1, 0));
    QCOMPARE(slot->Picture(), path);
    QCOMPARE(slot->ImageWidth(), 480);
    slot->SetStretch(false);
    slot->Move(0, 0, 2 * SlotW, 2 * SlotH);
    // Both calls above fit again. Had either decoded the file, the pixel would be pictureFile's
    // first one, with red 0, green 0 and blue 128.
    QCOMPARE(image1(*slot)->Image().pixelColor(0, 0), QColor(Qt::green));
}

// The text column is the form read back: &H, capital hexadecimal digits and no leading zeros,
// whatever form was written. A refused value leaves the default colour, which is why those rows
// expect &H8000000F.
void tst_ExImage::backColorText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("number");

    QTest::newRow("button face") << QVariant(QStringLiteral("&H8000000F")) << true << QStringLiteral("&H8000000F")
                                 << uint(0x8000000F);
    QTest::newRow("filled slot green") << QVariant(QStringLiteral("&HC0FFC0")) << true << QStringLiteral("&HC0FFC0")
                                       << uint(0xC0FFC0);
    QTest::newRow("lower case, leading zeros")
        << QVariant(QStringLiteral("&h00c0ffc0")) << true << QStringLiteral("&HC0FFC0") << uint(0xC0FFC0);
    QTest::newRow("number") << QVariant(255) << true << QStringLiteral("&HFF") << uint(0xFF);
    QTest::newRow("stored default number")
        << QVariant(uint(0x8000000F)) << true << QStringLiteral("&H8000000F") << uint(0x8000000F);
    // The same 32 bits read as a signed number: 4294967296 − 2147483633 = 2147483663, which is
    // &H8000000F.
    QTest::newRow("negative decimal") << QVariant(QStringLiteral("-2147483633")) << true << QStringLiteral("&H8000000F")
                                      << uint(0x8000000F);
    QTest::newRow("black") << QVariant(QStringLiteral("0")) << true << QStringLiteral("&H0") << uint(0);
    QTest::newRow("more than 32 bits") << QVariant(QStringLiteral("&H1FFFFFFFF")) << false
                                       << QStringLiteral("&H8000000F") << uint(0x8000000F);
    // 4294967296 is 2 to the power of 32, the first number that no longer fits in 32 bits.
    QTest::newRow("too large decimal") << QVariant(QStringLiteral("4294967296")) << false
                                       << QStringLiteral("&H8000000F") << uint(0x8000000F);
}

void tst_ExImage::backColorText()
{
    QFETCH(QVariant, value);
    QFETCH(bool, taken);
    QFETCH(QString, text);
    QFETCH(uint, number);

    QWidget window;
    const auto slot = makeSlot(&window);
    QCOMPARE(slot->SetBackColorText(value), taken);
    QCOMPARE(slot->BackColorText(), text);
    QCOMPARE(slot->BackColor(), number);
    // The colour must reach the palette too, not only the stored number, since the palette is what
    // the widget is painted with.
    QCOMPARE(slot->palette().color(QPalette::Window), ColourNumber::ToColor(number));
    // The read form writes back to the same colour.
    QVERIFY(slot->SetBackColorText(slot->BackColorText()));
    QCOMPARE(slot->BackColor(), number);
}

void tst_ExImage::readsPropertiesInOrder_data()
{
    QTest::addColumn<QVariantMap>("bag");
    QTest::addColumn<QString>("backColor");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QRect>("rect");

    QTest::newRow("nothing stored") << QVariantMap() << QStringLiteral("&H8000000F") << true << QRect(195, 0, 705, 705);
    QTest::newRow("main window's slots") << QVariantMap{{QStringLiteral("BackColor"), QStringLiteral("&H8000000F")},
                                                        {QStringLiteral("Picture"), QStringLiteral("(なし)")},
                                                        {QStringLiteral("Stretch"), true}}
                                         << QStringLiteral("&H8000000F") << true << QRect(195, 0, 705, 705);
    // With no picture and stretch off, the size is 0 × 0 and only the centre of the box is left:
    // 1095 / 2 = 547.5 goes up to 548, and 705 / 2 = 352.5 goes down to 352.
    QTest::newRow("green, stretch off") << QVariantMap{{QStringLiteral("BackColor"), QStringLiteral("&HC0FFC0")},
                                                       {QStringLiteral("Stretch"), false}}
                                        << QStringLiteral("&HC0FFC0") << false << QRect(548, 352, 0, 0);
}

void tst_ExImage::readsPropertiesInOrder()
{
    QFETCH(QVariantMap, bag);
    QFETCH(QString, backColor);
    QFETCH(bool, stretch);
    QFETCH(QRect, rect);

    QWidget window;
    const auto slot = makeSlot(&window);
    QStringList seen;
    // Replaces the recorder from makeSlot. It notes the colour and the stretch setting at the
    // moment the picture is reported, which shows what ReadProperties has set by then: the stretch
    // is still "on" even in the row that stores false. One report is expected even from an empty
    // bag.
    slot->onChangePicture = [&](const QString &text) {
        seen << text << slot->BackColorText() << (slot->Stretch() ? QStringLiteral("on") : QStringLiteral("off"));
    };
    slot->ReadProperties(bag);

    // The colour is in place before the picture, the picture before the
    // stretch setting and its fit.
    QCOMPARE(seen, (QStringList{QStringLiteral("(なし)"), backColor, QStringLiteral("on")}));
    QCOMPARE(slot->BackColorText(), backColor);
    QCOMPARE(slot->Stretch(), stretch);
    QCOMPARE(slot->Picture(), QStringLiteral("(なし)"));
    QCOMPARE(twipsRect(*image1(*slot)), rect);
}

// Takes a slot's stored properties into a new slot and expects the same state. Each value differs
// from its default, so a property that was not written or not read would show.
void tst_ExImage::writtenPropertiesReadBack()
{
    QWidget window;
    const auto first = makeSlot(&window);
    const QString path = pictureFile(640, 480);
    first->SetBackColorText(QStringLiteral("&HC0FFC0"));
    first->SetStretch(false);
    first->SetPicture(path);
    const QVariantMap bag = first->WriteProperties();
    // Compares the whole map, so an additional stored property fails here as well as a missing
    // one.
    QCOMPARE(bag, (QVariantMap{{QStringLiteral("BackColor"), QStringLiteral("&HC0FFC0")},
                               {QStringLiteral("Picture"), path},
                               {QStringLiteral("Stretch"), false}}));

    const auto second = makeSlot(&window);
    second->ReadProperties(bag);
    QCOMPARE(second->BackColor(), 0xC0FFC0u);
    QCOMPARE(second->Picture(), path);
    QVERIFY(!second->Stretch());
    QCOMPARE(second->ImageWidth(), 9600);
    // The picture is larger than the box both ways, so with stretch off the view covers the whole
    // box. This needs both the picture and the stretch setting to have been read.
    QCOMPARE(twipsRect(*image1(*second)), QRect(0, 0, SlotW, SlotH));
}

// The raised list is button, shift state, x and y. Buttons count 1 for left, 2 for right and 4 for
// middle; the shift state adds 1 for Shift, 2 for Ctrl and 4 for Alt. Positions are twips within
// Image1, so the pixel (10, 5) becomes 150, 75.
void tst_ExImage::mouseUpOnImage1Only_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QList<float>>("raised");

    using Args = QList<float>;
    QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers() << QPoint(10, 5) << Args{1, 0, 150, 75};
    QTest::newRow("right with shift") << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(1, 1)
                                      << Args{2, 1, 15, 15};
    // Ctrl and Alt give 2 + 4 = 6, and the pixel (62, 46) becomes 62 × 15 = 930 and 46 × 15 = 690.
    QTest::newRow("middle with ctrl+alt")
        << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << QPoint(62, 46)
        << Args{4, 6, 930, 690};
    QTest::newRow("left with all three") << Qt::LeftButton
                                         << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier |
                                                                  Qt::AltModifier)
                                         << QPoint(1, 2) << Args{1, 7, 15, 30};
    // This button has no number in the scheme, so its release raises nothing.
    QTest::newRow("back button") << Qt::BackButton << Qt::KeyboardModifiers() << QPoint(10, 5) << Args{};
}

void tst_ExImage::mouseUpOnImage1Only()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, at);
    QFETCH(QList<float>, raised);

    QWidget window;
    window.resize(200, 100);
    const auto slot = makeSlot(&window);
    slot->SetPicture(pictureFile(640, 480));
    QList<float> got;
    // Puts the four arguments into one list of floats. A second call would make the list eight
    // long, so the comparison also checks that a click is reported once.
    slot->onMouseUp = [&](int b, int shift, float x, float y) { got << float(b) << float(shift) << x << y; };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(image1(*slot), button, modifiers, at);
    QCOMPARE(got, raised);

    // A release on the surface beside Image1 raises nothing.
    got.clear();
    // Image1 starts 78 twips, about 5 pixels, from the left, so x = 1 lies in the margin beside
    // it.
    QTest::mouseClick(slot.get(), button, modifiers, QPoint(1, 20));
    QVERIFY(got.isEmpty());
}

// The slot and its inner Image1 each have a tooltip and a drag mode of their own. Each is changed
// in turn while the other is checked, so that a setter writing to both would be noticed.
void tst_ExImage::tooltipsAndDragModesAreSeparate()
{
    QWidget window;
    const auto slot = makeSlot(&window);
    slot->SetToolTipText(QStringLiteral("C:\\pics\\a.bmp"));
    slot->SetControlToolTipText(QStringLiteral("thumbnail"));
    QCOMPARE(slot->ToolTipText(), QStringLiteral("C:\\pics\\a.bmp"));
    QCOMPARE(slot->toolTip(), QStringLiteral("C:\\pics\\a.bmp"));
    QCOMPARE(slot->ControlToolTipText(), QStringLiteral("thumbnail"));
    QCOMPARE(image1(*slot)->toolTip(), QStringLiteral("thumbnail"));
    slot->SetToolTipText(QString());
    QCOMPARE(slot->ControlToolTipText(), QStringLiteral("thumbnail"));

    QVERIFY(slot->SetDragMode(1));
    QCOMPARE(slot->ControlDragMode(), 0);
    QVERIFY(slot->SetControlDragMode(1));
    QVERIFY(slot->SetDragMode(0));
    QCOMPARE(slot->ControlDragMode(), 1);
    QCOMPARE(slot->DragMode(), 0);

    // Only 0 and 1 are drag modes.
    QVERIFY(!slot->SetDragMode(2));
    QVERIFY(!slot->SetControlDragMode(-1));
    QVERIFY(slot->SetOLEDragMode(1));
    QVERIFY(!slot->SetOLEDragMode(3));
    QCOMPARE(slot->DragMode(), 0);
    QCOMPARE(slot->ControlDragMode(), 1);
    QCOMPARE(slot->OLEDragMode(), 1);
}

// Local mode offers the slot's own format, even for an empty slot. OLE mode offers the file and
// its image, and nothing at all without a picture. With both modes off there is no data.
void tst_ExImage::dragData_data()
{
    QTest::addColumn<int>("hostMode");
    QTest::addColumn<int>("oleMode");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QStringList>("formats");
    // What the data carries: the slot's text, the file, the picture's size.
    QTest::addColumn<QString>("slotText");
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QSize>("imageSize");

    const QString slotType = QString::fromLatin1(ExImage::SlotMimeType);
    const QString path = pictureFile(32, 32);
    const QList<QUrl> none;
    QTest::newRow("manual") << 0 << 0 << true << QStringList() << QString() << none << QSize();
    QTest::newRow("local mode") << 1 << 0 << true << QStringList{slotType} << path << none << QSize();
    QTest::newRow("local mode, empty slot") << 1 << 0 << false << QStringList{slotType} << QString() << none << QSize();
    QTest::newRow("OLE mode") << 0 << 1 << true
                              << QStringList{QStringLiteral("application/x-qt-image"), QStringLiteral("text/uri-list")}
                              << QString() << QList<QUrl>{QUrl::fromLocalFile(path)} << QSize(32, 32);
    QTest::newRow("OLE mode, empty slot") << 0 << 1 << false << QStringList() << QString() << none << QSize();
}

void tst_ExImage::dragData()
{
    QFETCH(int, hostMode);
    QFETCH(int, oleMode);
    QFETCH(bool, withFile);
    QFETCH(QStringList, formats);
    QFETCH(QString, slotText);
    QFETCH(QList<QUrl>, urls);
    QFETCH(QSize, imageSize);

    QWidget window;
    const auto slot = makeSlot(&window);
    const QString path = pictureFile(32, 32);
    if (withFile)
        slot->SetPicture(path);
    slot->SetToolTipText(withFile ? path : QString());
    slot->SetDragMode(hostMode);
    slot->SetOLEDragMode(oleMode);

    const std::unique_ptr<QMimeData> data = slot->DragData();
    if (formats.isEmpty()) {
        // No data at all is a null pointer, not an empty object, so the checks below must not be
        // reached.
        QVERIFY(!data);
        return;
    }
    QVERIFY(data);
    for (const QString &format : formats)
        QVERIFY2(data->hasFormat(format), qPrintable(format));
    // A format that is not there reads as empty bytes, so in OLE mode this also checks that the
    // slot's own format is left out.
    QCOMPARE(QString::fromUtf8(data->data(QString::fromLatin1(ExImage::SlotMimeType))), slotText);
    QCOMPARE(data->urls(), urls);
    QCOMPARE(data->hasImage(), imageSize.isValid());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // The size of a null image is 0 × 0, but the rows mark a missing image with QSize(), which is
    // −1 × −1, so the null case is translated first.
    QCOMPARE(image.isNull() ? QSize() : image.size(), imageSize);
}

void tst_ExImage::dragGestureStartsDrag_data()
{
    QTest::addColumn<int>("hostMode");
    QTest::addColumn<int>("oleMode");
    QTest::addColumn<QString>("format");

    QTest::newRow("manual: no drag") << 0 << 0 << QString();
    QTest::newRow("local mode: the slot") << 1 << 0 << QString::fromLatin1(ExImage::SlotMimeType);
    QTest::newRow("OLE mode: the file") << 0 << 1 << QStringLiteral("text/uri-list");
}

// Presses on Image1 and moves far enough to count as a drag, then looks for the QDrag among the
// slot's children. That works only while ExImage makes the slot the parent of its drag.
void tst_ExImage::dragGestureStartsDrag()
{
    QFETCH(int, hostMode);
    QFETCH(int, oleMode);
    QFETCH(QString, format);

    QWidget window;
    window.resize(200, 100);
    const auto slot = makeSlot(&window);
    const QString path = pictureFile(32, 32);
    slot->SetPicture(path);
    slot->SetToolTipText(path);
    slot->SetDragMode(hostMode);
    slot->SetOLEDragMode(oleMode);
    bool released = false;
    slot->onMouseUp = [&](int, int, float, float) { released = true; };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The offscreen platform ends a drag at once; the drag object stays
    // until the event loop runs again.
    ExImageView *view = image1(*slot);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
    // Four times the drag distance, so the move is past the threshold whatever the platform sets
    // it to.
    QTest::mouseMove(view, QPoint(5 + 4 * QApplication::startDragDistance(), 5));
    const QDrag *drag = slot->findChild<QDrag *>();
    if (format.isEmpty()) {
        QVERIFY(!drag);
        return;
    }
    QVERIFY(drag);
    QVERIFY(drag->mimeData()->hasFormat(format));
    // The local format carries the path as plain text, the other one as a file address. value(0)
    // gives an empty address if the list is empty, so the comparison fails instead of reading past
    // the end.
    const QString carried = hostMode == 1 ? QString::fromUtf8(drag->mimeData()->data(format))
                                          : drag->mimeData()->urls().value(0).toLocalFile();
    QCOMPARE(carried, path);
    QVERIFY(!drag->pixmap().isNull());
    // The press that began a drag must not be reported as a click as well.
    QVERIFY(!released);
}

// Every picture made by other programs either loads, held at box size, or
// is refused with a beep and nothing changed.
void tst_ExImage::corpusLoadsOrRefuses()
{
    // The macro must expand to a string literal. Where the folder does not exist the test is
    // skipped, not failed.
    const QString corpus = QStringLiteral(KIVO_CORPUS_DIR);
    if (!QFileInfo(corpus).isDir())
        QSKIP("no sample files here");

    QWidget window;
    const auto slot = makeSlot(&window);
    const QString known = QDir(corpus).filePath(QStringLiteral("jpeg/hopper.jpg"));
    // A sample known to load comes first, so that a file refused early in the loop has a picture
    // to leave in place.
    slot->SetPicture(known);
    QCOMPARE(slot->Picture(), known);
    QCOMPARE(slot->ImageWidth(), 1920);

    QDirIterator files(corpus, QDir::Files, QDirIterator::Subdirectories);
    int loaded = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        // The last picture that loaded, which changes as the loop goes on, so a refusal is checked
        // against whatever picture preceded it.
        const QString before = slot->Picture();
        const int beeps = m_sound.beeps;
        slot->SetPicture(path);
        if (m_sound.beeps == beeps + 1) {
            QCOMPARE(slot->Picture(), before);
            continue;
        }
        // Catches two or more beeps for one file, which the test above does not take as a refusal.
        QCOMPARE(m_sound.beeps, beeps);
        QCOMPARE(slot->Picture(), path);
        QVERIFY(slot->ImageWidth() > 0 && slot->ImageHeight() > 0);
        const QImage &held = image1(*slot)->Image();
        QVERIFY2(held.width() <= slot->width() && held.height() <= slot->height(), qPrintable(path));
        ++loaded;
    }
    // Without this, a loader that refused every file would pass.
    QVERIFY(loaded > 0);
}

// Supplies main() with the application object that widgets and pixmaps need. The include after it
// brings in the generated meta-object code, required because the Q_OBJECT class is declared in a
// source file.
QTEST_MAIN(tst_ExImage)
#include "tst_ExImage.moc"
