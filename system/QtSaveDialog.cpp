// SPDX-License-Identifier: MIT
#include "system/QtSaveDialog.h"

#include <QDir>
#include <QFileDialog>

QString QtSaveDialog::GetSaveFileName(const QString &proposedPath)
{
    // Qt answers with "/" on every platform; the program's path routines
    // split at the platform's own separator.
    return QDir::toNativeSeparators(QFileDialog::getSaveFileName(nullptr, QString(), proposedPath));
}
