// SPDX-License-Identifier: MIT
#include "pictures/PictureSaving.h"

#include "core/KivoError.h"
#include "pictures/PictureDecoder.h"
#include "pictures/PictureKind.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>
#include <cerrno>

namespace {
// Chooses what a save writes for an edited picture and writes it. EditedPictureOfFile sets the
// form from the file's content, EncodedForSaving turns the form into bytes, and SaveFileBytes puts
// those on disk; SavePicture joins the last two. Encoding and write failures leave as KivoError,
// while a source file that cannot be read only changes the form to Bitmap.
PictureKind kindOfFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return PictureKind::Unknown;
    return DetectPictureKind(file.read(PictureKindHeadBytes));
}

QByteArray wholeFile(const QString &path)
{
    QFile file(path);
    // Failure and excess size both give empty bytes, which EditedPictureOfFile takes as the sign
    // to fall back to a bitmap.
    if (!file.open(QIODevice::ReadOnly) || file.size() > PictureDecoder::MaxInMemoryFileBytes)
        return {};
    return file.readAll();
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (image.isNull() || !writer.write(image))
        throw KivoError(ErrCode::InvalidPicture, writer.errorString());
    return bytes;
}

// The program's code for the failure that errno describes now.
[[noreturn]] void throwWriteFailure(const QString &path)
{
    // Copied first, since building the exception may itself change errno.
    const int err = errno;
    throw KivoError(err != 0 ? errorCodeFromErrno(err, Target::File) : ErrCode::PathFileAccess, path);
}
} // namespace

EditedPicture EditedPictureOfFile(const QImage &shown, const QString &path)
{
    switch (kindOfFile(path)) {
    case PictureKind::Ico:
    case PictureKind::Cur:
        return {shown, PictureSaveForm::Icon, {}};
    case PictureKind::Wmf:
    case PictureKind::Emf: {
        QByteArray bytes = wholeFile(path);
        if (bytes.isEmpty())
            return BitmapPicture(shown);
        return {shown, PictureSaveForm::OwnBytes, bytes};
    }
    default:
        return BitmapPicture(shown);
    }
}

EditedPicture BitmapPicture(const QImage &image)
{
    return {image, PictureSaveForm::Bitmap, {}};
}

QByteArray EncodeBmp(const QImage &image)
{
    return encoded(image, "bmp");
}

QByteArray EncodedForSaving(const EditedPicture &picture)
{
    switch (picture.form) {
    case PictureSaveForm::OwnBytes:
        return picture.bytes;
    case PictureSaveForm::Icon:
        return encoded(picture.image, "ico");
    case PictureSaveForm::Bitmap:
        break;
    }
    return EncodeBmp(picture.image);
}

void SaveFileBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Cleared before each attempt: a failure that sets no errno then reads as 0 and gives
    // PathFileAccess, not the code of some earlier error.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        throwWriteFailure(path);
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.commit())
        throwWriteFailure(path);
}

void SavePicture(const EditedPicture &picture, const QString &path)
{
    // The argument is encoded before SaveFileBytes runs, so a picture that cannot be encoded
    // throws before the target is opened.
    SaveFileBytes(path, EncodedForSaving(picture));
}
