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
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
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
//
// A name's key is its elements in bytes: a character's weight, or for a
// number the digits' weight, the count of its digits without leading zeros
// and those digits. Comparing keys byte by byte, a shorter one first when it
// begins the other, compares the names as the collator does, up to names it
// holds equal.
class AsciiOrder
{
public:
    static std::optional<AsciiOrder> Make(const QCollator &collator);

    // A key is never longer than this many bytes a character: a lone digit
    // takes three.
    static constexpr std::size_t kLongestKeyPerCharacter = 3;

    // Writes the name's key at `out` and gives the end of what it wrote.
    char *WriteKey(QStringView name, char *out) const;

private:
    std::array<char, 128> m_weight{};
    char m_digitWeight = 0;
};

char *AsciiOrder::WriteKey(QStringView name, char *out) const
{
    const QChar *at = name.begin();
    const QChar *const end = name.end();
    while (at != end) {
        const char16_t c = at->unicode();
        if (!isDigit(c)) {
            *out++ = m_weight[c];
            ++at;
            continue;
        }
        while (at != end && *at == u'0')
            ++at;
        const QChar *const digits = at;
        while (at != end && isDigit(at->unicode()))
            ++at;
        *out++ = m_digitWeight;
        *out++ = char(at - digits);
        for (const QChar *digit = digits; digit != at; ++digit)
            *out++ = char(digit->unicode());
    }
    return out;
}

// Names with their keys, sorted by key and then by the exact text. The keys
// share one buffer, written once, and an entry is small so that the sort
// moves little.
class KeyedNames
{
public:
    KeyedNames(const AsciiOrder &order, const std::vector<const QString *> &names)
        : m_names(names)
    {
        std::size_t room = 0;
        for (const QString *name : names)
            room += std::size_t(name->size()) * AsciiOrder::kLongestKeyPerCharacter;
        m_keys = std::make_unique_for_overwrite<char[]>(room);
        m_ends.reserve(names.size());
        m_entries.reserve(names.size());
        char *out = m_keys.get();
        for (std::size_t i = 0; i < names.size(); ++i) {
            char *const begin = out;
            out = order.WriteKey(*names[i], begin);
            m_ends.push_back(quint32(out - m_keys.get()));
            const std::string_view key(begin, std::size_t(out - begin));
            m_entries.push_back({Prefix(key, 0), Prefix(key, 8), quint32(begin - m_keys.get()), quint32(i)});
        }
    }

    // The most key bytes the offsets reach.
    static constexpr std::size_t kRoom = std::numeric_limits<quint32>::max();

    std::vector<const QString *> SortedNames()
    {
        const auto before = [this](const Entry &a, const Entry &b) { return less(a, b); };
        // A large folder is sorted in two halves at once, then merged: the
        // sort is most of the work, and at the start-up it runs while the
        // other core waits for it.
        if (m_entries.size() >= kSortInHalvesFrom) {
            const auto middle = m_entries.begin() + std::ptrdiff_t(m_entries.size() / 2);
            std::thread firstHalf([&] { std::sort(m_entries.begin(), middle, before); });
            std::sort(middle, m_entries.end(), before);
            firstHalf.join();
            std::inplace_merge(m_entries.begin(), middle, m_entries.end(), before);
        } else {
            std::sort(m_entries.begin(), m_entries.end(), before);
        }
        std::vector<const QString *> sorted;
        sorted.reserve(m_entries.size());
        for (const Entry &entry : m_entries)
            sorted.push_back(m_names[entry.name]);
        return sorted;
    }

private:
    struct Entry
    {
        quint64 head;
        quint64 next;
        quint32 keyBegin;
        quint32 name; // its place in m_names, and of its key's end in m_ends
    };

    std::string_view rest(const Entry &entry) const
    {
        const std::size_t begin = entry.keyBegin + kPrefix;
        const std::size_t end = m_ends[entry.name];
        return begin < end ? std::string_view(m_keys.get() + begin, end - begin) : std::string_view();
    }

    bool less(const Entry &a, const Entry &b) const
    {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.next != b.next)
            return a.next < b.next;
        const int order = rest(a).compare(rest(b));
        return order != 0 ? order < 0 : *m_names[a.name] < *m_names[b.name];
    }

    static constexpr std::size_t kSortInHalvesFrom = 20000;

    // The first 16 bytes of a key as two numbers, most significant byte
    // first and short keys filled with zero bytes, decide most comparisons
    // without a look at the bytes. Every element starts with a weight above
    // zero, so a key filled out still sorts before every longer one it begins.
    static constexpr std::size_t kPrefix = 16;

    static quint64 Prefix(std::string_view key, std::size_t from)
    {
        quint64 value = 0;
        for (std::size_t i = from; i < from + 8; ++i)
            value = value << 8 | (i < key.size() ? quint8(key[i]) : 0u);
        return value;
    }

    const std::vector<const QString *> &m_names;
    std::unique_ptr<char[]> m_keys;
    std::vector<quint32> m_ends;
    std::vector<Entry> m_entries;
};

// Names on which a collation that the fast order cannot follow shows it:
// letter pairs for contractions ("ch", "aa", "ll"), every sign between two
// letters for signs the collation ignores, and numbers with and without
// leading zeros.
std::vector<QString> probeNames()
{
    const auto text = [](std::initializer_list<char16_t> units) {
        return QStringView(std::data(units), qsizetype(units.size())).toString();
    };
    std::vector<QString> names;
    for (char16_t first = u'a'; first <= u'z'; ++first) {
        for (char16_t second = u'a'; second <= u'z'; ++second)
            names.push_back(text({first, second}));
        names.push_back(text({first, first, first}));
    }
    for (char16_t c = kFirstPrintable; c <= kLastPrintable; ++c) {
        if (!QChar(c).isLetterOrNumber())
            names.push_back(text({u'a', c, u'b'}));
    }
    for (const char *name :
         {"CH", "Ch", "a0", "a00", "a01", "a1", "a1b", "a9", "a10", "a010", "a-1", "a 1", "1", "-", " ", "~"})
        names.push_back(QString::fromLatin1(name));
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
    // Weights start at 1: a zero byte only fills out a short key.
    char weight = 1;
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
    std::vector<QString> names = probeNames();
    std::vector<const QString *> pointers;
    for (const QString &name : names)
        pointers.push_back(&name);
    const std::vector<const QString *> probes = KeyedNames(order, pointers).SortedNames();
    for (std::size_t k = 1; k < probes.size(); ++k) {
        const int collated = collator.compare(*probes[k - 1], *probes[k]);
        if (collated > 0 || (collated == 0 && !(*probes[k - 1] < *probes[k])))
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
void sortByKeys(const QCollator &collator, std::vector<const QString *> &names)
{
    std::vector<std::pair<QCollatorSortKey, const QString *>> keyed;
    keyed.reserve(names.size());
    for (const QString *name : names)
        keyed.emplace_back(collator.sortKey(*name), name);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : *a.second < *b.second;
    });
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = keyed[i].second;
}

} // namespace

std::vector<qsizetype> NaturalOrderOf(const QStringList &names)
{
    const QCollator collator = naturalCollator();
    const std::optional<AsciiOrder> fast = asciiOrderFor(collator);
    std::vector<const QString *> plain;
    std::vector<const QString *> other;
    plain.reserve(names.size());
    // The fast order's keys are found by 32-bit offsets; names past that room
    // go to the collator.
    std::size_t room = 0;
    for (const QString &name : names) {
        const std::size_t need = std::size_t(name.size()) * AsciiOrder::kLongestKeyPerCharacter;
        const bool takesFast = fast && isFastName(name) && room + need <= KeyedNames::kRoom;
        if (takesFast)
            room += need;
        (takesFast ? plain : other).push_back(&name);
    }
    if (fast) {
        KeyedNames keyed(*fast, plain);
        plain = keyed.SortedNames();
    }
    sortByKeys(collator, other);
    // Both parts are in the collator's order, so one merge by the collator
    // gives the whole list in it.
    std::vector<const QString *> merged;
    merged.reserve(names.size());
    std::merge(plain.begin(), plain.end(), other.begin(), other.end(), std::back_inserter(merged),
               [&](const QString *a, const QString *b) {
                   const int collated = collator.compare(*a, *b);
                   return collated != 0 ? collated < 0 : *a < *b;
               });
    std::vector<qsizetype> order;
    order.reserve(merged.size());
    for (const QString *name : merged)
        order.push_back(name - names.constData());
    return order;
}

void SortNaturally(QStringList &names)
{
    const std::vector<qsizetype> order = NaturalOrderOf(names);
    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype at : order)
        sorted.append(std::move(names[at]));
    names = std::move(sorted);
}
