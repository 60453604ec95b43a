// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// How a picture of the edit window is written to a file.
enum class PictureSaveForm {
    Bitmap,   // as a BMP file: bitmaps, GIF and JPEG pictures, pasted pictures
    Icon,     // as an ICO file: pictures of icon and cursor files
    OwnBytes, // as its own bytes: a metafile (we have no metafile encoder) or a converted icon
};

// The picture the edit window works on, with what a save writes for it.
struct EditedPicture
{
    QImage image;
    PictureSaveForm form = PictureSaveForm::Bitmap;
    // The file's bytes for OwnBytes: they are the picture.
    QByteArray bytes;
};

// The picture `shown` of the file at `path`, with the form its kind is saved
// in, decided from the file's content. A metafile that can no longer be read
// is saved as its rendering.
EditedPicture EditedPictureOfFile(const QImage &shown, const QString &path);

// A pasted or rendered picture: saved as a bitmap.
EditedPicture BitmapPicture(const QImage &image);

// The BMP file of an image. Throws KivoError 481 for an image that cannot be
// written.
QByteArray EncodeBmp(const QImage &image);

// The bytes a save writes for the picture.
QByteArray EncodedForSaving(const EditedPicture &picture);

// Writes the bytes to the path through a temporary file beside it that
// replaces the old file only once it is complete, so a failed write leaves
// the old file as it was. Throws KivoError with the failure's code.
void SaveFileBytes(const QString &path, const QByteArray &bytes);

// Writes the picture to the path in its save form.
void SavePicture(const EditedPicture &picture, const QString &path);
