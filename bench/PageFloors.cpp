// SPDX-License-Identifier: MIT
#include "PageFloors.h"

#include "pictures/PictureDecoder.h"

#include <QFile>
#include <QImage>
#include <QtEndian>
#include <atomic>
#include <csetjmp>
#include <cstdlib>
#include <jpeglib.h>
#include <thread>
#include <vector>

namespace PageFloors {

namespace {

// Runs `work` on each path, the paths taken in turn by `threads` threads.
template <typename Work> unsigned long spread(const QStringList &paths, int threads, Work work)
{
    // Each fetch of next claims one path, so a thread that finishes early takes another file and
    // no path is worked on twice. The sum does not depend on which thread took which file.
    std::atomic<int> next = 0;
    std::atomic<unsigned long> sum = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = next++; i < paths.size(); i = next++)
                sum += work(paths[i]);
        });
    }
    // The workers hold references to this function's locals, so they must all end before it
    // returns.
    for (std::thread &worker : workers)
        worker.join();
    return sum;
}

// manager has to stay the first member: libjpeg hands back only a pointer to it, and jpegFailed()
// casts that pointer to the whole struct to reach jump.
struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that its error_exit handler does not return, so this one jumps back to the
// setjmp() in decodeEighth().
[[noreturn]] void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError *>(info->err)->jump, 1);
}

// One file through libjpeg at 1/8 scale into an RGB row buffer.
unsigned long decodeEighth(const QByteArray &bytes)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailed;
    unsigned long sum = 0;
    std::vector<JSAMPLE> row;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        qFatal("libjpeg refused a photograph");
    }
    jpeg_create_decompress(&info);
    // libjpeg reads from this memory without copying it, so bytes must live until the decoding is
    // finished.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // The settings go between jpeg_read_header(), which sets the defaults, and
    // jpeg_start_decompress(), which fixes the output size from them: a 4000x3000 photograph comes
    // out as 500x375.
    info.scale_num = 1;
    info.scale_denom = 8;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    row.resize(size_t(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        sum += row[row.size() / 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return sum;
}

// The box average of an uncompressed 24-bit or 8-bit bitmap: every stored
// pixel is added once into the sums of the thumbnail pixel it falls in.
unsigned long averageBitmap(const uchar *data, qint64 size, const QSize &box)
{
    if (size < 54 || data[0] != 'B' || data[1] != 'M')
        qFatal("not a bitmap");
    const qint64 offset = qFromLittleEndian<quint32>(data + 10);
    const qint64 header = qFromLittleEndian<quint32>(data + 14);
    const int width = qFromLittleEndian<qint32>(data + 18);
    const int storedHeight = qFromLittleEndian<qint32>(data + 22);
    const int bits = qFromLittleEndian<quint16>(data + 28);
    const int compression = int(qFromLittleEndian<quint32>(data + 30));
    const int height = std::abs(storedHeight);
    const bool bottomUp = storedHeight > 0;
    // Bitmap rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, and (120 +
    // 31) / 32 * 4 gives 16 bytes.
    const qint64 stride = ((qint64(width) * bits + 31) / 32) * 4;
    // The loops below index the mapping without further tests, so the rows and, for 8 bits, a full
    // table of 256 four-byte colours have to fit here.
    if ((bits != 24 && bits != 8) || compression != 0 || width <= 0 || height <= 0 || offset + stride * height > size ||
        (bits == 8 && 14 + header + 256 * 4 > offset))
        qFatal("not an uncompressed 24-bit or 8-bit bitmap");
    const uchar *palette = data + 14 + header;

    const QSize out = PictureDecoder::FitWithin(QSize(width, height), box);
    std::vector<int> column(static_cast<size_t>(width));
    std::vector<int> columnCount(size_t(out.width()), 0);
    for (int x = 0; x < width; ++x) {
        // The scaling is worked out once per column: from 4000 to 200 wide, source columns 0 to 19
        // map to 0 and column 20 maps to 1.
        column[x] = int(qint64(x) * out.width() / width);
        ++columnCount[column[x]];
    }
    std::vector<int> rowCount(size_t(out.height()), 0);
    for (int y = 0; y < height; ++y)
        ++rowCount[qint64(y) * out.height() / height];

    // 32 bits hold the sum of 16.8 million samples of 255, so even a 12-megapixel picture averaged
    // into one pixel does not overflow.
    std::vector<quint32> sums(size_t(out.width()) * out.height() * 3, 0);
    for (int stored = 0; stored < height; ++stored) {
        // A positive stored height means that the first stored row is the bottom one, so the row
        // number is turned over.
        const int y = bottomUp ? height - 1 - stored : stored;
        quint32 *line = sums.data() + size_t(qint64(y) * out.height() / height) * out.width() * 3;
        const uchar *pixel = data + offset + stride * stored;
        if (bits == 24) {
            for (int x = 0; x < width; ++x, pixel += 3) {
                quint32 *sum = line + column[x] * 3;
                sum[0] += pixel[0];
                sum[1] += pixel[1];
                sum[2] += pixel[2];
            }
        } else {
            for (int x = 0; x < width; ++x, ++pixel) {
                const uchar *colour = palette + *pixel * 4;
                quint32 *sum = line + column[x] * 3;
                sum[0] += colour[0];
                sum[1] += colour[1];
                sum[2] += colour[2];
            }
        }
    }

    QImage thumbnail(out, QImage::Format_RGB32);
    unsigned long checksum = 0;
    for (int y = 0; y < out.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(thumbnail.scanLine(y));
        const quint32 *sum = sums.data() + size_t(y) * out.width() * 3;
        for (int x = 0; x < out.width(); ++x, sum += 3) {
            // Each box is a full grid cell, so its pixel count is the product of both counts. The
            // division relies on out being no larger than the bitmap, since a larger one would
            // leave some counts zero.
            const quint32 count = quint32(columnCount[x]) * quint32(rowCount[y]);
            row[x] = qRgb(int(sum[2] / count), int(sum[1] / count), int(sum[0] / count));
            checksum += row[x];
        }
    }
    return checksum;
}

} // namespace

unsigned long JpegEighths(const QStringList &paths, int threads)
{
    return spread(paths, threads, [](const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot open %s", qPrintable(path));
        return decodeEighth(file.readAll());
    });
}

unsigned long BitmapBoxes(const QStringList &paths, const QSize &box, int threads)
{
    return spread(paths, threads, [&box](const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot open %s", qPrintable(path));
        const uchar *data = file.map(0, file.size());
        if (!data)
            qFatal("cannot map %s", qPrintable(path));
        // The checksum is finished before unmap(), after which data is no longer valid.
        const unsigned long checksum = averageBitmap(data, file.size(), box);
        file.unmap(const_cast<uchar *>(data));
        return checksum;
    });
}

} // namespace PageFloors
