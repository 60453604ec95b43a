// SPDX-License-Identifier: MIT
#pragma once

#include <QMutex>
#include <QWaitCondition>
#include <functional>

// Memory shared by decodes running at once: a decode holds its estimate of
// the bytes it needs while it runs, and starts only when that estimate fits
// in what is left. A decode estimated above the whole budget runs alone.
// Thread-safe.
class MemoryBudget
{
public:
    explicit MemoryBudget(qint64 limitBytes);
    MemoryBudget(const MemoryBudget &) = delete;
    MemoryBudget &operator=(const MemoryBudget &) = delete;

    // Waits until `bytes` fit and holds them; false, holding nothing, when
    // `abandon` says true first (it is asked again every few milliseconds).
    bool Acquire(qint64 bytes, const std::function<bool()> &abandon);
    // Gives back bytes taken by Acquire.
    void Release(qint64 bytes);

    qint64 Limit() const { return m_limit; }
    // The most bytes held at once so far.
    qint64 Peak() const;

private:
    bool fitsLocked(qint64 bytes) const;

    const qint64 m_limit;
    mutable QMutex m_mutex;
    QWaitCondition m_released;
    qint64 m_held = 0;
    qint64 m_peak = 0;
};
