// SPDX-License-Identifier: MIT
#include "files/DirListBox.h"

#include "core/KivoError.h"
#include "files/FolderAccess.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>

namespace {

constexpr int PathRole = Qt::UserRole;

// The folder and all above it, from the root down.
QStringList AncestorsOf(const QString &folder)
{
    QStringList chain;
    QString path = QDir::fromNativeSeparators(folder);
    chain.prepend(QDir::toNativeSeparators(path));
    for (QString up = QFileInfo(path).path(); up != path; up = QFileInfo(path).path()) {
        path = up;
        chain.prepend(QDir::toNativeSeparators(path));
    }
    return chain;
}

QString EntryName(const QString &path)
{
    const QString name = QFileInfo(QDir::fromNativeSeparators(path)).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

DirListBox::DirListBox(QWidget *parent, DriveSource drives)
    : Control<QTreeWidget>(parent)
    , m_drives(std::move(drives))
{
    SetAccessibleKind(QStringLiteral("フォルダ"));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setIndentation(fontMetrics().averageCharWidth() * 2);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { openByUser(item); });

    // Start in the process's current folder, or the nearest place that can be read.
    const QString root = QDir::toNativeSeparators(QDir::rootPath());
    const QString cwd = QDir::currentPath();
    const QString start = IsMalformedPath(cwd) ? root : CleanNativePath(cwd);
    for (const QString &candidate : {start, DriveOf(start, m_drives()), root}) {
        try {
            go(readChildren(candidate));
            return;
        } catch (const KivoError &) {
        }
    }
    go(FolderListing{start, {}, {}});
}

void DirListBox::SetPath(const QString &path)
{
    const QString target = CleanNativePath(path);
    const QStringList drives = m_drives();
    const QString drive = DriveOf(target, drives);
    if (target == drive && drive != DriveOf(m_path, drives)) {
        const QString remembered = m_lastOnDrive.value(drive);
        if (!remembered.isEmpty() && remembered != target) {
            try {
                FolderListing listing = readChildren(remembered);
                go(std::move(listing));
                return;
            } catch (const KivoError &) {
                // The folder last shown there is gone: the root it is.
            }
        }
    }
    go(readChildren(target));
}

void DirListBox::Refresh()
{
    try {
        showListing(readChildren(m_path));
    } catch (const KivoError &) {
        showListing(FolderListing{m_path, {}, {}});
    }
}

const FolderListing *DirListBox::TakeChangeListing()
{
    return std::exchange(m_changing, false) ? &m_listing : nullptr;
}

QString DirListBox::List(int index) const
{
    if (index >= 0)
        return index < m_children.size() ? m_children.at(index) : QString();
    const qsizetype up = qsizetype(m_ancestors.size()) + index;
    return up >= 0 ? m_ancestors.at(up) : QString();
}

void DirListBox::mousePressEvent(QMouseEvent *event)
{
    Control<QTreeWidget>::mousePressEvent(event);
    if (onMouseDown) {
        const Qt::MouseButton button = event->button();
        RunUserEvent("MouseDown", [this, button] { onMouseDown(button); });
    }
}

FolderListing DirListBox::readChildren(const QString &folder) const
{
    try {
        return ReadFolder(folder);
    } catch (const KivoError &e) {
        // A folder missing because its drive is gone reports the drive.
        if (e.code() == ErrCode::PathNotFound)
            RequireReadyDrive(DriveOf(folder, m_drives()));
        throw;
    }
}

// Shows the folder; runs onChange last, when the list already stands on the
// new folder, so that a nested handler sees it and may take its read.
void DirListBox::go(FolderListing listing)
{
    const bool changed = listing.folder != m_path;
    showListing(std::move(listing));
    m_lastOnDrive.insert(DriveOf(m_path, m_drives()), m_path);
    if (changed && onChange) {
        const QScopedValueRollback<bool> changing(m_changing, true);
        onChange();
    }
}

// The subfolders sorted once, as full paths.
void DirListBox::showListing(FolderListing listing)
{
    m_listing = std::move(listing);
    m_path = m_listing.folder;
    m_ancestors = AncestorsOf(m_path);
    QStringList names = m_listing.folders;
    SortIgnoringCase(names);
    const QDir dir(QDir::fromNativeSeparators(m_path));
    m_children.clear();
    m_children.reserve(names.size());
    for (const QString &name : std::as_const(names))
        m_children.append(QDir::toNativeSeparators(dir.filePath(name)));
    rebuild();
}

void DirListBox::rebuild()
{
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    clear();
    QTreeWidgetItem *current = nullptr;
    for (const QString &ancestor : std::as_const(m_ancestors)) {
        current = current ? new QTreeWidgetItem(current) : new QTreeWidgetItem(this);
        current->setText(0, EntryName(ancestor));
        current->setIcon(0, open);
        current->setData(0, PathRole, ancestor);
    }
    for (const QString &child : std::as_const(m_children)) {
        auto *item = new QTreeWidgetItem(current);
        item->setText(0, EntryName(child));
        item->setIcon(0, closed);
        item->setData(0, PathRole, child);
    }
    expandAll();
    setCurrentItem(current);
    scrollToItem(current);
}

// An entry opened by the user is taken as it is: the root entry goes to the
// root, not to a remembered folder.
void DirListBox::openByUser(QTreeWidgetItem *item)
{
    const QString path = item->data(0, PathRole).toString();
    RunUserEvent("Change", [this, path] { go(readChildren(path)); });
}
