// SPDX-License-Identifier: MIT
#pragma once

#include "pictures/DecodeEstimate.h"
#include "pictures/JobThreads.h"
#include "pictures/MemoryBudget.h"
#include "pictures/PictureLoader.h"
#include "pictures/ThumbnailCache.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QMutex>
#include <QPromise>
#include <atomic>
#include <memory>

// Decodes thumbnails ahead of their use on threads of its own. Only the
// latest batch is kept: starting a new one cancels and drops what the earlier
// one left untaken, so at most one page of thumbnails is held. Thread-safe;
// destruction waits for the decodes still running. The decodes running at
// once share a memory budget, whatever the number of threads: each starts
// only when its estimated working memory fits in what is left. With a cache,
// a file whose thumbnail is cached is read from it without taking from the
// budget, and what is decoded is stored in it.
class ThumbnailPrefetcher
{
public:
    // Any one file the decoder accepts fits in the budget alone.
    static constexpr qint64 DefaultBudgetBytes = DecodeEstimate::MaxWorkingBytes;

    struct Result
    {
        std::optional<Picture> picture;
        QString why;
    };

    // Decodes on up to `threads` threads at once, by default one a core.
    explicit ThumbnailPrefetcher(qint64 budgetBytes = DefaultBudgetBytes, ThumbnailCache cache = {},
                                 int threads = DefaultThreads());
    ~ThumbnailPrefetcher();
    ThumbnailPrefetcher(const ThumbnailPrefetcher &) = delete;
    ThumbnailPrefetcher &operator=(const ThumbnailPrefetcher &) = delete;

    // Starts decoding each path at `boxPx`, replacing the previous batch.
    void Start(const QStringList &paths, const QSize &boxPx);

    // The prefetched result for this path and box, waiting for it when still
    // being decoded (or decoding it here when not yet started); nothing when
    // the path was not prefetched at this box or the file changed since its
    // decoding began. A result is taken once.
    std::optional<Result> Take(const QString &path, const QSize &boxPx);

    // Number of results started and not yet taken or dropped.
    int Pending() const;

    // The budget, and the most estimated bytes that were decoding at once.
    qint64 BudgetBytes() const { return m_budget.Limit(); }
    qint64 PeakBytesInFlight() const { return m_budget.Peak(); }

private:
    // What tells a changed file: taken just before the decoding starts and
    // again when the result is taken.
    struct FileStamp
    {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const FileStamp &) const = default;
        static FileStamp Of(const QString &path);
    };

    struct Decoded
    {
        Result result;
        FileStamp stamp;
    };
    // One decode, run by a thread or by Take, whichever claims it first.
    struct Job
    {
        QString path;
        QSize box;
        std::atomic<bool> claimed = false;
        QPromise<Decoded> promise;
    };
    struct Entry
    {
        std::shared_ptr<Job> job;
        QFuture<Decoded> future;
    };

    static int DefaultThreads();
    void run(Job &job);
    void decode(QPromise<Decoded> &promise, const QString &path, const QSize &box);

    void dropAllLocked();

    const ThumbnailCache m_cache;
    MemoryBudget m_budget;
    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    // Last, so that it is destroyed first: its end waits for the decodes,
    // which use the members above.
    JobThreads m_threads;
};
