// SPDX-License-Identifier: MIT
#include "ListFixture.h"
#include "files/FileListBox.h"
#include "files/NaturalOrder.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

// The file list's order: the user's locale, case ignored, numbers by value.
class tst_NaturalOrder : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void sorted_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbered photos") << "en_US" << QStringList{"photo_10.jpg", "photo_2.jpg", "photo_1.jpg"}
                                         << QStringList{"photo_1.jpg", "photo_2.jpg", "photo_10.jpg"};
        QTest::newRow("numbers inside names")
            << "en_US" << QStringList{"a10b2.bmp", "a2b10.bmp", "a2b9.bmp", "a10b1.bmp"}
            << QStringList{"a2b9.bmp", "a2b10.bmp", "a10b1.bmp", "a10b2.bmp"};
        QTest::newRow("case ignored, exact text breaks ties")
            << "en_US" << QStringList{"b.gif", "A.gif", "a.gif", "B.gif", "Photo_3.jpg", "photo_20.jpg"}
            << QStringList{"A.gif", "a.gif", "B.gif", "b.gif", "Photo_3.jpg", "photo_20.jpg"};
        QTest::newRow("the C locale still counts") << "C" << QStringList{"img10.png", "IMG9.png", "img100.png"}
                                                   << QStringList{"IMG9.png", "img10.png", "img100.png"};
        QTest::newRow("Japanese locale") << "ja_JP" << QStringList{"写真12.jpg", "写真3.jpg", "Ａ.jpg", "abc.jpg"}
                                         << QStringList{"Ａ.jpg", "abc.jpg", "写真3.jpg", "写真12.jpg"};
    }

    void sorted()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QLocale::setDefault(QLocale(locale));
        QStringList sorted = names;
        SortNaturally(sorted);
        QCOMPARE(sorted, expected);
    }

    void fileList_data() { sorted_data(); }

    // The file list shows the files of a real folder in that order.
    void fileList()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QLocale::setDefault(QLocale(locale));
        QTemporaryDir dir;
        QVERIFY(ListFixture::MakeFiles(dir.path(), names));
        FileListBox list;
        list.SetPattern(QStringLiteral("*.*"));
        list.SetPath(dir.path());
        QStringList shown;
        for (int i = 0; i < list.ListCount(); ++i)
            shown.append(list.List(i));
        QCOMPARE(shown, expected);
    }
};

QTEST_MAIN(tst_NaturalOrder)
#include "tst_NaturalOrder.moc"
