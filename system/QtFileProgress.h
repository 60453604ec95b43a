// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileProgress.h"

#include <QProgressDialog>

// A progress dialog that appears only when an operation lasts beyond a
// short delay, as the desktop's file operations do; its cancel button asks
// the operation to stop before the next file.
class QtFileProgress : public IFileProgress
{
public:
    QtFileProgress(QWidget *owner, const QString &title, int total);

    bool Advance(int done, const QString &current) override;

private:
    QProgressDialog m_dialog;
};
