// SPDX-License-Identifier: MIT
#include "WavFixture.h"
#include "sound/WavDecoder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>
#include <sndfile.h>

// Writes small sound files into a temporary folder, passes each path to WavDecoder and checks the
// error, frame count, peak or samples that come back. Tests with a table pair a _data slot with a
// slot of the same name, which QtTest runs once for each row. Bad input is mostly made by cutting
// or patching the bytes of a valid file at known RIFF offsets. The tests share one folder and
// reuse file names across rows, so a row must write or remove its file before decoding. WavError
// is registered as a metatype so that a table column can hold it.
Q_DECLARE_METATYPE(WavError)

namespace {

// Looks at the samples of all channels together, so a silent channel beside a loud one goes
// unnoticed. No samples give 0.
float Peak(const WavSound &sound)
{
    float peak = 0.0f;
    for (float s : sound.samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

// WriteOnly truncates, so an older file of the same name leaves no tail behind. The QFile is
// closed on return, before a caller decodes the path.
bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_WavDecoder : public QObject
{
    Q_OBJECT

private slots:
    void decodesEveryEncoding_data();
    void decodesEveryEncoding();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void trimsBlockPaddingByFactChunk_data();
    void trimsBlockPaddingByFactChunk();
    void acceptsDataCountingItsPadByte();
    void honoursLimits_data();
    void honoursLimits();
    void clampsFloatSamples();
    void decodesEmptyWav();

private:
    QTemporaryDir m_dir;
};

void tst_WavDecoder::decodesEveryEncoding_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("decodedFrames");
    QTest::addColumn<double>("tolerance");

    // libsndfile pads IMA ADPCM to whole blocks (1017 frames mono at 22050 Hz,
    // 2041 stereo at 44100 Hz) and writes no usable real length for it.
    const int wav = SF_FORMAT_WAV;
    const int wavex = SF_FORMAT_WAVEX;
    // The tolerance follows the coarseness of the encoding: one step of 8-bit PCM is 1/128, about
    // 0.008, which fits within 0.02.
    QTest::newRow("8-bit PCM mono 11025") << (wav | SF_FORMAT_PCM_U8) << 1 << 11025 << 5000 << 5000 << 0.02;
    QTest::newRow("16-bit PCM mono 22050") << (wav | SF_FORMAT_PCM_16) << 1 << 22050 << 7000 << 7000 << 0.001;
    QTest::newRow("16-bit PCM stereo 44100") << (wav | SF_FORMAT_PCM_16) << 2 << 44100 << 10000 << 10000 << 0.001;
    QTest::newRow("24-bit PCM stereo 48000") << (wav | SF_FORMAT_PCM_24) << 2 << 48000 << 9000 << 9000 << 0.001;
    QTest::newRow("32-bit PCM mono 96000") << (wav | SF_FORMAT_PCM_32) << 1 << 96000 << 20000 << 20000 << 0.001;
    QTest::newRow("32-bit float stereo 44100") << (wav | SF_FORMAT_FLOAT) << 2 << 44100 << 4410 << 4410 << 0.001;
    QTest::newRow("64-bit float mono 32000") << (wav | SF_FORMAT_DOUBLE) << 1 << 32000 << 3200 << 3200 << 0.001;
    QTest::newRow("IMA ADPCM mono 22050") << (wav | SF_FORMAT_IMA_ADPCM) << 1 << 22050 << 1000 << 1017 << 0.05;
    // 11025 frames need six blocks of 2041, and 6 * 2041 = 12246 frames come back.
    QTest::newRow("IMA ADPCM stereo 44100") << (wav | SF_FORMAT_IMA_ADPCM) << 2 << 44100 << 11025 << 12246 << 0.05;
    // Unlike the IMA rows, 1234 frames must come back as 1234, with no block padding left at the
    // end.
    QTest::newRow("MS ADPCM mono 8000") << (wav | SF_FORMAT_MS_ADPCM) << 1 << 8000 << 1234 << 1234 << 0.05;
    QTest::newRow("MS ADPCM stereo 22050") << (wav | SF_FORMAT_MS_ADPCM) << 2 << 22050 << 11025 << 11025 << 0.05;
    QTest::newRow("u-law mono 8000") << (wav | SF_FORMAT_ULAW) << 1 << 8000 << 8000 << 8000 << 0.03;
    QTest::newRow("A-law stereo 8000") << (wav | SF_FORMAT_ALAW) << 2 << 8000 << 3000 << 3000 << 0.03;
    // 1600 frames are exactly five GSM blocks of 320, so padding plays no part here.
    QTest::newRow("GSM 6.10 mono 8000") << (wav | SF_FORMAT_GSM610) << 1 << 8000 << 1600 << 1600 << 0.3;
    QTest::newRow("extensible 16-bit PCM stereo") << (wavex | SF_FORMAT_PCM_16) << 2 << 44100 << 5000 << 5000 << 0.001;
    QTest::newRow("extensible float 6 channels") << (wavex | SF_FORMAT_FLOAT) << 6 << 48000 << 4800 << 4800 << 0.001;
}

void tst_WavDecoder::decodesEveryEncoding()
{
    QFETCH(int, format);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, frames);
    QFETCH(int, decodedFrames);
    QFETCH(double, tolerance);
    const QString path = m_dir.filePath(QStringLiteral("tone.wav"));
    // The last argument is the level that the peak of the decoded sound is compared with below.
    QVERIFY(WriteTone(path, format, channels, rate, frames, 0.5));

    const WavDecodeResult result = WavDecoder().Decode(path);
    QCOMPARE(result.error, WavError::None);
    QCOMPARE(result.sound.frames(), decodedFrames);
    QCOMPARE(result.sound.channels, channels);
    QCOMPARE(result.sound.rate, rate);
    QVERIFY2(std::fabs(Peak(result.sound) - 0.5f) <= tolerance, qPrintable(QString::number(Peak(result.sound))));
    // The duration is in whole microseconds, rounded down: 1017 frames at 22050 Hz give 46122. The
    // cast comes before the multiplication because 5000 * 1000000 already exceeds a 32-bit int.
    QCOMPARE(result.sound.duration().count(), std::int64_t(decodedFrames) * 1000000 / rate);
}

// The name column is both the stem of the file and the key that picks a branch in refusesBadFiles.
// "missing" has no branch there, so no file is written for it.
void tst_WavDecoder::refusesBadFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<WavError>("error");

    QTest::newRow("AIFF file") << "aiff" << WavError::NotWav;
    QTest::newRow("RF64 file") << "rf64" << WavError::NotWav;
    QTest::newRow("garbage") << "garbage" << WavError::NotWav;
    QTest::newRow("text") << "text" << WavError::NotWav;
    QTest::newRow("empty file") << "empty" << WavError::NotWav;
    QTest::newRow("RIFF of another kind") << "avi" << WavError::NotWav;
    QTest::newRow("data cut short") << "cut-data" << WavError::Truncated;
    QTest::newRow("header cut short") << "cut-header" << WavError::Truncated;
    // Six bytes that begin like a RIFF file count as cut short, whereas a file with no bytes at
    // all is simply not a WAV.
    QTest::newRow("first bytes only") << "cut-riff" << WavError::Truncated;
    QTest::newRow("no data chunk") << "no-data" << WavError::Damaged;
    QTest::newRow("unknown encoding") << "unknown-codec" << WavError::Damaged;
    QTest::newRow("ten channels") << "ten-channels" << WavError::Unsupported;
    QTest::newRow("missing file") << "missing" << WavError::Unreadable;
    QTest::newRow("folder") << "folder" << WavError::Unreadable;
}

void tst_WavDecoder::refusesBadFiles()
{
    QFETCH(QString, name);
    QFETCH(WavError, error);
    const QString path = m_dir.filePath(name + QStringLiteral(".wav"));
    // Clears what an earlier run of the row may have left, and guarantees that the "missing" row
    // finds nothing at its path.
    QFile::remove(path);
    const QString tone = m_dir.filePath(QStringLiteral("base.wav"));
    QVERIFY(WriteTone(tone, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 22050));
    QFile toneFile(tone);
    QVERIFY(toneFile.open(QIODevice::ReadOnly));
    const QByteArray wav = toneFile.readAll();
    // The edits below use fixed offsets, which hold only for this layout: 12 bytes of RIFF header,
    // a 24-byte fmt chunk, then the data chunk at 36.
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));

    if (name == "aiff") {
        QVERIFY(WriteTone(path, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050, 1000));
    } else if (name == "rf64") {
        QVERIFY(WriteTone(path, SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 1, 22050, 1000));
    } else if (name == "garbage") {
        QByteArray bytes(4096, '\0');
        // A fixed formula gives the same bytes on each run, so a failure can be repeated. It
        // starts with 0 and 138, not with a RIFF mark.
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7919) % 251);
        QVERIFY(WriteBytes(path, bytes));
    } else if (name == "text") {
        QVERIFY(WriteBytes(path, "This is not a sound.\n"));
    } else if (name == "empty") {
        QVERIFY(WriteBytes(path, {}));
    } else if (name == "avi") {
        // The explicit length of 16 is needed because the literal contains zero bytes, at which a
        // plain conversion would stop.
        QVERIFY(WriteBytes(path, QByteArray("RIFF\x20\0\0\0AVI LIST", 16) + QByteArray(28, '\0')));
    } else if (name == "cut-data") {
        // The half that remains includes the whole header, whose data size still promises all
        // 22050 * 2 = 44100 bytes.
        QVERIFY(WriteBytes(path, wav.left(wav.size() / 2)));
    } else if (name == "cut-header") {
        // The fmt body starts at byte 20 and is 16 bytes long, so 30 bytes end in the middle of
        // it.
        QVERIFY(WriteBytes(path, wav.left(30)));
    } else if (name == "cut-riff") {
        // Keeps the RIFF mark and only half of the size field behind it.
        QVERIFY(WriteBytes(path, wav.left(6)));
    } else if (name == "no-data") {
        QByteArray header = wav.left(36);
        // The RIFF size leaves out the first 8 bytes, so 36 - 8 = 28 = 0x1c. With a size that
        // agrees with the file, the only thing wrong is the absent data chunk, and the error is
        // Damaged, not Truncated.
        header.replace(4, 4, QByteArray("\x1c\0\0\0", 4));
        QVERIFY(WriteBytes(path, header));
    } else if (name == "unknown-codec") {
        QByteArray bytes = wav;
        // The format tag opens the fmt body and is little-endian, so these two bytes make 0x1234.
        bytes[20] = char(0x34); // a format tag nobody decodes
        bytes[21] = char(0x12);
        QVERIFY(WriteBytes(path, bytes));
    } else if (name == "ten-channels") {
        // The file itself is well formed; only its channel count is refused, while the six
        // channels of decodesEveryEncoding are accepted.
        QVERIFY(WriteTone(path, SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 10, 22050, 1000));
    } else if (name == "folder") {
        QVERIFY(QDir(m_dir.path()).mkpath(name + QStringLiteral(".wav")));
    }

    const WavDecodeResult result = WavDecoder().Decode(path);
    QCOMPARE(result.error, error);
    QVERIFY(!result.ok());
    // A refused file must not hand back a partly decoded sound.
    QVERIFY(result.sound.samples.empty());
}

// The rows fix when the fact chunk's count is believed: it may shorten the sound by up to one
// block, but a larger cut or a count beyond the data is ignored and the whole blocks are kept.
void tst_WavDecoder::trimsBlockPaddingByFactChunk_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("fact");
    QTest::addColumn<int>("decodedFrames");

    // IMA ADPCM blocks at 22050 Hz hold 1017 frames, GSM blocks 320 (and
    // libsndfile writes 1280 frames of GSM for 1000).
    const int ima = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
    const int gsm = SF_FORMAT_WAV | SF_FORMAT_GSM610;
    QTest::newRow("IMA: real length inside the last block") << ima << 1000 << 1000 << 1000;
    QTest::newRow("IMA: padded length") << ima << 1000 << 1017 << 1017;
    QTest::newRow("IMA: a count beyond the data") << ima << 1000 << 5000 << 1017;
    QTest::newRow("IMA: three blocks, real length") << ima << 3000 << 3000 << 3000;
    // Three blocks hold 3 * 1017 = 3051 frames. A count of 10 would drop far more than one block,
    // so all 3051 stay.
    QTest::newRow("IMA: three blocks, a count far short") << ima << 3000 << 10 << 3051;
    QTest::newRow("GSM: real length inside the last block") << gsm << 1000 << 1000 << 1000;
    // 1280 - 960 = 320, exactly one block, which is still accepted as padding. The next row drops
    // 380 and is not.
    QTest::newRow("GSM: one whole block of padding") << gsm << 1000 << 960 << 960;
    QTest::newRow("GSM: more than a block short") << gsm << 1000 << 900 << 1280;
}

void tst_WavDecoder::trimsBlockPaddingByFactChunk()
{
    QFETCH(int, format);
    QFETCH(int, written);
    QFETCH(int, fact);
    QFETCH(int, decodedFrames);
    const QString path = m_dir.filePath(QStringLiteral("block.wav"));
    // The rate stays at 22050 Hz in each row because the expected IMA block of 1017 frames depends
    // on it.
    QVERIFY(WriteTone(path, format, 1, 22050, written));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 at = file.readAll().indexOf("fact");
    QVERIFY(at > 0);
    // The read left the position at the end of the file. Eight bytes skip the chunk's name and
    // size and reach the frame count.
    QVERIFY(file.seek(at + 8));
    // The count is stored little-endian whatever the host's byte order: 1000 = 0x3E8 becomes E8 03
    // 00 00.
    const char count[4] = {char(fact & 0xFF), char((fact >> 8) & 0xFF), char((fact >> 16) & 0xFF), char(fact >> 24)};
    QCOMPARE(file.write(count, 4), qint64(4));
    // Closing flushes the patched count, which Decode must see when it opens the path itself.
    file.close();

    const WavDecodeResult result = WavDecoder().Decode(path);
    QVERIFY(result.ok());
    QCOMPARE(result.sound.frames(), decodedFrames);
}

void tst_WavDecoder::acceptsDataCountingItsPadByte()
{
    // A writer that counts the pad byte of odd-sized data but leaves it out.
    const QString path = m_dir.filePath(QStringLiteral("odd.wav"));
    QVERIFY(WriteTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 8000, 801));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    const qsizetype at = bytes.indexOf("data");
    // Makes sure that the writer did add a pad byte after the 801 data bytes, so that the chop
    // below removes that byte and not a sample.
    QCOMPARE(bytes.size(), at + 8 + 801 + 1);
    bytes.chop(1);
    // 802 = 0x322 is stored as 22 03; the two upper bytes of the size are already zero. The chunk
    // now promises one byte more than the file holds.
    bytes[at + 4] = char(802 & 0xFF);
    bytes[at + 5] = char(802 >> 8);
    QVERIFY(WriteBytes(path, bytes));

    const WavDecodeResult result = WavDecoder().Decode(path);
    QCOMPARE(result.error, WavError::None);
    QCOMPARE(result.sound.frames(), 801);
}

void tst_WavDecoder::honoursLimits_data()
{
    QTest::addColumn<int>("maxSeconds");
    QTest::addColumn<int>("maxSamples");
    QTest::addColumn<bool>("accepted");

    // The file is 2 s of stereo at 8000 Hz: 32000 samples.
    QTest::newRow("within both") << 2 << 32000 << true;
    // Each refused row breaks one limit and leaves the other wide, so a check that is lost cannot
    // hide behind its neighbour.
    QTest::newRow("longer than allowed") << 1 << 1000000 << false;
    QTest::newRow("more samples than allowed") << 600 << 31999 << false;
}

void tst_WavDecoder::honoursLimits()
{
    QFETCH(int, maxSeconds);
    QFETCH(int, maxSamples);
    QFETCH(bool, accepted);
    const QString path = m_dir.filePath(QStringLiteral("long.wav"));
    QVERIFY(WriteTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 8000, 16000));

    WavLimits limits;
    limits.maxDuration = std::chrono::seconds(maxSeconds);
    limits.maxSamples = std::size_t(maxSamples);
    const WavDecodeResult result = WavDecoder(limits).Decode(path);
    QCOMPARE(result.ok(), accepted);
    QCOMPARE(result.error, accepted ? WavError::None : WavError::TooLong);
}

// Finite samples outside -1 to 1 are brought to the nearer bound, while NaN and infinity become
// silence. Infinity therefore gives 0, not 1.
void tst_WavDecoder::clampsFloatSamples()
{
    const float samples[] = {
        0.25f, 2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -0.5f};
    const QString path = m_dir.filePath(QStringLiteral("wild.wav"));
    QVERIFY(WriteFloatSamples(path, samples, 6));

    const WavDecodeResult result = WavDecoder().Decode(path);
    QVERIFY(result.ok());
    const std::vector<float> expected = {0.25f, 1.0f, -1.0f, 0.0f, 0.0f, -0.5f};
    // Exact comparison works because the expected values have exact float forms. A NaN left in the
    // result would fail it, since NaN equals nothing.
    QCOMPARE(result.sound.samples, expected);
}

// A proper header with no frames is a valid, empty sound, unlike the file of zero bytes in
// refusesBadFiles.
void tst_WavDecoder::decodesEmptyWav()
{
    const QString path = m_dir.filePath(QStringLiteral("silent.wav"));
    QVERIFY(WriteTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0));

    const WavDecodeResult result = WavDecoder().Decode(path);
    QVERIFY(result.ok());
    QCOMPARE(result.sound.frames(), 0);
    QCOMPARE(result.sound.duration().count(), 0);
}

QTEST_GUILESS_MAIN(tst_WavDecoder)
#include "tst_WavDecoder.moc"
