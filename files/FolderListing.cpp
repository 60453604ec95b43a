// SPDX-License-Identifier: MIT
#include "files/FolderListing.h"

#include "files/FilePattern.h"
#include "files/FolderAccess.h"
#include "files/NaturalOrder.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <algorithm>
#include <future>
#include <memory>
#include <string_view>
#include <vector>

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

bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A name of ASCII bytes is the same text in every encoding the system uses
// for names, and skips the decoder, which costs more than reading the entry.
QString NameText(std::string_view bytes)
{
    return IsAscii(bytes) ? QString::fromLatin1(bytes.data(), qsizetype(bytes.size()))
                          : QFile::decodeName(bytes.data());
}

// Whether the pattern takes a file: from its bytes while they are at hand,
// or from its text when they are not ASCII.
bool Takes(const FilePattern &pattern, std::string_view bytes, const QString &name)
{
    const std::optional<bool> ascii = pattern.MatchesAscii(bytes);
    return ascii ? *ascii : pattern.Matches(name);
}

// One readdir pass; the checks before it give the same error codes as
// RequireListableFolder. With a pattern, `taken` gets whether it takes each
// file.
void ReadEntries(FolderListing &listing, const FilePattern *pattern, std::vector<bool> &taken)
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
            listing.files.append(NameText(entry->d_name));
            if (pattern)
                taken.push_back(Takes(*pattern, entry->d_name, listing.files.constLast()));
            break;
        case EntryKind::Folder:
            listing.folders.append(NameText(entry->d_name));
            break;
        case EntryKind::Other:
            break;
        }
    }
}

#else

// Elsewhere Qt's listing keeps the platform's own rules for hidden and
// system entries.
void ReadEntries(FolderListing &listing, const FilePattern *pattern, std::vector<bool> &taken)
{
    RequireListableFolder(listing.folder);
    const QDir dir(QDir::fromNativeSeparators(listing.folder));
    listing.files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    listing.folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    if (pattern) {
        for (const QString &name : std::as_const(listing.files))
            taken.push_back(pattern->Matches(name));
    }
}

#endif

FolderListing ReadNow(const QString &folder)
{
    CountRead(folder);
    FolderListing listing{folder, {}, {}};
    std::vector<bool> none;
    ReadEntries(listing, nullptr, none);
    return listing;
}

// The read made ahead: the files sorted, and the ones the pattern takes
// picked out of the sorted list. Only the names' places move; their text is
// not touched again, and where the pattern takes every file both lists share
// it.
FolderListing ReadSortedAndMatched(const QString &folder, const FilePattern &pattern)
{
    CountRead(folder);
    FolderListing listing{folder, {}, {}};
    std::vector<bool> taken;
    ReadEntries(listing, &pattern, taken);
    const std::vector<qsizetype> order = NaturalOrderOf(listing.files);
    const bool takesAll = std::find(taken.begin(), taken.end(), false) == taken.end();
    QStringList sorted;
    QStringList matched;
    sorted.reserve(listing.files.size());
    for (const qsizetype at : order) {
        sorted.append(std::move(listing.files[at]));
        if (!takesAll && taken[std::size_t(at)])
            matched.append(sorted.constLast());
    }
    listing.files = std::move(sorted);
    listing.filesSorted = true;
    listing.matched = FolderListing::Match{pattern.Text(), takesAll ? listing.files : matched};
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

void ReadFolderAhead(const QString &folder, const QString &pattern)
{
    auto task = std::make_shared<std::packaged_task<FolderListing()>>(
        [folder, pattern = FilePattern(pattern)] { return ReadSortedAndMatched(folder, pattern); });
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
