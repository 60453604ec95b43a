// SPDX-License-Identifier: MIT
#include "files/NaturalOrder.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <optional>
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

constexpr char16_t kFirstPrintable = u' ';
constexpr char16_t kLastPrintable = u'~';
// Longer runs of digits are left to the collator, which splits very long
// numbers in its own way.
constexpr qsizetype kLongestFastNumber = 64;

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Whether a name is printable ASCII with short numbers only: the names the
// fast order below can place.
bool isFastName(QStringView name)
{
    qsizetype run = 0;
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c < kFirstPrintable || c > kLastPrintable)
            return false;
        run = isDigit(c) ? run + 1 : 0;
        if (run > kLongestFastNumber)
            return false;
    }
    return true;
}

// The collator's order of printable ASCII names computed without it: every
// character has one weight taken from the collator's own order of the single
// characters (so upper and lower case share one), and a run of digits is one
// element of the digits' weight compared by its value, leading zeros
// ignored. This holds for a collation without contractions or ignorable
// characters in ASCII; `Make` checks the collator against it and gives
// nothing when they disagree.
class AsciiOrder
{
public:
    static std::optional<AsciiOrder> Make(const QCollator &collator);

    // Below zero, zero or above zero as the collator's compare.
    int Compare(QStringView a, QStringView b) const;

private:
    std::array<quint8, 128> m_weight{};
    quint8 m_digitWeight = 0;
};

int compareNumbers(QStringView a, qsizetype &i, QStringView b, qsizetype &j)
{
    while (i < a.size() && a[i] == u'0')
        ++i;
    while (j < b.size() && b[j] == u'0')
        ++j;
    const qsizetype aStart = i;
    const qsizetype bStart = j;
    while (i < a.size() && isDigit(a[i].unicode()))
        ++i;
    while (j < b.size() && isDigit(b[j].unicode()))
        ++j;
    const qsizetype aLength = i - aStart;
    const qsizetype bLength = j - bStart;
    if (aLength != bLength)
        return aLength < bLength ? -1 : 1;
    for (qsizetype k = 0; k < aLength; ++k) {
        if (a[aStart + k] != b[bStart + k])
            return a[aStart + k] < b[bStart + k] ? -1 : 1;
    }
    return 0;
}

int AsciiOrder::Compare(QStringView a, QStringView b) const
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const char16_t ca = a[i].unicode();
        const char16_t cb = b[j].unicode();
        if (isDigit(ca) && isDigit(cb)) {
            if (const int order = compareNumbers(a, i, b, j))
                return order;
            continue;
        }
        const quint8 wa = isDigit(ca) ? m_digitWeight : m_weight[ca];
        const quint8 wb = isDigit(cb) ? m_digitWeight : m_weight[cb];
        if (wa != wb)
            return wa < wb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

// Names on which a collation that the fast order cannot follow shows it:
// letter pairs for contractions ("ch", "aa", "ll"), every sign between two
// letters for signs the collation ignores, and numbers with and without
// leading zeros.
QStringList probeNames()
{
    const auto text = [](std::initializer_list<char16_t> units) {
        return QStringView(std::data(units), qsizetype(units.size())).toString();
    };
    QStringList names;
    for (char16_t first = u'a'; first <= u'z'; ++first) {
        for (char16_t second = u'a'; second <= u'z'; ++second)
            names.append(text({first, second}));
        names.append(text({first, first, first}));
    }
    for (char16_t c = kFirstPrintable; c <= kLastPrintable; ++c) {
        if (!QChar(c).isLetterOrNumber())
            names.append(text({u'a', c, u'b'}));
    }
    names << QStringLiteral("CH") << QStringLiteral("Ch") << QStringLiteral("a0") << QStringLiteral("a00")
          << QStringLiteral("a01") << QStringLiteral("a1") << QStringLiteral("a1b") << QStringLiteral("a9")
          << QStringLiteral("a10") << QStringLiteral("a010") << QStringLiteral("a-1") << QStringLiteral("a 1")
          << QStringLiteral("1") << QStringLiteral("-") << QStringLiteral(" ") << QStringLiteral("~");
    return names;
}

std::optional<AsciiOrder> AsciiOrder::Make(const QCollator &collator)
{
    std::vector<char16_t> chars;
    for (char16_t c = kFirstPrintable; c <= kLastPrintable; ++c)
        chars.push_back(c);
    const auto single = [&](char16_t a, char16_t b) {
        return collator.compare(QStringView(&a, 1), QStringView(&b, 1));
    };
    std::stable_sort(chars.begin(), chars.end(), [&](char16_t a, char16_t b) { return single(a, b) < 0; });
    AsciiOrder order;
    quint8 weight = 0;
    for (std::size_t k = 0; k < chars.size(); ++k) {
        if (k > 0 && single(chars[k - 1], chars[k]) != 0)
            ++weight;
        order.m_weight[chars[k]] = weight;
    }
    // The digits must stand together, in their order, with nothing between.
    for (char16_t d = u'1'; d <= u'9'; ++d) {
        if (order.m_weight[d] != order.m_weight[d - 1] + 1)
            return std::nullopt;
    }
    order.m_digitWeight = order.m_weight[u'0'];
    for (char16_t d = u'0'; d <= u'9'; ++d) {
        for (char16_t c = kFirstPrintable; c <= kLastPrintable; ++c) {
            if (!isDigit(c) && order.m_weight[c] == order.m_weight[d])
                return std::nullopt;
        }
    }
    // Sorted by the fast order, the probe names must be sorted for the
    // collator too, pair by pair, and no two may be equal for it.
    QStringList probes = probeNames();
    const auto fastLess = [&](const QString &a, const QString &b) {
        const int primary = order.Compare(a, b);
        return primary != 0 ? primary < 0 : a < b;
    };
    std::sort(probes.begin(), probes.end(), fastLess);
    for (qsizetype k = 1; k < probes.size(); ++k) {
        const int collated = collator.compare(probes[k - 1], probes[k]);
        if (collated > 0 || (collated == 0 && !(probes[k - 1] < probes[k])))
            return std::nullopt;
    }
    return order;
}

// The fast order of the collator's locale, made once per process and locale.
std::optional<AsciiOrder> asciiOrderFor(const QCollator &collator)
{
    static QMutex lock;
    static QHash<QString, std::optional<AsciiOrder>> made;
    const QMutexLocker guard(&lock);
    const QString name = collator.locale().bcp47Name();
    auto found = made.constFind(name);
    if (found == made.constEnd())
        found = made.insert(name, AsciiOrder::Make(collator));
    return *found;
}

// The names the fast order cannot place, by the collator's sort keys.
void sortByKeys(const QCollator &collator, std::vector<QString> &names)
{
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    keyed.reserve(names.size());
    for (QString &name : names) {
        QCollatorSortKey key = collator.sortKey(name);
        keyed.emplace_back(std::move(key), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[i].second);
}

} // namespace

void SortNaturally(QStringList &names)
{
    const QCollator collator = naturalCollator();
    const std::optional<AsciiOrder> fast = asciiOrderFor(collator);
    std::vector<QString> plain;
    std::vector<QString> other;
    plain.reserve(names.size());
    for (QString &name : names)
        (fast && isFastName(name) ? plain : other).push_back(std::move(name));
    if (fast) {
        std::sort(plain.begin(), plain.end(), [&](const QString &a, const QString &b) {
            const int order = fast->Compare(a, b);
            return order != 0 ? order < 0 : a < b;
        });
    }
    sortByKeys(collator, other);
    // Both parts are in the collator's order, so one merge by the collator
    // gives the whole list in it.
    const auto collatedLess = [&](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    };
    names.clear();
    std::merge(std::make_move_iterator(plain.begin()), std::make_move_iterator(plain.end()),
               std::make_move_iterator(other.begin()), std::make_move_iterator(other.end()), std::back_inserter(names),
               collatedLess);
}
