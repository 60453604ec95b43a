// SPDX-License-Identifier: MIT
#include "files/FileListBox.h"

#include "core/KivoError.h"
#include "files/FolderAccess.h"
#include "files/NaturalOrder.h"

#include <QDir>
#include <QMouseEvent>

FileListBox::FileListBox(QWidget *parent)
    : Control<QListWidget>(parent)
{
    SetAccessibleKind(QStringLiteral("ファイル"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (onDblClick)
            RunUserEvent("DblClick", onDblClick);
    });
    const QString cwd = QDir::currentPath();
    m_path = IsMalformedPath(cwd) ? QDir::toNativeSeparators(QDir::rootPath()) : CleanNativePath(cwd);
    Refresh();
}

void FileListBox::SetPath(const QString &path)
{
    const QString folder = CleanNativePath(path);
    const QStringList names = readNames(folder);
    m_path = folder;
    showNames(names);
}

void FileListBox::SetPattern(const QString &pattern)
{
    if (pattern == m_pattern.Text())
        return;
    m_pattern = FilePattern(pattern);
    Refresh();
}

void FileListBox::SetProgramsOnly(bool on)
{
    if (on == m_programsOnly)
        return;
    m_programsOnly = on;
    Refresh();
}

void FileListBox::Refresh()
{
    try {
        showNames(readNames(m_path));
    } catch (const KivoError &) {
        showNames({});
    }
}

QString FileListBox::List(int index) const
{
    const QListWidgetItem *item = index >= 0 ? Control<QListWidget>::item(index) : nullptr;
    return item ? item->text() : QString();
}

bool FileListBox::Selected(int index) const
{
    return entry(index)->isSelected();
}

void FileListBox::SetSelected(int index, bool selected)
{
    entry(index)->setSelected(selected);
}

void FileListBox::SetListIndex(int index)
{
    if (index == -1) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentItem(entry(index), QItemSelectionModel::ClearAndSelect);
}

void FileListBox::mousePressEvent(QMouseEvent *event)
{
    Control<QListWidget>::mousePressEvent(event);
    if (onMouseDown) {
        const Qt::MouseButton button = event->button();
        RunUserEvent("MouseDown", [this, button] { onMouseDown(button); });
    }
}

// One listing of the folder; QDir's own filter keeps folders out without a
// further look at each file.
QStringList FileListBox::readNames(const QString &folder) const
{
    RequireListableFolder(folder);
    QDir::Filters filters = QDir::Files | QDir::Hidden;
    if (m_programsOnly)
        filters |= QDir::Executable;
    const QStringList all = QDir(QDir::fromNativeSeparators(folder)).entryList(filters, QDir::NoSort);
    QStringList names;
    names.reserve(all.size());
    for (const QString &name : all) {
        if (m_pattern.Matches(name))
            names.append(name);
    }
    SortNaturally(names);
    return names;
}

void FileListBox::showNames(const QStringList &names)
{
    setUpdatesEnabled(false);
    clear();
    addItems(names);
    setCurrentRow(-1);
    setUpdatesEnabled(true);
}

QListWidgetItem *FileListBox::entry(int index) const
{
    QListWidgetItem *item = index >= 0 ? Control<QListWidget>::item(index) : nullptr;
    if (!item)
        throw KivoError(ErrCode::InvalidCall, QStringLiteral("list index %1").arg(index));
    return item;
}
