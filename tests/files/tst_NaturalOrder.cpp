// SPDX-License-Identifier: MIT
#include "ListFixture.h"
#include "files/FileListBox.h"
#include "files/NaturalOrder.h"

#include <QCollator>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Names made of pieces that each test one side of the order: numbers with
// and without leading zeros, long numbers, case, signs, dots and spaces,
// letter pairs that some languages treat as one letter, Japanese in kanji,
// hiragana, katakana and half-width katakana, full-width forms and a tab.
QStringList generatedNames(int count)
{
    // Each piece can meet any other, so digit runs also join up: "1" followed by "007" reads as
    // 1007. The 70 sevens overflow every built-in integer type, and 12345678901234567890 is too
    // large for a signed 64-bit one, so an order that parsed numbers into integers would disagree
    // with the collator here.
    const QStringList pieces{"0",
                             "00",
                             "007",
                             "1",
                             "01",
                             "2",
                             "9",
                             "10",
                             "010",
                             "99",
                             "100",
                             "12345678901234567890",
                             "a",
                             "A",
                             "b",
                             "B",
                             "z",
                             "Z",
                             "img",
                             "IMG",
                             "Img",
                             "photo",
                             "Photo_",
                             "ch",
                             "aa",
                             "ll",
                             " ",
                             ".",
                             "_",
                             "-",
                             "~",
                             "!",
                             "#",
                             "$",
                             "%",
                             "&",
                             "'",
                             "(",
                             ")",
                             "+",
                             ",",
                             ";",
                             "=",
                             "@",
                             "[",
                             "]",
                             "^",
                             "`",
                             "{",
                             "}",
                             "写真",
                             "しゃしん",
                             "シャシン",
                             "ｼｬｼﾝ",
                             "Ａ",
                             "１２",
                             "ー",
                             "。",
                             "\t",
                             "é",
                             QString(70, u'7')};
    const QStringList endings{".jpg", ".JPG", ".bmp", ".jpeg", ".Wav", ""};
    // The seed is fixed, so each run produces the same names and a failing position can be
    // reproduced. It must not be zero: shifting and xoring zero gives zero again, and every pick
    // would then be the first entry.
    quint32 state = 2463534242u;
    const auto next = [&state](int bound) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The remainder is taken while the value is still unsigned, which gives 0 to bound - 1.
        // Converting to int first could make it negative and index outside the list. The bound
        // must be above zero.
        return int(state % quint32(bound));
    };
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QString name;
        // The start value is drawn once, giving one to five pieces per name. Names may come out
        // twice, which does no harm, as equal strings are interchangeable in the comparison.
        for (int parts = 1 + next(5); parts > 0; --parts)
            name += pieces[next(int(pieces.size()))];
        names.append(name + endings[next(int(endings.size()))]);
    }
    return names;
}

// The order the collator alone gives: its sort keys, ties by the exact text.
QStringList collatorOrder(QStringList names)
{
    // A default-constructed QLocale is the process default, so the caller must have set the row's
    // locale before calling this.
    const QLocale user;
    // The C locale is swapped for English, so the reference order in that row also follows
    // language rules with numbers by value.
    QCollator collator(user.language() == QLocale::C ? QLocale(QLocale::English) : user);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    // The sort key is computed once per name, so the many comparisons of the sort only compare
    // finished keys.
    for (const QString &name : names)
        keyed.emplace_back(collator.sortKey(name), name);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        // Names that differ only in case get equal keys, and the exact text then decides: "A.gif"
        // comes before "a.gif" because 'A' is 65 and 'a' is 97. Only identical strings remain
        // tied, so there is one right result even though std::sort is not stable.
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    QStringList sorted;
    for (const auto &entry : keyed)
        sorted.append(entry.second);
    return sorted;
}

} // namespace

// The file list's order: the user's locale, case ignored, numbers by value.
class tst_NaturalOrder : public QObject
{
    Q_OBJECT

private slots:
    // The default locale is shared by the whole process. This runs after every data row, so one
    // row's locale can't leak into the next.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // fileList() turns these same names into real files, so each list must hold distinct names
    // that can stand together in one folder, "A.gif" beside "a.gif" included.
    void sorted_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbered photos") << "en_US" << QStringList{"photo_10.jpg", "photo_2.jpg", "photo_1.jpg"}
                                         << QStringList{"photo_1.jpg", "photo_2.jpg", "photo_10.jpg"};
        // The first number decides before the second is looked at: a2b10 precedes a10b1 since 2 <
        // 10, and only within a2 does 9 < 10 put b9 before b10.
        QTest::newRow("numbers inside names")
            << "en_US" << QStringList{"a10b2.bmp", "a2b10.bmp", "a2b9.bmp", "a10b1.bmp"}
            << QStringList{"a2b9.bmp", "a2b10.bmp", "a10b1.bmp", "a10b2.bmp"};
        QTest::newRow("case ignored, exact text breaks ties")
            << "en_US" << QStringList{"b.gif", "A.gif", "a.gif", "B.gif", "Photo_3.jpg", "photo_20.jpg"}
            << QStringList{"A.gif", "a.gif", "B.gif", "b.gif", "Photo_3.jpg", "photo_20.jpg"};
        QTest::newRow("the C locale still counts") << "C" << QStringList{"img10.png", "IMG9.png", "img100.png"}
                                                   << QStringList{"IMG9.png", "img10.png", "img100.png"};
        // Full-width Ａ counts as the letter a, so it ties with the start of "abc.jpg" and the dot
        // then sorts before b. By character code it would come after 写.
        QTest::newRow("Japanese locale") << "ja_JP" << QStringList{"写真12.jpg", "写真3.jpg", "Ａ.jpg", "abc.jpg"}
                                         << QStringList{"Ａ.jpg", "abc.jpg", "写真3.jpg", "写真12.jpg"};
    }

    void sorted()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        // SortNaturally is given only the list, so the locale has to be in place as the default
        // before the call.
        QLocale::setDefault(QLocale(locale));
        QStringList sorted = names;
        SortNaturally(sorted);
        QCOMPARE(sorted, expected);
    }

    void sameAsCollator_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("count");
        for (const char *locale : {"en_US", "C", "ja_JP", "de_DE", "da_DK", "cs_CZ"})
            QTest::newRow(locale) << locale << 6000;
        // A folder large enough to be sorted in two halves and merged.
        QTest::newRow("en_US, a large folder") << "en_US" << 45000;
    }

    // Over thousands of generated names, plain ASCII and not, the sorted list
    // is exactly the collator's order, in languages whose letters the fast
    // order follows and in those with letter pairs of their own.
    void sameAsCollator()
    {
        QFETCH(QString, locale);
        QFETCH(int, count);
        QLocale::setDefault(QLocale(locale));
        const QStringList names = generatedNames(count);
        QStringList sorted = names;
        SortNaturally(sorted);
        const QStringList expected = collatorOrder(names);
        // Walking the lists one by one names the first position that differs, which is more use
        // than a comparison of thousands of entries.
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            if (sorted[i] != expected[i])
                QFAIL(qPrintable(
                    QStringLiteral("at %1: \"%2\" where the collator has \"%3\"").arg(i).arg(sorted[i], expected[i])));
        }
        // The loop above ends with the sorted list, so names lost from its end would pass it. This
        // check catches them.
        QCOMPARE(sorted.size(), names.size());
    }

    void fileList_data() { sorted_data(); }

    // The file list shows the files of a real folder in that order.
    void fileList()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QLocale::setDefault(QLocale(locale));
        // The folder is declared before the list box, so it is deleted only after the list box is
        // gone.
        QTemporaryDir dir;
        QVERIFY(ListFixture::MakeFiles(dir.path(), names));
        FileListBox list;
        // Every name in the rows has a dot, so this pattern is meant to let them all through.
        list.SetPattern(QStringLiteral("*.*"));
        list.SetPath(dir.path());
        QStringList shown;
        // Whatever the list holds is collected, so a missing or an extra entry fails the
        // comparison as surely as a wrong order.
        for (int i = 0; i < list.ListCount(); ++i)
            shown.append(list.List(i));
        QCOMPARE(shown, expected);
    }
};

QTEST_MAIN(tst_NaturalOrder)
#include "tst_NaturalOrder.moc"
