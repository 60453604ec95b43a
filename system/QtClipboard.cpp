// SPDX-License-Identifier: MIT
#include "system/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void QtClipboard::Clear()
{
    QGuiApplication::clipboard()->clear();
}

void QtClipboard::SetImage(const QImage &image)
{
    QGuiApplication::clipboard()->setImage(image);
}

QImage QtClipboard::Image() const
{
    // Qt converts whatever image format another program offered (PNG, BMP,
    // a platform bitmap) into an image; anything else gives a null image.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return {};
    return qvariant_cast<QImage>(data->imageData());
}
