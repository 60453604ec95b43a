// SPDX-License-Identifier: MIT
#include "sound/WavDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sndfile.h>

namespace {

// Decodes a WAV file into interleaved float samples, going over the same open file twice. ScanRiff
// walks the chunk headers first, rejecting foreign or cut-off files and noting the frame count and
// block length. libsndfile then decodes through the same descriptor, RealFrames drops block
// padding, and the limits are checked before memory is reserved. A failure at any step returns a
// result that carries only the error.
constexpr int kMaxChannels = 8;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
// Bounds the scan, since a file made of tiny chunks would otherwise cost a seek and a read for
// every few bytes.
constexpr int kMaxChunks = 1024;

// What the RIFF chunk list says about the file, read before libsndfile sees it:
// libsndfile quietly shortens a cut-off data chunk and pads ADPCM to whole blocks.
struct RiffLayout
{
    WavError error = WavError::None;
    std::optional<std::uint32_t> factFrames;
    std::uint32_t samplesPerBlock = 0; // of block-coded data (ADPCM, GSM); 0 when not told
};

std::uint32_t ReadU32(const QByteArray &bytes, int at, bool bigEndian)
{
    // The cast to an unsigned byte matters where char is signed: 0x80 would otherwise widen to
    // 0xFFFFFF80 and overwrite the higher bytes.
    const auto b = [&](int i) { return std::uint32_t(std::uint8_t(bytes[at + i])); };
    return bigEndian ? (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3)) : (b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0));
}

std::uint32_t ReadU16(const QByteArray &bytes, int at, bool bigEndian)
{
    const auto b = [&](int i) { return std::uint32_t(std::uint8_t(bytes[at + i])); };
    return bigEndian ? (b(0) << 8 | b(1)) : (b(1) << 8 | b(0));
}

// The fmt chunk of block-coded formats ends with the samples per block.
std::uint32_t SamplesPerBlock(const QByteArray &fmt, bool bigEndian)
{
    constexpr int extraSizeAt = 16;
    constexpr int samplesPerBlockAt = 18;
    constexpr std::uint32_t plainPcm = 1;
    constexpr std::uint32_t ieeeFloat = 3;
    constexpr std::uint32_t extensible = 0xFFFE;
    if (fmt.size() < samplesPerBlockAt + 2)
        return 0;
    const std::uint32_t tag = ReadU16(fmt, 0, bigEndian);
    // These formats do not keep a block length at this place. Returning 0 makes RealFrames ignore
    // the fact count.
    if (tag == plainPcm || tag == ieeeFloat || tag == extensible || ReadU16(fmt, extraSizeAt, bigEndian) < 2)
        return 0;
    return ReadU16(fmt, samplesPerBlockAt, bigEndian);
}

RiffLayout ScanRiff(QFile &file)
{
    const qint64 size = file.size();
    const QByteArray head = file.read(12);
    if (head.size() < 12)
        return {head.startsWith("RIFF") || head.startsWith("RIFX") ? WavError::Truncated : WavError::NotWav, {}};
    const bool bigEndian = head.startsWith("RIFX");
    if ((!head.startsWith("RIFF") && !bigEndian) || head.mid(8, 4) != "WAVE")
        return {WavError::NotWav, {}};

    RiffLayout layout;
    qint64 pos = 12;
    for (int chunk = 0; chunk < kMaxChunks && pos + 8 <= size; ++chunk) {
        if (!file.seek(pos))
            return {WavError::Unreadable, {}};
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return {WavError::Unreadable, {}};
        const QByteArray id = header.left(4);
        const std::uint32_t chunkSize = ReadU32(header, 4, bigEndian);
        if (id == "data") {
            // Some writers count the pad byte of odd-sized data; more than that is missing data.
            const bool streamed = chunkSize == 0xFFFFFFFFu;
            // With 100 bytes left after the chunk header, a size of 101 passes and 102 counts as
            // truncated. The scan ends at this chunk, so a fact chunk behind it is not seen.
            if (!streamed && qint64(chunkSize) > size - pos - 8 + 1)
                layout.error = WavError::Truncated;
            return layout;
        }
        if (id == "fact" && chunkSize >= 4) {
            const QByteArray fact = file.read(4);
            if (fact.size() == 4)
                layout.factFrames = ReadU32(fact, 0, bigEndian);
        }
        if (id == "fmt " && chunkSize >= 20)
            layout.samplesPerBlock = SamplesPerBlock(file.read(20), bigEndian);
        // Chunks start at even offsets: a size of 5 advances by 8 + 5 + 1 = 14. The 64-bit sum
        // cannot overflow on a huge size.
        pos += 8 + qint64(chunkSize) + (chunkSize & 1);
    }
    // Reached when no data chunk turned up. The RIFF size leaves out its own first 8 bytes: a
    // declared 1000 means 1008, so a file of 600 bytes is truncated, while one of 1008 is damaged.
    const qint64 declared = qint64(ReadU32(head, 4, bigEndian)) + 8;
    layout.error = declared > size ? WavError::Truncated : WavError::Damaged;
    return layout;
}

// Block-coded data ends in a padded block; the fact chunk tells the real
// length. Some writers put the padded or a wrong count there, so only a count
// that cuts at most one block off is believed.
sf_count_t RealFrames(sf_count_t decoded, const RiffLayout &layout)
{
    if (!layout.factFrames || layout.samplesPerBlock == 0)
        return decoded;
    const auto fact = sf_count_t(*layout.factFrames);
    // With 1010 decoded frames and blocks of 505, a fact count of 1000 is taken; 400 would cut off
    // 610 and 1200 exceeds what was decoded, so both leave 1010.
    return fact <= decoded && decoded - fact <= sf_count_t(layout.samplesPerBlock) ? fact : decoded;
}

struct SndfileCloser
{
    void operator()(SNDFILE *file) const { sf_close(file); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// Float files may hold anything; the sound output wants [-1, 1].
void Sanitize(std::vector<float> &samples)
{
    // NaN needs the separate test, because clamp would pass it through unchanged.
    for (float &s : samples)
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

WavDecodeResult Failure(WavError error)
{
    WavDecodeResult result;
    result.error = error;
    return result;
}

} // namespace

WavDecoder::WavDecoder(WavLimits limits)
    : m_limits(limits)
{
}

WavDecodeResult WavDecoder::Decode(const QString &path) const
{
    if (!QFileInfo(path).isFile())
        return Failure(WavError::Unreadable);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Failure(WavError::Unreadable);

    const RiffLayout layout = ScanRiff(file);
    if (layout.error != WavError::None)
        return Failure(layout.error);
    // libsndfile starts reading at the descriptor's current position, which the scan has moved.
    if (!file.seek(0))
        return Failure(WavError::Unreadable);

    SF_INFO info{};
    // SF_FALSE leaves closing the descriptor to QFile. As sf is declared after file, it is
    // destroyed first, while the descriptor is still open.
    const SndfilePtr sf(sf_open_fd(file.handle(), SFM_READ, &info, SF_FALSE));
    if (!sf)
        return Failure(WavError::Damaged);
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if (container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX)
        return Failure(WavError::NotWav);
    if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < kMinRate || info.samplerate > kMaxRate)
        return Failure(WavError::Unsupported);
    if (info.frames < 0)
        return Failure(WavError::Damaged);

    const sf_count_t frames = RealFrames(info.frames, layout);
    // Checked before the resize below, so that a header claiming a huge length cannot trigger a
    // huge allocation.
    if (frames > sf_count_t(m_limits.maxDuration.count()) * info.samplerate ||
        std::uint64_t(frames) * std::uint64_t(info.channels) > m_limits.maxSamples)
        return Failure(WavError::TooLong);

    WavDecodeResult result;
    result.sound.rate = info.samplerate;
    result.sound.channels = info.channels;
    result.sound.samples.resize(std::size_t(frames) * std::size_t(info.channels));
    // A file with no frames succeeds with no samples. Reading fewer frames than expected is an
    // error, not a shorter sound.
    if (frames > 0 && sf_readf_float(sf.get(), result.sound.samples.data(), frames) != frames)
        return Failure(WavError::Truncated);
    Sanitize(result.sound.samples);
    return result;
}
