// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/PictureLoader.h"
#include "pictures/ThumbnailPrefetcher.h"

// Reads every picture kind the program shows: BMP (and DIB), ICO, CUR, GIF and
// JPEG through Qt's image readers, WMF and EMF through the metafile player.
// Thumbnails are decoded at their box size and can be prefetched in parallel;
// with a thumbnail cache they are read from it first and stored in it after
// decoding.
class QtPictureLoader : public IPictureLoader
{
public:
    // Without a cache (the default) every thumbnail is decoded.
    explicit QtPictureLoader(ThumbnailCache cache = {});

    std::optional<Picture> Load(const QString &path, QString *why = nullptr) override;
    std::optional<Picture> LoadForView(const QString &path, QString *why = nullptr) override;
    std::optional<Picture> LoadThumbnail(const QString &path, const QSize &boxPx, QString *why = nullptr) override;
    void PrefetchThumbnails(const QStringList &paths, const QSize &boxPx) override;

private:
    const ThumbnailCache m_cache;
    ThumbnailPrefetcher m_prefetcher;
};
