// SPDX-License-Identifier: MIT
#include "pictures/QtPictureLoader.h"

#include "pictures/PictureDecoder.h"

// Passes whole-picture loads straight to PictureDecoder and thumbnails to the prefetcher first,
// then the cache; m_cache is declared before m_prefetcher, so it is already built when the
// prefetcher receives it.
QtPictureLoader::QtPictureLoader(ThumbnailCache cache)
    : m_cache(std::move(cache))
    , m_prefetcher(ThumbnailPrefetcher::DefaultBudgetBytes, m_cache)
{
}

std::optional<Picture> QtPictureLoader::Load(const QString &path, QString *why)
{
    return PictureDecoder::Decode(path, QSize(), why);
}

std::optional<Picture> QtPictureLoader::LoadForView(const QString &path, QString *why)
{
    return PictureDecoder::Decode(path, QSize(), why, PictureDecoder::LargeMetafile::PlayInParts);
}

std::optional<Picture> QtPictureLoader::LoadThumbnail(const QString &path, const QSize &boxPx, QString *why)
{
    // Decode takes an invalid box as a request for the whole picture, so each side is raised to at
    // least 1. PrefetchThumbnails does the same, which keeps the boxes equal for Take.
    const QSize box = boxPx.expandedTo(QSize(1, 1));
    if (std::optional<ThumbnailPrefetcher::Result> prefetched = m_prefetcher.Take(path, box)) {
        if (why && !prefetched->picture)
            *why = prefetched->why;
        return std::move(prefetched->picture);
    }
    return m_cache.Thumbnail(path, box, why);
}

void QtPictureLoader::PrefetchThumbnails(const QStringList &paths, const QSize &boxPx)
{
    m_prefetcher.Start(paths, boxPx.expandedTo(QSize(1, 1)));
}
