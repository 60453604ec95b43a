/*
 * An IPictureLoader that keeps no pictures: PrefetchThumbnails does nothing, and LoadThumbnail
 * decodes its file anew on each call.
 */
#pragma once

#include "platform/PictureLoader.h"

// Raster pictures through Qt's image readers.
class QtPictureLoader : public IPictureLoader
{
public:
    std::optional<Picture> Load(const QString &path, QString *why = nullptr) override;
    std::optional<Picture> LoadThumbnail(const QString &path, const QSize &boxPx, QString *why = nullptr) override;
    void PrefetchThumbnails(const QStringList &paths, const QSize &boxPx) override;
};
