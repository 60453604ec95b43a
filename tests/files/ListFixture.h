// SPDX-License-Identifier: MIT
#pragma once

#include "controls/EventSource.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

// Small helpers the list tests share: real files and folders in a temporary
// folder, and an event runner that records what runs through it.
namespace ListFixture {

// Creates each file (with a few bytes) or folder under dir; names may hold
// sub-folders ("a/b.txt"). False when one could not be made.
bool MakeFiles(const QString &dir, const QStringList &names);
bool MakeFolders(const QString &dir, const QStringList &names);

// A user's double click: press, release, double click, release.
void DoubleClick(QWidget *widget, QPoint pos);

// Permission checks cannot fail for root, which may read any folder.
bool RunningAsRoot();

// A runner that records the handler names and, like the program's own, catches
// the program's errors at the top of the event and records their codes.
EventRunner RecordingRunner(QStringList &handlerNames, QList<int> &errorCodes);

} // namespace ListFixture
