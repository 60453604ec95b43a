// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/PictureLoader.h"

#include <QSize>
#include <QString>
#include <optional>

// The shared thumbnail cache of the freedesktop Thumbnail Managing Standard,
// which file managers and picture viewers read and write alike. A thumbnail
// is a PNG of at most 128 × 128 pixels in `<root>/normal`, named by the MD5
// of the file's URI, carrying the URI and the file's modification time; it is
// used only while both still match the file. Pictures not larger than 128
// pixels are stored at their own size, never enlarged. A file that cannot be
// decoded gets an entry in `<root>/fail/kivo-<version>` and is not decoded
// again while it is unchanged. Our entries also carry the picture's own sizes
// and format, so that a thumbnail read from the cache is a whole answer;
// entries of other programs lack them and are decoded as before.
//
// A value holding its folder only: copies are cheap and every member is
// thread-safe. A cache made without a folder does nothing: its thumbnails are
// decoded at the box's size. A damaged or foreign cache file counts as absent.
class ThumbnailCache
{
public:
    static constexpr int NormalSide = 128;

    // A cache known to be absent or a stored failure.
    struct Hit
    {
        std::optional<Picture> picture;
        QString why;
    };

    // What the standard compares: the file's modification time in whole
    // seconds, and its size, which we store and check as well.
    struct FileStamp
    {
        QString mtime;
        QString size;
    };

    ThumbnailCache() = default;
    // `root` is the `thumbnails` folder.
    explicit ThumbnailCache(QString root);
    // `$XDG_CACHE_HOME/thumbnails` (`~/.cache/thumbnails` when unset).
    static ThumbnailCache ForUser();

    bool Enabled() const { return !m_root.isEmpty(); }
    QString Root() const { return m_root; }

    // The file's URI as the standard names it (`file:///abs/path`,
    // percent-encoded), and where its thumbnail and its failure are kept.
    static QByteArray UriOf(const QString &path);
    QString ThumbnailPath(const QString &path) const;
    QString FailurePath(const QString &path) const;

    // The size to decode at for a thumbnail fitted within `boxPx`: the
    // cache's size when the cache holds thumbnails for this box, else the box.
    QSize DecodeBox(const QSize &boxPx) const;

    // The cached thumbnail of `path` fitted within `boxPx`, or its stored
    // failure; nothing when the cache has no valid entry for the file as it
    // is now.
    std::optional<Hit> Find(const QString &path, const QSize &boxPx) const;

    // Decodes `path` at DecodeBox(boxPx), stores the result (or the failure)
    // and returns the picture fitted within `boxPx`.
    std::optional<Picture> DecodeAndStore(const QString &path, const QSize &boxPx, QString *why) const;

    // Find, else DecodeAndStore.
    std::optional<Picture> Thumbnail(const QString &path, const QSize &boxPx, QString *why) const;

private:
    static std::optional<FileStamp> stampOf(const QString &path);

    bool covers(const QString &path, const QSize &boxPx) const;
    void store(const QString &path, const FileStamp &stamp, const std::optional<Picture> &picture,
               const QString &why) const;

    QString m_root;
};
