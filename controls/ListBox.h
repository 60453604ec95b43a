// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"
#include "controls/EventSource.h"

#include <QListWidget>

// A list of texts; a sorted list keeps its entries in ascending order
// without regard to case, as the registered lists expect.
class ListBox : public Control<QListWidget>, public EventSource
{
public:
    explicit ListBox(bool sorted, QWidget *parent = nullptr);

    void AddItem(const QString &text);
    void RemoveItem(int index);
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    QString List(int index) const;
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int ListIndex() const { return currentRow(); }

    std::function<void()> onDblClick;

private:
    bool m_sorted;
};
