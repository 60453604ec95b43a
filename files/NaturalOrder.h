// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <vector>

// Names in the order a file manager shows them: by the user's locale, without
// regard to case, with runs of digits compared by their value ("photo_2"
// before "photo_10"). Names the collation holds equal keep a fixed order by
// their exact text.
void SortNaturally(QStringList &names);
// The same order as the positions of the names in the list, which is left as
// it is: the first is the position of the name that sorts first.
std::vector<qsizetype> NaturalOrderOf(const QStringList &names);
