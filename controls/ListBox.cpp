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
        // order does not depend on the order of adding. A binary search, so
        // that filling a list of thousands of entries stays fast.
        const auto before = [&text](const QString &other) {
            const int c = other.compare(text, Qt::CaseInsensitive);
            return c < 0 || (c == 0 && other.compare(text) <= 0);
        };
        int low = 0;
        int high = count();
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (before(item(middle)->text()))
                low = middle + 1;
            else
                high = middle;
        }
        row = low;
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
