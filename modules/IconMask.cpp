// SPDX-License-Identifier: MIT
#include "modules/IconMask.h"

#include "core/KivoError.h"
#include "pictures/IconWriter.h"
#include "pictures/PictureSaving.h"

#include <QFile>
#include <cerrno>

// Blanks an icon's mask bytes in memory; the path overload reads the whole file, runs this on the
// bytes and saves them.
void ClearIconMask(QByteArray &icon)
{
    // A shorter file is extended: the mask always ends at byte 765.
    if (icon.size() < IconWriter::FileBytes)
        icon.resize(IconWriter::FileBytes, '\0');
    for (int i = IconWriter::MaskOffset; i < IconWriter::MaskOffset + IconWriter::MaskBytes; ++i)
        icon[i] = '\0';
}

void ClearIconMask(const QString &path)
{
    QFile file(path);
    // Cleared first, so that a failed open does not report an error left by an earlier call.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throwErrno(errno, Target::File, path);
    QByteArray icon = file.readAll();
    file.close();
    ClearIconMask(icon);
    SaveFileBytes(path, icon);
}
