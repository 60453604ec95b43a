// SPDX-License-Identifier: MIT
#include "pictures/IconDirectory.h"

#include <QtEndian>
#include <algorithm>

namespace IconDirectory {
namespace {

// Picks one image from an icon or cursor directory and patches the file so that its type and that
// image's size can be relied on. Both entry points bound their index by the same count of complete
// entries. The patching works on a by-value copy, and a failed check returns it as it stands then.
constexpr int HeaderBytes = 6;
constexpr int EntryBytes = 16;
constexpr int BitmapInfoHeaderBytes = 40;

int imageCount(const QByteArray &directory)
{
    if (directory.size() < HeaderBytes)
        return 0;
    const int stated = qFromLittleEndian<quint16>(directory.constData() + 4);
    // A stated count of 5 in 40 bytes gives (40 - 6) / 16 = 2.
    return std::min(stated, int((directory.size() - HeaderBytes) / EntryBytes));
}

} // namespace

int PreferredImage(const QByteArray &directory)
{
    const int count = imageCount(directory);
    for (int i = 0; i < count; ++i) {
        if (quint8(directory[HeaderBytes + i * EntryBytes]) == 32)
            return i;
    }
    return 0;
}

QByteArray Repaired(QByteArray file, int image)
{
    if (image < 0 || image >= imageCount(file))
        return file;
    file[2] = 1;
    const qsizetype entry = HeaderBytes + qsizetype(image) * EntryBytes;
    const quint32 offset = qFromLittleEndian<quint32>(file.constData() + entry + 12);
    if (offset > quint32(file.size()) || file.size() - offset < BitmapInfoHeaderBytes)
        return file;
    const char *bitmap = file.constData() + offset;
    if (qFromLittleEndian<quint32>(bitmap) < BitmapInfoHeaderBytes)
        return file;
    // The bitmap holds the colour rows and the mask rows: twice the height.
    const qint32 width = qFromLittleEndian<qint32>(bitmap + 4);
    const qint32 height = qFromLittleEndian<qint32>(bitmap + 8) / 2;
    // A PNG image stops here too, as its signature read as a width is far above 256.
    if (width < 1 || width > 256 || height < 1 || height > 256)
        return file;
    // A side of 256 becomes 0, which the directory format takes as 256.
    file[entry] = char(width & 0xFF);
    file[entry + 1] = char(height & 0xFF);
    return file;
}

} // namespace IconDirectory
