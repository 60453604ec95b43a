// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

class QWidget;

// Where deleted files go: the desktop's trash, from which the user can
// restore them, or nowhere.
enum class DeleteMode { ToTrash, Permanently };

// How a file operation ended: every file handled as asked; some left in
// place (they failed and the user skipped them); stopped by the user, with
// every file not yet handled left in place.
enum class OperationResult { Done, SomeFailed, Cancelled };

struct DeleteRequest
{
    QStringList paths;
    DeleteMode mode = DeleteMode::ToTrash;
    // The window the service's dialogs belong to.
    QWidget *owner = nullptr;
};

// The file-operation service: file operations done the way the desktop's
// own file manager does them, with its confirmations, progress and error
// dialogs.
class IFileOperations
{
public:
    virtual ~IFileOperations() = default;
    virtual OperationResult Delete(const DeleteRequest &request) = 0;
};
