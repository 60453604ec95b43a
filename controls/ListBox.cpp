// SPDX-License-Identifier: MIT
#include "controls/ListBox.h"

ListBox::ListBox(bool sorted, QWidget *parent)
    : Control<QListWidget>(parent)
    , m_sorted(sorted)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { RunUserEvent("DblClick", onDblClick); });
}

void ListBox::AddItem(const QString &text)
{
    int row = count();
    if (m_sorted) {
        // Case-insensitive order, ties broken by the exact text so that the
        // order does not depend on the order of adding.
        row = 0;
        while (row < count()) {
            const QString other = item(row)->text();
            const int c = other.compare(text, Qt::CaseInsensitive);
            if (c > 0 || (c == 0 && other.compare(text) > 0))
                break;
            ++row;
        }
    }
    insertItem(row, text);
}

void ListBox::RemoveItem(int index)
{
    delete takeItem(index);
}

QString ListBox::List(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry ? entry->text() : QString();
}

bool ListBox::Selected(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry && entry->isSelected();
}

void ListBox::SetSelected(int index, bool selected)
{
    if (QListWidgetItem *entry = item(index))
        entry->setSelected(selected);
}
