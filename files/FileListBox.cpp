// SPDX-License-Identifier: MIT
#include "files/FileListBox.h"

#include "core/KivoError.h"
#include "files/FolderAccess.h"
#include "files/FolderListing.h"
#include "files/NaturalOrder.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>

FileListBox::FileListBox(QWidget *parent)
    : Control<QListWidget>(parent)
{
    setUp();
    Refresh();
}

FileListBox::FileListBox(QWidget *parent, const FolderListing &start)
    : Control<QListWidget>(parent)
{
    setUp();
    showListingOf(start);
}

void FileListBox::setUp()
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

void FileListBox::SetPattern(const QString &pattern, const FolderListing &listing)
{
    m_pattern = FilePattern(pattern);
    showListingOf(listing);
}

void FileListBox::SetPatternAndRefresh(const QString &pattern)
{
    m_pattern = FilePattern(pattern);
    Refresh();
}

void FileListBox::ShowListing(const FolderListing &listing)
{
    m_path = listing.folder;
    showNames(matchingNames(listing));
}

void FileListBox::SetProgramsOnly(bool on)
{
    if (on == m_programsOnly)
        return;
    m_programsOnly = on;
    Refresh();
}

void FileListBox::SetProgramsOnly(bool on, const FolderListing &listing)
{
    m_programsOnly = on;
    showListingOf(listing);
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

QStringList FileListBox::readNames(const QString &folder) const
{
    return matchingNames(ReadFolder(folder));
}

// The names the pattern takes, sorted once; only with programs only does a
// matching file cost a look at its permissions.
QStringList FileListBox::matchingNames(const FolderListing &listing) const
{
    const QDir dir(QDir::fromNativeSeparators(listing.folder));
    QStringList names;
    names.reserve(listing.files.size());
    for (const QString &name : listing.files) {
        if (m_pattern.Matches(name) && (!m_programsOnly || QFileInfo(dir, name).isExecutable()))
            names.append(name);
    }
    SortNaturally(names);
    return names;
}

// A read of the folder listed is shown as it is; one of another folder is not
// taken, and the folder is read.
void FileListBox::showListingOf(const FolderListing &listing)
{
    if (listing.folder == m_path)
        showNames(matchingNames(listing));
    else
        Refresh();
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
