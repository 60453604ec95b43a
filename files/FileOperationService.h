// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileOperations.h"

class IFilePrompts;

// The file-operation service in the manner of a desktop's file manager: it
// asks once before it touches anything, shows its progress when an
// operation takes a while, says which file failed and why, and lets the
// user skip that file or stop.
//
// To the trash: each file goes to the freedesktop trash (QFile::moveToTrash),
// where a file manager can restore it. A file that cannot go to a trash is
// never deleted without asking: the user is asked whether to delete it for
// good instead.
class FileOperationService : public IFileOperations
{
public:
    explicit FileOperationService(IFilePrompts &prompts);

    OperationResult Delete(const DeleteRequest &request) override;

private:
    IFilePrompts &m_prompts;
};
