// SPDX-License-Identifier: MIT
#include "files/FolderListing.h"

#include "files/FolderAccess.h"
#include "files/NaturalOrder.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <future>
#include <memory>

#ifdef Q_OS_LINUX
#include "core/KivoError.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

QMutex g_readsLock;
QHash<QString, int> g_reads;

void CountRead(const QString &folder)
{
    const QMutexLocker lock(&g_readsLock);
    ++g_reads[folder];
}

#ifdef Q_OS_LINUX

enum class EntryKind { File, Folder, Other };

struct DirCloser
{
    void operator()(DIR *dir) const { ::closedir(dir); }
};

bool IsDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The entry's kind from the type the file system gives in the entry itself;
// only a link or an entry of unknown type costs a stat, which follows links
// as QDir's filters do.
EntryKind KindOf(int folderFd, const dirent &entry)
{
    switch (entry.d_type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
    case DT_UNKNOWN:
        break;
    default:
        return EntryKind::Other;
    }
    struct stat st
    {
    };
    if (::fstatat(folderFd, entry.d_name, &st, 0) != 0)
        return EntryKind::Other;
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

// One readdir pass; the checks before it give the same error codes as
// RequireListableFolder.
void ReadEntries(FolderListing &listing)
{
    RequireListableFolder(listing.folder);
    const QByteArray name = QFile::encodeName(QDir::fromNativeSeparators(listing.folder));
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(name.constData()));
    if (!dir)
        throwErrno(errno, Target::Folder, listing.folder);
    const int fd = ::dirfd(dir.get());
    while (const dirent *entry = ::readdir(dir.get())) {
        if (IsDotOrDotDot(entry->d_name))
            continue;
        switch (KindOf(fd, *entry)) {
        case EntryKind::File:
            listing.files.append(QFile::decodeName(entry->d_name));
            break;
        case EntryKind::Folder:
            listing.folders.append(QFile::decodeName(entry->d_name));
            break;
        case EntryKind::Other:
            break;
        }
    }
}

#else

// Elsewhere Qt's listing keeps the platform's own rules for hidden and
// system entries.
void ReadEntries(FolderListing &listing)
{
    RequireListableFolder(listing.folder);
    const QDir dir(QDir::fromNativeSeparators(listing.folder));
    listing.files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    listing.folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
}

#endif

FolderListing ReadNow(const QString &folder)
{
    CountRead(folder);
    FolderListing listing{folder, {}, {}};
    ReadEntries(listing);
    return listing;
}

// The one read made ahead, with the folder it reads; the error a read throws
// is kept in the future and thrown to the one who takes it.
struct ReadAhead
{
    QString folder;
    std::future<FolderListing> listing;
};

QMutex g_aheadLock;
std::unique_ptr<ReadAhead> g_ahead;

std::unique_ptr<ReadAhead> TakeReadAhead(const QString &folder)
{
    const QMutexLocker lock(&g_aheadLock);
    if (!g_ahead || g_ahead->folder != folder)
        return nullptr;
    return std::move(g_ahead);
}

} // namespace

FolderListing ReadFolder(const QString &folder)
{
    if (const std::unique_ptr<ReadAhead> ahead = TakeReadAhead(folder))
        return ahead->listing.get();
    return ReadNow(folder);
}

void ReadFolderAhead(const QString &folder)
{
    auto task = std::make_shared<std::packaged_task<FolderListing()>>([folder] {
        FolderListing listing = ReadNow(folder);
        SortNaturally(listing.files);
        listing.filesSorted = true;
        return listing;
    });
    auto ahead = std::make_unique<ReadAhead>(ReadAhead{folder, task->get_future()});
    {
        const QMutexLocker lock(&g_aheadLock);
        g_ahead = std::move(ahead);
    }
    // The global pool finishes its tasks before the program ends, so a read
    // nobody took still ends cleanly.
    QThreadPool::globalInstance()->start([task] { (*task)(); });
}

void DropFolderReadAhead()
{
    const QMutexLocker lock(&g_aheadLock);
    g_ahead.reset();
}

int FolderReadCount(const QString &folder)
{
    const QMutexLocker lock(&g_readsLock);
    return g_reads.value(folder);
}
