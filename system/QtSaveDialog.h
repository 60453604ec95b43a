// SPDX-License-Identifier: MIT
#pragma once

#include "system/SaveDialog.h"

// The platform's save-file dialog, through QFileDialog, without a type filter.
class QtSaveDialog : public ISaveDialog
{
public:
    QString GetSaveFileName(const QString &proposedPath) override;
};
