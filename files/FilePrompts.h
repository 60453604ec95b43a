// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileProgress.h"

#include <QString>
#include <memory>

class QWidget;

// The questions the file-operation service asks, and the answers offered.
enum class PromptKind {
    ConfirmTrash,  // yes or no: move the files to the trash?
    ConfirmDelete, // yes or no, with a warning: delete the files for good?
    DeleteInstead, // delete, skip or cancel: this file cannot go to the trash
    Failed,        // skip or cancel: this file could not be handled
};

enum class PromptAnswer { Yes, Skip, Cancel };

struct FilePrompt
{
    PromptKind kind = PromptKind::ConfirmTrash;
    QString title;
    QString text;
    QWidget *owner = nullptr;
};

// The service's dialogs. Closing a dialog without an answer is Cancel (No
// for a yes-or-no question).
class IFilePrompts
{
public:
    virtual ~IFilePrompts() = default;
    virtual PromptAnswer Ask(const FilePrompt &prompt) = 0;
    // The progress of an operation over `total` files; shown only when the
    // operation lasts beyond a short delay, and closed when destroyed.
    virtual std::unique_ptr<IFileProgress> StartProgress(QWidget *owner, const QString &title, int total) = 0;
};
