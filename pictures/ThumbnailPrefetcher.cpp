// SPDX-License-Identifier: MIT
#include "pictures/ThumbnailPrefetcher.h"

#include "pictures/PictureDecoder.h"

#include <QFileInfo>
#include <QPromise>
#include <QScopeGuard>
#include <QThread>
#include <QtConcurrent>

ThumbnailPrefetcher::FileStamp ThumbnailPrefetcher::FileStamp::Of(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.fileTime(QFileDevice::FileModificationTime)};
}

void ThumbnailPrefetcher::decode(QPromise<Decoded> &promise, MemoryBudget *budget, const ThumbnailCache &cache,
                                 const QString &path, const QSize &box)
{
    if (promise.isCanceled())
        return;
    Decoded decoded;
    decoded.stamp = FileStamp::Of(path);
    if (std::optional<ThumbnailCache::Hit> hit = cache.Find(path, box)) {
        decoded.result = {std::move(hit->picture), hit->why};
        promise.addResult(std::move(decoded));
        return;
    }
    const qint64 bytes = PictureDecoder::ThumbnailWorkingBytes(path, cache.DecodeBox(box));
    if (!budget->Acquire(bytes, [&promise] { return promise.isCanceled(); }))
        return;
    const auto release = qScopeGuard([budget, bytes] { budget->Release(bytes); });
    decoded.result.picture = cache.DecodeAndStore(path, box, &decoded.result.why);
    promise.addResult(std::move(decoded));
}

ThumbnailPrefetcher::ThumbnailPrefetcher(qint64 budgetBytes, ThumbnailCache cache)
    : m_cache(std::move(cache))
    , m_budget(budgetBytes)
{
    m_pool.setMaxThreadCount(QThread::idealThreadCount());
}

ThumbnailPrefetcher::~ThumbnailPrefetcher()
{
    {
        QMutexLocker lock(&m_mutex);
        dropAllLocked();
    }
    m_pool.waitForDone();
}

void ThumbnailPrefetcher::Start(const QStringList &paths, const QSize &boxPx)
{
    QMutexLocker lock(&m_mutex);
    dropAllLocked();
    m_entries.reserve(paths.size());
    for (const QString &path : paths)
        m_entries.append(
            Entry{path, boxPx, QtConcurrent::run(&m_pool, decode, &m_budget, std::cref(m_cache), path, boxPx)});
}

std::optional<ThumbnailPrefetcher::Result> ThumbnailPrefetcher::Take(const QString &path, const QSize &boxPx)
{
    QFuture<Decoded> future;
    {
        QMutexLocker lock(&m_mutex);
        const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                        [&](const Entry &entry) { return entry.path == path && entry.box == boxPx; });
        if (found == m_entries.end())
            return std::nullopt;
        future = found->future;
        m_entries.erase(found);
    }
    // Waiting outside the lock lets other threads start or take meanwhile.
    future.waitForFinished();
    if (future.resultCount() == 0)
        return std::nullopt;
    Decoded decoded = future.takeResult();
    if (!(decoded.stamp == FileStamp::Of(path)))
        return std::nullopt;
    return std::move(decoded.result);
}

int ThumbnailPrefetcher::Pending() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_entries.size());
}

void ThumbnailPrefetcher::dropAllLocked()
{
    for (Entry &entry : m_entries)
        entry.future.cancel();
    m_entries.clear();
}
