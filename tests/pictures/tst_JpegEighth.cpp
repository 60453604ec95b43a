// SPDX-License-Identifier: MIT
// The eighth-size picture read straight from a baseline scan is libjpeg's
// own decode at 1/8, sample for sample, for every sampling, restart layout
// and coding; a scan that is not clean, and a layout libjpeg scales another
// way, give nothing, so the caller goes to libjpeg.
#include "JpegFixtures.h"
#include "pictures/JpegEighth.h"

#include <QTest>
#include <optional>

namespace {

using JpegFixtures::Encoding;

// libjpeg over `bytes` with the header read, destroyed with its scope.
class Header
{
public:
    explicit Header(const QByteArray &bytes)
    {
        // The error handler goes in before anything else, because libjpeg reports failures through
        // it from its first call on.
        m_info.err = JpegFixtures::Catching(m_error);
        jpeg_create_decompress(&m_info);
        m_read = guarded([&] {
            // libjpeg reads from the caller's bytes without copying them, so they must outlive
            // this object.
            jpeg_mem_src(&m_info, reinterpret_cast<const unsigned char *>(bytes.constData()),
                         static_cast<unsigned long>(bytes.size()));
            jpeg_read_header(&m_info, TRUE);
        });
    }
    ~Header() { jpeg_destroy_decompress(&m_info); }
    // A copy would share libjpeg's memory and destroy it a second time.
    Header(const Header &) = delete;
    Header &operator=(const Header &) = delete;

    bool Read() const { return m_read; }
    jpeg_decompress_struct &Info() { return m_info; }

    // Tells JpegEighth::Picture how to combine the planes. What is neither a single component nor
    // RGB counts as YCbCr.
    JpegEighth::Colours Colours() const
    {
        if (m_info.num_components == 1)
            return JpegEighth::Colours::Grey;
        return m_info.jpeg_color_space == JCS_RGB ? JpegEighth::Colours::Rgb : JpegEighth::Colours::YCbCr;
    }

    // After the header is read, the source stands just past the scan header, so this is the coded
    // data and whatever follows it. It is a view into the caller's bytes and must be taken before
    // LibjpegEighth(), which moves the source on.
    QByteArrayView ScanData() const { return {m_info.src->next_input_byte, qsizetype(m_info.src->bytes_in_buffer)}; }

    // libjpeg's own decode at 1/8 into 32-bit (or grey) rows; null when it fails.
    QImage LibjpegEighth()
    {
        const bool grey = m_info.num_components == 1;
        m_info.scale_num = 1;
        m_info.scale_denom = 8;
        // Blue, green, red and a filler byte is how a Format_RGB32 pixel lies in memory on a
        // little-endian machine, so rows can be decoded straight into the image.
        m_info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
        QImage image;
        const bool decoded = guarded([&] {
            jpeg_start_decompress(&m_info);
            // The output size is settled by jpeg_start_decompress from the scale, so the image
            // can't be made earlier.
            image = QImage(int(m_info.output_width), int(m_info.output_height),
                           grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
            while (m_info.output_scanline < m_info.output_height) {
                JSAMPROW row = image.scanLine(int(m_info.output_scanline));
                jpeg_read_scanlines(&m_info, &row, 1);
            }
            jpeg_finish_decompress(&m_info);
        });
        // An image may be partly filled when a later row fails; it is dropped, not returned.
        return decoded ? image : QImage();
    }

private:
    // Runs libjpeg calls that may fail, which leave by a long jump back here;
    // what they change lives outside this frame.
    template <class Step> bool guarded(const Step &step)
    {
        // setjmp returns 0 when it arms the jump and something else when libjpeg jumps back. It is
        // armed again for each step, because a jump target is gone once the function that set it
        // has returned.
        if (setjmp(m_error.jump))
            return false;
        step();
        return true;
    }

    jpeg_decompress_struct m_info{};
    JpegFixtures::Failure m_error{};
    bool m_read = false;
};

// The eighth-size picture the reader makes of `bytes`; null when it gives
// nothing.
QImage eighthOf(const QByteArray &bytes)
{
    // Has to stay alive through the decode, as the scan data is read through it.
    Header header(bytes);
    if (!header.Read())
        return {};
    // Two places can refuse: ScanOf for a layout, from the header alone, and Decode for the tables
    // and the data.
    const std::optional<JpegEighth::Scan> scan = JpegEighth::ScanOf(header.Info());
    if (!scan)
        return {};
    const std::optional<std::vector<JpegEighth::Plane>> planes = JpegEighth::Decode(header.ScanData(), *scan);
    return planes ? JpegEighth::Picture(*scan, *planes, header.Colours()) : QImage();
}

// The first restart marker's place in `bytes`, after the first scan's start.
qsizetype firstRestart(const QByteArray &bytes)
{
    // The search starts at the scan, since the same two bytes could turn up in a table before it.
    // Inside coded data an FF that is not a marker is followed by 00, so a match there is a real
    // marker. Without restarts the result is -1.
    const qsizetype scan = bytes.indexOf("\xFF\xDA");
    return bytes.indexOf("\xFF\xD0", scan);
}

// A scan read from a generated file, to be spoilt one field at a time.
JpegEighth::Scan cleanScan(QByteArray *data)
{
    // Encoded once and kept, so the scan and the data of separate calls belong to the same
    // picture.
    static const QByteArray bytes = JpegFixtures::Encoded({QSize(64, 48)});
    Header header(bytes);
    if (!header.Read())
        return {};
    const std::optional<JpegEighth::Scan> scan = JpegEighth::ScanOf(header.Info());
    *data = header.ScanData().toByteArray();
    // A failure gives a scan without components, which refusedScans_data() checks for before it
    // indexes them.
    return scan.value_or(JpegEighth::Scan{});
}

} // namespace

// Lets a scan be a column of test data.
Q_DECLARE_METATYPE(JpegEighth::Scan)

class tst_JpegEighth : public QObject
{
    Q_OBJECT

private slots:
    void sameAsLibjpeg_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The values after the size are, in order: components, the first component's horizontal
        // and vertical sampling factors, progressive, quality, MCUs between restarts, optimized
        // tables, stored as RGB, and noise.
        const auto row = [](const char *name, const Encoding &encoding) {
            QTest::newRow(name) << JpegFixtures::Encoded(encoding);
        };
        row("4:2:0", {QSize(800, 600)});
        row("4:4:4", {QSize(640, 480), 3, 1, 1});
        row("4:2:2", {QSize(640, 480), 3, 2, 1});
        row("4:4:0", {QSize(640, 480), 3, 1, 2});
        row("4:1:1", {QSize(640, 480), 3, 4, 1});
        row("grey", {QSize(500, 333), 1});
        // A scan of one component has one block to an MCU whatever its factors say, so the factors
        // of 2 must change nothing.
        row("grey, luma factors of 2", {QSize(500, 333), 1, 2, 2});
        // With MCUs of 16 × 16 this is coded as 336 × 224, while the eighth is rounded up from the
        // real size: 42 × 28. The blocks beyond it must be decoded but not shown.
        row("odd size, partial MCUs", {QSize(333, 221)});
        row("smaller than an MCU", {QSize(9, 7)});
        row("one pixel", {QSize(1, 1)});
        row("restart every MCU", {QSize(200, 120), 3, 2, 2, false, 85, 1});
        row("restart every 7 MCUs, odd size", {QSize(333, 221), 3, 2, 2, false, 85, 7});
        row("grey with restarts", {QSize(123, 77), 1, 1, 1, false, 85, 5});
        row("optimized tables", {QSize(640, 480), 3, 2, 2, false, 85, 0, true});
        // Noise at the top quality leaves many large coefficients, so the codes and their extra
        // bits are long.
        row("noise at quality 100", {QSize(400, 300), 3, 2, 2, false, 100, 0, false, false, true});
        row("noise, optimized, quality 100", {QSize(400, 300), 3, 1, 1, false, 100, 0, true, false, true});
        row("quality 1", {QSize(640, 480), 3, 2, 2, false, 1});
        row("stored as RGB", {QSize(320, 240), 3, 1, 1, false, 85, 0, false, true});
    }

    void sameAsLibjpeg()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!bytes.isEmpty());
        const QImage ours = eighthOf(bytes);
        QVERIFY(!ours.isNull());
        // A new header, because decoding uses up the source of the one it runs on.
        Header header(bytes);
        QVERIFY(header.Read());
        const QImage expected = header.LibjpegEighth();
        QVERIFY(!expected.isNull());
        QCOMPARE(ours.size(), expected.size());
        QCOMPARE(ours.format(), expected.format());
        QCOMPARE(ours, expected);
    }

    // Layouts of more than one scan are not this reader's.
    void leavesOtherScanLayouts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("progressive") << JpegFixtures::Encoded({QSize(320, 240), 3, 2, 2, true});
        QTest::newRow("grey progressive") << JpegFixtures::Encoded({QSize(320, 240), 1, 1, 1, true});
        // Set by name, as the field is not among those the other rows fill in by position.
        Encoding separate{QSize(320, 240)};
        separate.scanPerComponent = true;
        QTest::newRow("a scan per component") << JpegFixtures::Encoded(separate);
    }

    void leavesOtherScanLayouts()
    {
        QFETCH(QByteArray, bytes);
        Header header(bytes);
        QVERIFY(header.Read());
        QVERIFY(!JpegEighth::ScanOf(header.Info()));
    }

    // A scan that is not clean gives nothing rather than a picture with a
    // part made up; one whose data is all there, but for the end marker,
    // is read.
    void damagedScans_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        // MCUs of 16 × 16 make 20 * 15 = 300 of them, so a restart every 4 gives 74 markers.
        const QByteArray whole = JpegFixtures::Encoded({QSize(320, 240), 3, 2, 2, false, 85, 4});
        const qsizetype restart = firstRestart(whole);
        // Every edit below is placed relative to this marker; a -1 would put them outside the
        // data.
        QVERIFY(restart > 0);

        QTest::newRow("whole") << whole << true;
        // The end marker is the file's last two bytes.
        QTest::newRow("no end marker") << whole.first(whole.size() - 2) << true;
        QTest::newRow("cut in half") << whole.first(whole.size() / 2) << false;
        // Ends cleanly after the first four MCUs, so it is the missing rest that must be noticed.
        QTest::newRow("cut at a restart") << whole.first(restart) << false;
        QByteArray outOfTurn = whole;
        // Restart markers count from D0 to D7 and start over. The first one must be D0, so D3
        // would mean that three intervals were lost.
        outOfTurn[restart + 1] = char(0xD3);
        QTest::newRow("restart marker out of turn") << outOfTurn << false;
        QByteArray missing = whole;
        missing.remove(restart, 2);
        QTest::newRow("restart marker missing") << missing << false;
        QByteArray early = whole;
        // Eight bytes ahead of the marker is still inside the first interval's data.
        early.insert(restart - 8, "\xFF\xD9", 2);
        QTest::newRow("end marker inside the data") << early << false;
        QByteArray extra = whole;
        // The four MCUs are complete before these bytes, so all blocks decode and the surplus
        // alone gives it away.
        extra.insert(restart, "\x12\x34", 2);
        QTest::newRow("bytes before a restart marker") << extra << false;
        QByteArray filled = whole;
        // JPEG allows any number of FF bytes ahead of a marker, so this one is still valid.
        filled.insert(restart, "\xFF\xFF", 2);
        QTest::newRow("fill bytes before a restart marker") << filled << true;
    }

    void damagedScans()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        const QImage ours = eighthOf(bytes);
        QCOMPARE(!ours.isNull(), read);
        // The edits that may pass must also leave the picture as libjpeg reads it.
        if (read) {
            Header header(bytes);
            QVERIFY(header.Read());
            QCOMPARE(ours, header.LibjpegEighth());
        }
    }

    // Tables and layouts the reader must not take: each gives nothing.
    void refusedScans_data()
    {
        QTest::addColumn<JpegEighth::Scan>("scan");
        QByteArray data;
        const JpegEighth::Scan clean = cleanScan(&data);
        QCOMPARE(clean.components.size(), size_t(3));
        const auto row = [&clean](const char *name, const auto &spoil) {
            // Each row spoils its own copy, so one row's change does not reach the next.
            JpegEighth::Scan scan = clean;
            spoil(scan);
            QTest::newRow(name) << scan;
        };
        row("no width", [](JpegEighth::Scan &scan) { scan.width = 0; });
        row("no components", [](JpegEighth::Scan &scan) { scan.components.clear(); });
        // A scan holds at most four components.
        row("five components", [](JpegEighth::Scan &scan) {
            while (scan.components.size() < 5)
                scan.components.push_back(scan.components[1]);
        });
        row("a table that is not there", [](JpegEighth::Scan &scan) { scan.components[1].acTable = 99; });
        // `counts` is indexed by code length. Two codes of one bit are 0 and 1, and JPEG keeps the
        // code of all ones unused.
        row("an all-ones code", [](JpegEighth::Scan &scan) {
            scan.tables[0].counts = {};
            scan.tables[0].counts[1] = 2;
        });
        // The one-bit code 0 leaves 10 and 11 for two bits, and three are asked for.
        row("codes past the end of their length", [](JpegEighth::Scan &scan) {
            scan.tables[1].counts = {};
            scan.tables[1].counts[1] = 1;
            scan.tables[1].counts[2] = 3;
        });
        // Both lengths have room for their codes, 200 in 9 bits and 100 in 16, so it is the sum of
        // 300 that must be refused.
        row("more than 256 codes", [](JpegEighth::Scan &scan) {
            scan.tables[0].counts = {};
            scan.tables[0].counts[9] = 200;
            scan.tables[0].counts[16] = 100;
        });
        // 3 * 3 + 2 * 1 + 1 = 12 blocks, where an MCU may hold ten.
        row("more than ten blocks an MCU", [](JpegEighth::Scan &scan) {
            scan.components[0].horizontal = 3;
            scan.components[0].vertical = 3;
            scan.components[1].horizontal = 2;
        });
        // 3 * 2 + 2 * 1 + 1 = 9 blocks are allowed, so the refusal has to come from the ratio of 3
        // to 2, which is not whole.
        row("sampled by three halves", [](JpegEighth::Scan &scan) {
            scan.components[0].horizontal = 3;
            scan.components[1].horizontal = 2;
        });
        // The largest factors become 4 across and 4 down, so the last component, still 1 × 1, has
        // a quarter of each. The MCU holds 4 + 4 + 1 = 9 blocks, within the limit.
        row("colour at a quarter each way", [](JpegEighth::Scan &scan) {
            scan.components[0] = {4, 1, 0, 1, {}};
            scan.components[1].vertical = 4;
        });
        // Factors run from 1 to 4. The blocks come to 4 + 1 + 5 = 10, which is still allowed, so
        // the factor itself must be checked.
        row("a sampling factor of five", [](JpegEighth::Scan &scan) { scan.components[2].vertical = 5; });
    }

    void refusedScans()
    {
        QFETCH(JpegEighth::Scan, scan);
        QByteArray data;
        // Fetched for its data alone: with clean data, a refusal can come from nothing but the
        // spoilt scan.
        cleanScan(&data);
        QVERIFY(!JpegEighth::Decode(data, scan));
    }
};

QTEST_GUILESS_MAIN(tst_JpegEighth)
#include "tst_JpegEighth.moc"
