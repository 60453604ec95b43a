// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/QtPictureLoader.h"

#include <QPointer>
#include <QWidget>

// Real picture loading that also notes the mouse pointer a widget shows
// while it waits for the picture.
class CursorProbeLoader : public QtPictureLoader
{
public:
    std::optional<Picture> Load(const QString &path, QString *why = nullptr) override
    {
        note();
        return QtPictureLoader::Load(path, why);
    }
    std::optional<Picture> LoadThumbnail(const QString &path, const QSize &boxPx, QString *why = nullptr) override
    {
        note();
        return QtPictureLoader::LoadThumbnail(path, boxPx, why);
    }

    QPointer<QWidget> watched;
    QList<Qt::CursorShape> seen;

private:
    void note()
    {
        if (watched)
            seen.append(watched->testAttribute(Qt::WA_SetCursor) ? watched->cursor().shape() : Qt::ArrowCursor);
    }
};
