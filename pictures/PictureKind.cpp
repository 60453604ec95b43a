// SPDX-License-Identifier: MIT
#include "pictures/PictureKind.h"

#include <QtEndian>

namespace {

// Tells a picture's kind from its first bytes alone and names the kinds. DetectPictureKind tries
// the signatures in turn and the first match wins; what none of them claims goes to iconKind,
// which has no distinctive signature to look for. The readers word and dword do not check the
// length, so each test compares head.size() before it calls them.
quint16 word(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 dword(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// ICONDIR: reserved 0, type 1 (icon) or 2 (cursor), at least one image, and
// the first entry's reserved byte 0.
PictureKind iconKind(const QByteArray &head)
{
    // A 6-byte header and one 16-byte entry make 22 bytes. The size test stands first so that
    // short input ends here before any read; head[9] is byte 3 of the first entry.
    if (head.size() < 6 + 16 || word(head, 0) != 0 || word(head, 4) == 0 || quint8(head[6 + 3]) != 0)
        return PictureKind::Unknown;
    switch (word(head, 2)) {
    case 1:
        return PictureKind::Ico;
    case 2:
        return PictureKind::Cur;
    default:
        return PictureKind::Unknown;
    }
}

bool isPlaceableWmf(const QByteArray &head)
{
    return head.size() >= 22 && dword(head, 0) == 0x9AC6CDD7u;
}

// METAHEADER: type 1 (memory) or 2 (disk) and a header of 9 words.
bool isPlainWmf(const QByteArray &head)
{
    if (head.size() < 18)
        return false;
    const quint16 type = word(head, 0);
    return (type == 1 || type == 2) && word(head, 2) == 9;
}

// ENHMETAHEADER: record type 1, and the signature " EMF" at offset 40.
bool isEmf(const QByteArray &head)
{
    // Read as little-endian, 0x464D4520 is the bytes 20 45 4D 46, a space and then EMF. The four
    // bytes from offset 40 end at 44, hence the minimum size.
    return head.size() >= 44 && dword(head, 0) == 1 && dword(head, 40) == 0x464D4520u;
}

} // namespace

PictureKind DetectPictureKind(const QByteArray &head)
{
    if (head.startsWith("BM"))
        return PictureKind::Bmp;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return PictureKind::Gif;
    if (head.startsWith("\xFF\xD8\xFF"))
        return PictureKind::Jpeg;
    if (isPlaceableWmf(head) || isPlainWmf(head))
        return PictureKind::Wmf;
    if (isEmf(head))
        return PictureKind::Emf;
    return iconKind(head);
}

QString PictureKindName(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Bmp:
        return QStringLiteral("BMP");
    case PictureKind::Ico:
        return QStringLiteral("ICO");
    case PictureKind::Cur:
        return QStringLiteral("CUR");
    case PictureKind::Gif:
        return QStringLiteral("GIF");
    case PictureKind::Jpeg:
        return QStringLiteral("JPEG");
    case PictureKind::Wmf:
        return QStringLiteral("WMF");
    case PictureKind::Emf:
        return QStringLiteral("EMF");
    case PictureKind::Unknown:
        break;
    }
    return {};
}
