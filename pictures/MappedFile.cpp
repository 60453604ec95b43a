// SPDX-License-Identifier: MIT
#include "pictures/MappedFile.h"

#ifdef Q_OS_LINUX
#include <array>
#include <atomic>
#include <csignal>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The maps open at once, each in a slot the fault handler can read without
// a lock. A map that finds no free slot is not made.
struct Slot
{
    std::atomic<bool> used{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> faulted{false};
};
constexpr int SlotCount = 64;
std::array<Slot, SlotCount> g_slots;
struct sigaction g_previous
{
};
std::uintptr_t g_pageSize = 4096;

// A fault inside one of our maps is a page the file no longer has: a page of
// zeros is put in its place and the read goes on. Any other fault is handed
// to the handler that was there before, or ends the program as it would
// have without us.
void onBusError(int signal, siginfo_t *info, void *context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot &slot : g_slots) {
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        if (begin == 0 || address < begin || address >= slot.end.load(std::memory_order_acquire))
            continue;
        void *page = reinterpret_cast<void *>(address & ~(g_pageSize - 1));
        if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            slot.faulted.store(true, std::memory_order_release);
            return;
        }
        break;
    }
    if ((g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_sigaction) {
        g_previous.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    // Returning re-runs the faulting read, which now ends the program.
    ::signal(SIGBUS, SIG_DFL);
}

void installHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const long page = ::sysconf(_SC_PAGESIZE);
        if (page > 0)
            g_pageSize = std::uintptr_t(page);
        struct sigaction action
        {
        };
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previous);
    });
}

int claimSlot(uchar *data, qint64 size)
{
    for (int i = 0; i < SlotCount; ++i) {
        bool expected = false;
        if (!g_slots[i].used.compare_exchange_strong(expected, true))
            continue;
        g_slots[i].faulted.store(false);
        g_slots[i].end.store(reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(size), std::memory_order_release);
        g_slots[i].begin.store(reinterpret_cast<std::uintptr_t>(data), std::memory_order_release);
        return i;
    }
    return -1;
}

void freeSlot(int slot)
{
    g_slots[slot].begin.store(0, std::memory_order_release);
    g_slots[slot].end.store(0, std::memory_order_release);
    g_slots[slot].used.store(false, std::memory_order_release);
}

} // namespace

MappedFile::MappedFile(QFile &file)
    : m_file(file)
    , m_size(file.size())
{
    if (m_size <= 0 || m_file.handle() < 0)
        return;
    installHandler();
    void *mapped = ::mmap(nullptr, size_t(m_size), PROT_READ, MAP_SHARED, m_file.handle(), 0);
    if (mapped == MAP_FAILED)
        return;
    m_slot = claimSlot(static_cast<uchar *>(mapped), m_size);
    if (m_slot < 0) {
        ::munmap(mapped, size_t(m_size));
        return;
    }
    m_data = static_cast<uchar *>(mapped);
}

MappedFile::~MappedFile()
{
    if (!m_data)
        return;
    // The slot is freed first: a fault cannot come from a map being undone.
    freeSlot(m_slot);
    ::munmap(m_data, size_t(m_size));
}

bool MappedFile::CutShort() const
{
    return m_slot >= 0 && g_slots[m_slot].faulted.load(std::memory_order_acquire);
}

#else

MappedFile::MappedFile(QFile &file)
    : m_file(file)
    , m_size(file.size())
{
    if (m_size > 0)
        m_data = file.map(0, m_size);
}

MappedFile::~MappedFile()
{
    if (m_data)
        m_file.unmap(m_data);
}

bool MappedFile::CutShort() const
{
    return false;
}

#endif
