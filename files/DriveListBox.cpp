// SPDX-License-Identifier: MIT
#include "files/DriveListBox.h"

#include "core/KivoError.h"
#include "files/FolderAccess.h"

#include <QDir>
#include <QSignalBlocker>

// Keeps the chosen root in m_drive and rebuilds the entries around it, so the drop-down follows
// the field. SetDrive and a choice by the user both store the new root before raiseChange, so a
// handler already reads the new drive.
DriveListBox::DriveListBox(QWidget *parent, DriveSource drives)
    : Control<QComboBox>(parent)
    , m_drives(std::move(drives))
{
    SetAccessibleKind(QStringLiteral("ドライブ"));
    const QStringList roots = m_drives();
    m_drive = DriveOf(QDir::currentPath(), roots);
    fill(roots);
    connect(this, &QComboBox::activated, this, [this](int index) { chooseByUser(index); });
}

void DriveListBox::SetDrive(const QString &pathOrRoot)
{
    if (IsMalformedPath(pathOrRoot))
        throw KivoError(ErrCode::PathFileAccess, pathOrRoot);
    const QStringList roots = m_drives();
    const QString root = DriveOf(pathOrRoot, roots);
    // DriveOf falls back to the path's own root when no drive holds it, and that root need not be
    // in the list.
    if (!roots.contains(root))
        throw KivoError(ErrCode::DeviceUnavailable, root);
    RequireReadyDrive(root);
    const bool changed = root != m_drive;
    m_drive = root;
    fill(roots);
    if (changed)
        raiseChange();
}

void DriveListBox::Refresh()
{
    fill(m_drives());
}

void DriveListBox::showPopup()
{
    Refresh();
    Control<QComboBox>::showPopup();
}

void DriveListBox::fill(const QStringList &drives)
{
    QStringList shown = drives;
    // A chosen drive that is no longer mounted is added back, so that findData below still finds
    // its row.
    if (!m_drive.isEmpty() && !shown.contains(m_drive)) {
        shown.append(m_drive);
        shown.sort();
    }
    // Clearing and refilling moves the current index, which must not reach listeners as a change.
    const QSignalBlocker block(this);
    clear();
    for (const QString &root : std::as_const(shown))
        addItem(root, root);
    setCurrentIndex(findData(m_drive));
}

// The user's choice becomes the drive as it is, ready or not: the change
// handler's own work on the drive reports a missing disk, naming the drive
// that was chosen.
void DriveListBox::chooseByUser(int index)
{
    const QString root = itemData(index).toString();
    RunUserEvent("Change", [this, root] {
        // The box also signals activated when the current entry is picked again.
        if (root == m_drive)
            return;
        m_drive = root;
        raiseChange();
    });
}

void DriveListBox::raiseChange()
{
    if (onChange)
        onChange();
}
