// SPDX-License-Identifier: MIT
#pragma once

#include "files/FilePrompts.h"

// The file-operation service's dialogs as Qt dialogs in Japanese, in the
// owner window's font and modal while they are open.
class QtFilePrompts : public IFilePrompts
{
public:
    PromptAnswer Ask(const FilePrompt &prompt) override;
    std::unique_ptr<IFileProgress> StartProgress(QWidget *owner, const QString &title, int total) override;
};
