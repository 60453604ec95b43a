// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"
#include "controls/EventSource.h"
#include "files/Drives.h"

#include <QComboBox>
#include <functional>
#include <utility>

// The drive list: a drop-down of the mounted drives. Setting the drive from
// code runs onChange at once when the drive changes; choosing one in the
// drop-down does the same through the event runner.
class DriveListBox : public Control<QComboBox>, public EventSource
{
public:
    explicit DriveListBox(QWidget *parent = nullptr, DriveSource drives = MountedDrives);

    // The chosen drive's root, in native separators.
    QString Drive() const { return m_drive; }
    // Takes a drive root or any path, which stands for the drive that holds
    // it. Throws 75 for a malformed path, 68 when that drive is not mounted
    // or its root is gone, 71 when its root cannot be read; then nothing
    // changes.
    void SetDrive(const QString &pathOrRoot);

    // Re-reads the mounted drives; the chosen drive stays chosen (and listed,
    // even when it has gone). Raises no change.
    void Refresh();
    // Opening the drop-down re-reads the drives first.
    void showPopup() override;

    std::function<void()> onChange;

private:
    void fill(const QStringList &drives);
    void chooseByUser(int index);
    void raiseChange();

    DriveSource m_drives;
    QString m_drive;
};
