// SPDX-License-Identifier: MIT
#include "files/NaturalOrder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <vector>

namespace {

// Qt's collator compares plain code units in the C locale and ignores the
// numeric mode there; that locale then collates as English does.
QCollator naturalCollator()
{
    const QLocale user;
    QCollator collator(user.language() == QLocale::C ? QLocale(QLocale::English) : user);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

void SortNaturally(QStringList &names)
{
    const QCollator collator = naturalCollator();
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    keyed.reserve(names.size());
    for (const QString &name : std::as_const(names))
        keyed.emplace_back(collator.sortKey(name), name);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[i].second);
}
