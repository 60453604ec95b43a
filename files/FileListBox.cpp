// SPDX-License-Identifier: MIT
#include "files/FileListBox.h"

#include "core/KivoError.h"
#include "files/FolderAccess.h"
#include "files/FolderListing.h"
#include "files/NaturalOrder.h"

#include <QAbstractListModel>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>

// The names a file list shows, as one list of text: a folder of 100,000
// files costs no item objects.
class FileNameModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    const QStringList &Names() const { return m_names; }
    void SetNames(const QStringList &names);

    int rowCount(const QModelIndex &parent = {}) const override;
    // The view asks for an index of every row when it lays out the list: a
    // bounds check here instead of the two virtual counts of the base.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QStringList m_names;
};

void FileNameModel::SetNames(const QStringList &names)
{
    beginResetModel();
    m_names = names;
    endResetModel();
}

int FileNameModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QModelIndex FileNameModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= m_names.size())
        return {};
    return createIndex(row, column);
}

QVariant FileNameModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || index.parent().isValid() || index.row() < 0 || index.row() >= m_names.size())
        return {};
    return m_names[index.row()];
}

Qt::ItemFlags FileNameModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

FileListBox::FileListBox(QWidget *parent)
    : Control<QListView>(parent)
{
    setUp();
    Refresh();
}

FileListBox::FileListBox(QWidget *parent, const FolderListing &start)
    : Control<QListView>(parent)
{
    setUp();
    showListingOf(start);
}

void FileListBox::setUp()
{
    SetAccessibleKind(QStringLiteral("ファイル"));
    m_names = new FileNameModel(this);
    setModel(m_names);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every entry is one line of text: the view lays out a folder of any size
    // at once, without measuring each name.
    setUniformItemSizes(true);
    connect(this, &QListView::doubleClicked, this, [this] {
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

int FileListBox::ListCount() const
{
    return int(m_names->Names().size());
}

QString FileListBox::List(int index) const
{
    return m_names->Names().value(index);
}

bool FileListBox::Selected(int index) const
{
    return selectionModel()->isSelected(entry(index));
}

void FileListBox::SetSelected(int index, bool selected)
{
    selectionModel()->select(entry(index), selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void FileListBox::SetListIndex(int index)
{
    if (index == -1) {
        clearSelection();
        selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
        return;
    }
    selectionModel()->setCurrentIndex(entry(index), QItemSelectionModel::ClearAndSelect);
}

void FileListBox::mousePressEvent(QMouseEvent *event)
{
    Control<QListView>::mousePressEvent(event);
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
// matching file cost a look at its permissions. A read that picked out this
// pattern's files already has the list.
QStringList FileListBox::matchingNames(const FolderListing &listing) const
{
    if (listing.matched && listing.matched->pattern == m_pattern.Text() && !m_programsOnly)
        return listing.matched->files;
    const QDir dir(QDir::fromNativeSeparators(listing.folder));
    QStringList names;
    names.reserve(listing.files.size());
    for (const QString &name : listing.files) {
        if (m_pattern.Matches(name) && (!m_programsOnly || QFileInfo(dir, name).isExecutable()))
            names.append(name);
    }
    // Taking some names of a sorted list keeps them sorted.
    if (!listing.filesSorted)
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

// A new list clears the selection and the focus.
void FileListBox::showNames(const QStringList &names)
{
    m_names->SetNames(names);
}

QModelIndex FileListBox::entry(int index) const
{
    if (index < 0 || index >= ListCount())
        throw KivoError(ErrCode::InvalidCall, QStringLiteral("list index %1").arg(index));
    return m_names->index(index);
}
