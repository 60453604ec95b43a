// SPDX-License-Identifier: MIT
#include "files/FileOperationService.h"

#include "files/FilePrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

namespace {

// Why a file could not be handled: the system's error number (0 where the
// platform gives none) and the platform's own text for it.
struct Failure
{
    int err = 0;
    QString systemText;
};

// What became of one file.
enum class Outcome { Handled, Skipped, Stopped };

enum class TrashResult { Trashed, NoTrash, Failed };

int lastErrno()
{
#ifdef Q_OS_WIN
    return 0;
#else
    return errno;
#endif
}

QString nameOf(const QString &path)
{
    return QStringLiteral("'") + QFileInfo(path).fileName() + QStringLiteral("'");
}

QString reasonText(const Failure &failure)
{
    switch (failure.err) {
    case ENOENT:
        return QStringLiteral("ファイルが見つかりません。既に移動または削除された可能性があります。");
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスが拒否されました。");
    case EROFS:
        return QStringLiteral("ディスクは書き込み禁止になっています。");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ファイルは別のプログラムで使用中です。");
    case ENOSPC:
        return QStringLiteral("ディスクの空き領域が不足しています。");
    case EIO:
    case ENODEV:
    case ENXIO:
        return QStringLiteral("デバイスの準備ができていません。");
    default:
        return failure.systemText;
    }
}

// Creates the folder and the missing folders above it, each open to its
// owner only, as the XDG base directory rules ask.
bool makePrivateFolder(const QString &path)
{
    const QFileInfo info(QDir::cleanPath(path));
    if (info.isDir())
        return true;
    if (info.exists() || info.fileName().isEmpty())
        return false;
    const QString parent = info.absolutePath();
    return makePrivateFolder(parent) &&
           QDir(parent).mkdir(info.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Makes sure the user's home trash can be used. Qt 6.4 puts a file whose
// trash is the home trash into "files" under the current folder when the
// user's data folder (XDG_DATA_HOME) does not exist, where no file manager
// finds it; the folder is created first. False when the home trash cannot
// be made.
bool prepareHomeTrash()
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return true;
#else
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    return makePrivateFolder(trash + QStringLiteral("/files")) && makePrivateFolder(trash + QStringLiteral("/info"));
#endif
}

TrashResult moveToTrash(const QString &path, Failure &failure)
{
    QFile file(path);
    errno = 0;
    if (file.moveToTrash())
        return TrashResult::Trashed;
    failure = {lastErrno(), file.errorString()};
    // Without a trash of its own volume Qt tries the home trash, which a
    // rename cannot reach from another volume.
    return failure.err == EXDEV ? TrashResult::NoTrash : TrashResult::Failed;
}

bool removeFile(const QString &path, Failure &failure)
{
    QFile file(path);
    errno = 0;
    if (file.remove())
        return true;
    failure = {lastErrno(), file.errorString()};
    return false;
}

QString confirmTitle(const DeleteRequest &request)
{
    return request.paths.size() == 1 ? QStringLiteral("ファイルの削除") : QStringLiteral("複数項目の削除");
}

// The files as the object of a question, named as the desktop does: the
// one file by name, else how many.
QString object(const QStringList &paths)
{
    if (paths.size() == 1)
        return nameOf(paths.first()) + QStringLiteral(" を");
    return QStringLiteral("これらの ") + QString::number(paths.size()) + QStringLiteral(" 個の項目を");
}

const QString kNoUndo = QStringLiteral("削除したファイルはごみ箱に移動されず、元に戻すことはできません。");

FilePrompt confirmation(const DeleteRequest &request)
{
    if (request.mode == DeleteMode::ToTrash)
        return {PromptKind::ConfirmTrash, confirmTitle(request),
                object(request.paths) + QStringLiteral("ごみ箱に移動しますか?"), request.owner};
    return {PromptKind::ConfirmDelete, confirmTitle(request),
            object(request.paths) + QStringLiteral("完全に削除しますか?\n\n") + kNoUndo, request.owner};
}

Outcome askAfterFailure(IFilePrompts &prompts, QWidget *owner, const QString &path, DeleteMode mode,
                        const Failure &failure)
{
    const QString what = mode == DeleteMode::ToTrash ? QStringLiteral(" をごみ箱に移動できません。\n\n")
                                                     : QStringLiteral(" を削除できません。\n\n");
    const FilePrompt prompt{PromptKind::Failed, QStringLiteral("ファイルの削除"),
                            nameOf(path) + what + reasonText(failure) +
                                QStringLiteral("\n\nこのファイルをスキップして残りの項目を続けますか?"),
                            owner};
    return prompts.Ask(prompt) == PromptAnswer::Skip ? Outcome::Skipped : Outcome::Stopped;
}

Outcome removeOrAsk(IFilePrompts &prompts, QWidget *owner, const QString &path)
{
    Failure failure;
    if (removeFile(path, failure))
        return Outcome::Handled;
    return askAfterFailure(prompts, owner, path, DeleteMode::Permanently, failure);
}

Outcome askDeleteInstead(IFilePrompts &prompts, QWidget *owner, const QString &path)
{
    const FilePrompt prompt{PromptKind::DeleteInstead, QStringLiteral("ファイルの削除"),
                            nameOf(path) +
                                QStringLiteral(" はごみ箱に移動できません。この場所ではごみ箱を使用できません。"
                                               "\n\n完全に削除しますか? ") +
                                kNoUndo,
                            owner};
    switch (prompts.Ask(prompt)) {
    case PromptAnswer::Yes:
        return removeOrAsk(prompts, owner, path);
    case PromptAnswer::Skip:
        return Outcome::Skipped;
    case PromptAnswer::Cancel:
        break;
    }
    return Outcome::Stopped;
}

Outcome deleteOne(IFilePrompts &prompts, const DeleteRequest &request, const QString &path, bool trashReady)
{
    if (request.mode == DeleteMode::Permanently)
        return removeOrAsk(prompts, request.owner, path);
    Failure failure;
    switch (trashReady ? moveToTrash(path, failure) : TrashResult::NoTrash) {
    case TrashResult::Trashed:
        return Outcome::Handled;
    case TrashResult::Failed:
        return askAfterFailure(prompts, request.owner, path, DeleteMode::ToTrash, failure);
    case TrashResult::NoTrash:
        break;
    }
    return askDeleteInstead(prompts, request.owner, path);
}

} // namespace

FileOperationService::FileOperationService(IFilePrompts &prompts)
    : m_prompts(prompts)
{
}

OperationResult FileOperationService::Delete(const DeleteRequest &request)
{
    if (request.paths.isEmpty())
        return OperationResult::Done;
    if (m_prompts.Ask(confirmation(request)) != PromptAnswer::Yes)
        return OperationResult::Cancelled;
    const bool trashReady = request.mode == DeleteMode::ToTrash && prepareHomeTrash();
    const int total = int(request.paths.size());
    const std::unique_ptr<IFileProgress> progress =
        m_prompts.StartProgress(request.owner,
                                request.mode == DeleteMode::ToTrash ? QStringLiteral("ごみ箱に移動しています...")
                                                                    : QStringLiteral("削除しています..."),
                                total);
    bool skipped = false;
    for (int i = 0; i < total; ++i) {
        const QString &path = request.paths[i];
        if (!progress->Advance(i, QFileInfo(path).fileName()))
            return OperationResult::Cancelled;
        switch (deleteOne(m_prompts, request, path, trashReady)) {
        case Outcome::Handled:
            break;
        case Outcome::Skipped:
            skipped = true;
            break;
        case Outcome::Stopped:
            return OperationResult::Cancelled;
        }
    }
    progress->Advance(total, QString());
    return skipped ? OperationResult::SomeFailed : OperationResult::Done;
}
