// SPDX-License-Identifier: MIT
#include "pictures/ThumbnailPrefetcher.h"

#include "pictures/PictureDecoder.h"

#include <QFileInfo>
#include <QPromise>
#include <QScopeGuard>
#include <QThread>

ThumbnailPrefetcher::FileStamp ThumbnailPrefetcher::FileStamp::Of(const QString &path)
{
    const QFileInfo info(path);
    // A missing file gives the default stamp, and two such stamps are equal, so Take still returns
    // the result when the file was missing both times.
    if (!info.exists())
        return {};
    return {true, info.size(), info.fileTime(QFileDevice::FileModificationTime)};
}

void ThumbnailPrefetcher::decode(QPromise<Decoded> &promise, const QString &path, const QSize &box)
{
    if (promise.isCanceled())
        return;
    Decoded decoded;
    // Stamped before anything is read, so that a change during the decode shows as a difference in
    // Take.
    decoded.stamp = FileStamp::Of(path);
    if (std::optional<ThumbnailCache::Hit> hit = m_cache.Find(path, box)) {
        decoded.result = {std::move(hit->picture), hit->why};
        promise.addResult(std::move(decoded));
        return;
    }
    // Estimated at DecodeBox, the size DecodeAndStore decodes at, which can differ from the box
    // asked for.
    const qint64 bytes = PictureDecoder::ThumbnailWorkingBytes(path, m_cache.DecodeBox(box));
    if (!m_budget.Acquire(bytes, [&promise] { return promise.isCanceled(); }))
        return;
    // Set up only once Acquire has succeeded, so that Release gives back exactly what was taken
    // and the early return above gives back nothing.
    const auto release = qScopeGuard([this, bytes] { m_budget.Release(bytes); });
    decoded.result.picture = m_cache.DecodeAndStore(path, box, &decoded.result.why);
    promise.addResult(std::move(decoded));
}

int ThumbnailPrefetcher::DefaultThreads()
{
    return QThread::idealThreadCount();
}

ThumbnailPrefetcher::ThumbnailPrefetcher(qint64 budgetBytes, ThumbnailCache cache, int threads)
    : m_cache(std::move(cache))
    , m_budget(budgetBytes)
    , m_threads(threads)
{
}

ThumbnailPrefetcher::~ThumbnailPrefetcher()
{
    QMutexLocker lock(&m_mutex);
    dropAllLocked();
}

void ThumbnailPrefetcher::run(Job &job)
{
    // The exchange lets just one caller through. The other returns at once without waiting, which
    // is why Take still waits on the future afterwards.
    if (job.claimed.exchange(true))
        return;
    job.promise.start();
    decode(job.promise, job.path, job.box);
    // Needed even when decode added no result, since Take waits for the finish.
    job.promise.finish();
}

void ThumbnailPrefetcher::Start(const QStringList &paths, const QSize &boxPx)
{
    std::vector<std::function<void()>> decodes;
    decodes.reserve(size_t(paths.size()));
    {
        QMutexLocker lock(&m_mutex);
        dropAllLocked();
        m_entries.reserve(paths.size());
        for (const QString &path : paths) {
            auto job = std::make_shared<Job>();
            job->path = path;
            job->box = boxPx;
            m_entries.append(Entry{job, job->promise.future()});
            // The lambda shares ownership of the job, which therefore outlives its entry when Take
            // or dropAllLocked removes that.
            decodes.push_back([this, job] { run(*job); });
        }
    }
    m_threads.Queue(std::move(decodes));
}

std::optional<ThumbnailPrefetcher::Result> ThumbnailPrefetcher::Take(const QString &path, const QSize &boxPx)
{
    std::shared_ptr<Job> job;
    QFuture<Decoded> future;
    {
        QMutexLocker lock(&m_mutex);
        const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &entry) {
            return entry.job->path == path && entry.job->box == boxPx;
        });
        if (found == m_entries.end())
            return std::nullopt;
        job = found->job;
        future = found->future;
        m_entries.erase(found);
    }
    // A decode no thread has begun yet is run here rather than waited for.
    // Waiting outside the lock lets other threads start or take meanwhile.
    run(*job);
    future.waitForFinished();
    if (future.resultCount() == 0)
        return std::nullopt;
    Decoded decoded = future.takeResult();
    // A file of 5000 bytes when its decode began and 6000 now has another stamp, so the outdated
    // thumbnail is discarded.
    if (!(decoded.stamp == FileStamp::Of(path)))
        return std::nullopt;
    return std::move(decoded.result);
}

int ThumbnailPrefetcher::Pending() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_entries.size());
}

// The caller must hold m_mutex, which is not recursive. A cancelled job that has not begun still
// reaches run, but decode leaves at its first check.
void ThumbnailPrefetcher::dropAllLocked()
{
    for (Entry &entry : m_entries)
        entry.future.cancel();
    m_entries.clear();
}
