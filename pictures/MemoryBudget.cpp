// SPDX-License-Identifier: MIT
#include "pictures/MemoryBudget.h"

#include <algorithm>

namespace {

// How long a waiting decode sleeps before asking again whether it is still
// wanted.
constexpr unsigned long AbandonPollMs = 20;

} // namespace

MemoryBudget::MemoryBudget(qint64 limitBytes)
    : m_limit(std::max<qint64>(limitBytes, 0))
{
}

bool MemoryBudget::fitsLocked(qint64 bytes) const
{
    // With a limit of 100 and 60 held, 40 fits and 41 waits; an oversized holder makes the
    // difference negative, so others wait.
    return m_held == 0 || bytes <= m_limit - m_held;
}

bool MemoryBudget::Acquire(qint64 bytes, const std::function<bool()> &abandon)
{
    QMutexLocker lock(&m_mutex);
    while (!fitsLocked(bytes)) {
        // Runs with the mutex held, so `abandon` must not call back into this budget's locking
        // methods.
        if (abandon())
            return false;
        m_released.wait(&m_mutex, AbandonPollMs);
    }
    m_held += bytes;
    m_peak = std::max(m_peak, m_held);
    return true;
}

void MemoryBudget::Release(qint64 bytes)
{
    {
        QMutexLocker lock(&m_mutex);
        m_held -= bytes;
    }
    // Waiters want different amounts, so all wake and each tests its own again.
    m_released.wakeAll();
}

qint64 MemoryBudget::Peak() const
{
    QMutexLocker lock(&m_mutex);
    return m_peak;
}
