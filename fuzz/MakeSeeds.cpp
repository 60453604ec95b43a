// SPDX-License-Identifier: MIT
// fuzz_seeds KIND DIR
//
// Writes a few small generated pictures of KIND (jpeg, bmp or gif) into DIR, for
// fuzzing where no sample files are at hand: each encoding the thumbnail
// decoder takes a path of its own for, so the fuzzer starts past the headers.

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cstdio>

namespace {

// A small picture with edges and gradients, so that every coefficient and
// palette entry is used.
QImage sample(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 255) / size.width(), (y * 255) / size.height(), ((x ^ y) * 16) & 0xFF));
    }
    return image;
}

bool save(const QByteArray &bytes, const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(path));
    return false;
}

QByteArray encoded(const QImage &image, const char *format, int quality, bool progressive)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        std::fprintf(stderr, "fuzz_seeds: cannot encode: %s\n", qPrintable(writer.errorString()));
    return buffer.data();
}

bool write(const QImage &image, const QString &path, const char *format, int quality, bool progressive)
{
    const QByteArray bytes = encoded(image, format, quality, progressive);
    return !bytes.isEmpty() && save(bytes, path);
}

// A JPEG with an EXIF segment right after its start marker that holds one
// orientation tag (big-endian TIFF, one directory of one entry).
QByteArray withOrientation(const QByteArray &jpeg, int orientation)
{
    QByteArray exif("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 25);
    exif.append(char(orientation));
    exif.append(QByteArray(2 + 4, '\0'));
    const int length = int(exif.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(length >> 8));
    segment.append(char(length & 0xFF));
    return jpeg.left(2) + segment + exif + jpeg.mid(2);
}

bool jpegSeeds(const QDir &dir)
{
    const QImage colour = sample(QSize(120, 90));
    return write(colour, dir.filePath("colour.jpg"), "jpeg", 75, false) &&
           write(colour, dir.filePath("progressive.jpg"), "jpeg", 50, true) &&
           write(colour.convertToFormat(QImage::Format_Grayscale8), dir.filePath("grey.jpg"), "jpeg", 60, false) &&
           save(withOrientation(encoded(sample(QSize(33, 17)), "jpeg", 90, false), 6), dir.filePath("turned.jpg")) &&
           write(sample(QSize(640, 8)), dir.filePath("wide.jpg"), "jpeg", 20, false);
}

bool bmpSeeds(const QDir &dir)
{
    const QImage colour = sample(QSize(61, 29));
    return write(colour.convertToFormat(QImage::Format_RGB888), dir.filePath("rgb24.bmp"), "bmp", -1, false) &&
           write(colour.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither), dir.filePath("indexed8.bmp"),
                 "bmp", -1, false) &&
           write(colour.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither), dir.filePath("mono.bmp"), "bmp", -1,
                 false);
}

// GIF, which Qt does not write: each pixel stored as a literal 9-bit LZW
// code, with a clear code often enough that the code size never grows.
class GifWriter
{
public:
    GifWriter(const QSize &screen, bool loops)
    {
        m_bytes.append("GIF89a");
        add16(screen.width());
        add16(screen.height());
        m_bytes.append(char(0xF7)); // a global table of 256 colours
        m_bytes.append(char(3));    // background
        m_bytes.append(char(0));
        for (int i = 0; i < 256; ++i) {
            m_bytes.append(char(i));
            m_bytes.append(char((i * 7) & 0xFF));
            m_bytes.append(char(255 - i));
        }
        if (loops) {
            m_bytes.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
            add16(0);
            m_bytes.append(char(0));
        }
    }

    // A frame at `rect` of the screen; `transparent` is a palette index or -1.
    void frame(const QRect &rect, int transparent, int disposal, bool interlaced)
    {
        m_bytes.append("\x21\xF9\x04", 3);
        m_bytes.append(char((disposal << 2) | (transparent >= 0 ? 1 : 0)));
        add16(10);
        m_bytes.append(char(transparent >= 0 ? transparent : 0));
        m_bytes.append(char(0));
        m_bytes.append(char(0x2C));
        add16(rect.x());
        add16(rect.y());
        add16(rect.width());
        add16(rect.height());
        m_bytes.append(char(interlaced ? 0x40 : 0));
        m_bytes.append(char(8)); // LZW minimum code size
        QByteArray codes;
        quint32 bits = 0;
        int count = 0;
        const auto put = [&](int code) {
            bits |= quint32(code) << count;
            for (count += 9; count >= 8; count -= 8, bits >>= 8)
                codes.append(char(bits & 0xFF));
        };
        constexpr int Clear = 256;
        constexpr int End = 257;
        const int pixels = rect.width() * rect.height();
        for (int i = 0; i < pixels; ++i) {
            if (i % 254 == 0)
                put(Clear);
            put((i * 13 + i / rect.width()) & 0xFF);
        }
        put(End);
        if (count > 0)
            codes.append(char(bits & 0xFF));
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const qsizetype length = std::min<qsizetype>(255, codes.size() - at);
            m_bytes.append(char(length));
            m_bytes.append(codes.mid(at, length));
        }
        m_bytes.append(char(0));
    }

    // The whole file: the frames so far and the trailer.
    QByteArray bytes() const { return m_bytes + char(0x3B); }

private:
    void add16(int value)
    {
        m_bytes.append(char(value & 0xFF));
        m_bytes.append(char((value >> 8) & 0xFF));
    }

    QByteArray m_bytes;
};

bool gifSeeds(const QDir &dir)
{
    GifWriter still(QSize(40, 30), false);
    still.frame(QRect(0, 0, 40, 30), -1, 0, false);
    GifWriter interlaced(QSize(23, 37), false);
    interlaced.frame(QRect(0, 0, 23, 37), 5, 0, true);
    GifWriter animated(QSize(50, 20), true);
    animated.frame(QRect(5, 2, 30, 12), 0, 2, false);
    animated.frame(QRect(10, 4, 40, 16), 9, 1, false);
    return save(still.bytes(), dir.filePath("still.gif")) && save(interlaced.bytes(), dir.filePath("interlaced.gif")) &&
           save(animated.bytes(), dir.filePath("animated.gif"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString kind = args.size() == 3 ? args[1] : QString();
    if (kind != QLatin1String("jpeg") && kind != QLatin1String("bmp") && kind != QLatin1String("gif")) {
        std::fprintf(stderr, "usage: fuzz_seeds jpeg|bmp|gif DIR\n");
        return 2;
    }
    const QDir dir(args[2]);
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "fuzz_seeds: cannot make %s\n", qPrintable(dir.path()));
        return 1;
    }
    if (kind == QLatin1String("jpeg"))
        return jpegSeeds(dir) ? 0 : 1;
    if (kind == QLatin1String("bmp"))
        return bmpSeeds(dir) ? 0 : 1;
    return gifSeeds(dir) ? 0 : 1;
}
