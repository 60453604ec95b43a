// SPDX-License-Identifier: MIT
#include "core/KivoError.h"
#include "core/NumberText.h"

#include <QLocale>
#include <QTest>

// The number forms every window shows and stores.
class tst_NumberText : public QObject
{
    Q_OBJECT

private slots:
    // A number that is not negative keeps a blank where the minus would stand, and a zero before
    // the point is dropped: 0.5 gives " .5" and -0.5 gives "-.5".
    void str_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1.0 << " 1";
        QTest::newRow("zero") << 0.0 << " 0";
        // -0.0 carries a sign bit but equals zero, so the text must hold the blank and not a
        // minus.
        QTest::newRow("negative zero") << -0.0 << " 0";
        QTest::newRow("half") << 0.5 << " .5";
        QTest::newRow("negative half") << -0.5 << "-.5";
        QTest::newRow("negative whole") << -3.0 << "-3";
        QTest::newRow("window top") << 330.0 << " 330";
        QTest::newRow("fraction above one") << 330.5 << " 330.5";
        QTest::newRow("tenths of a wait") << 1.2 << " 1.2";
        QTest::newRow("large") << 123456789.0 << " 123456789";
        QTest::newRow("minus one") << -1.0 << "-1";
    }
    void str()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText::Str(value), text);
    }

    // Val reads as much of the start of the text as forms a number and ignores the rest. Where
    // nothing numeric is found, the rows expect 0 and no error, so a caller cannot tell "abc" from
    // "0".
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blank number") << " 24" << 24.0;
        QTest::newRow("plain") << "12" << 12.0;
        QTest::newRow("leading blanks and tab") << "  \t7" << 7.0;
        QTest::newRow("half without zero") << " .5" << 0.5;
        QTest::newRow("negative") << "-3" << -3.0;
        QTest::newRow("numeric prefix") << "12abc" << 12.0;
        QTest::newRow("not numeric") << "abc" << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("point only") << "." << 0.0;
        QTest::newRow("exponent") << "1E3" << 1000.0;
        // An exponent letter without digits is left out of the number, so the 2 before it still
        // counts.
        QTest::newRow("incomplete exponent") << "2E" << 2.0;
        QTest::newRow("hexadecimal") << "&H10" << 16.0;
        // The value is 2147483663, above the largest 32-bit int. The unsigned literal makes the
        // row fail if the digits are read as a negative signed number.
        QTest::newRow("button face") << "&H8000000F" << double(0x8000000Fu);
        QTest::newRow("second point ends") << "1.2.3" << 1.2;
        QTest::newRow("switch with blank") << " 1" << 1.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(NumberText::Val(text), value);
    }

    // A tie goes to the even neighbour, so 1.5 and 2.5 both give 2; the other values go to the
    // nearest whole number.
    void roundEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::newRow("half to even down") << 0.5 << 0;
        QTest::newRow("one and a half up") << 1.5 << 2;
        QTest::newRow("two and a half down") << 2.5 << 2;
        QTest::newRow("negative half") << -0.5 << 0;
        QTest::newRow("negative one and a half") << -1.5 << -2;
        QTest::newRow("below half") << 2.4 << 2;
        QTest::newRow("above half") << 2.6 << 3;
        QTest::newRow("fit example") << 821.25 << 821;
    }
    void roundEven()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(NumberText::RoundEven(value), rounded);
    }

    // 1e12 does not fit in the int result, so the call must throw and not return a wrapped number.
    // QFAIL is reached only if it returns.
    void roundEvenOverflows()
    {
        try {
            NumberText::RoundEven(1e12);
            QFAIL("no overflow");
        } catch (const KivoError &e) {
            QCOMPARE(e.code(), ErrCode::Overflow);
        }
    }

    void windowPosition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("position");
        QTest::newRow("stored top") << " 330" << true << 330;
        QTest::newRow("fraction floors") << " 330.5" << true << 330;
        // Flooring goes towards minus infinity, so -15.5 gives -16; cutting off the fraction would
        // give -15.
        QTest::newRow("negative floors down") << "-15.5" << true << -16;
        QTest::newRow("not a number") << "abc" << false << 0;
        QTest::newRow("number then letters") << "12abc" << false << 0;
        QTest::newRow("blank") << " " << false << 0;
    }
    void windowPosition()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, position);
        try {
            QCOMPARE(NumberText::IntPart(NumberText::ToDoubleStrict(text)), position);
            // Reached only when nothing was thrown, so a text that converts although its row calls
            // it invalid fails here.
            QVERIFY(valid);
        } catch (const KivoError &e) {
            QVERIFY(!valid);
            QCOMPARE(e.code(), ErrCode::TypeMismatch);
        }
    }

    // Digits are grouped in threes from the right, so 1234567 starts with a group of one digit.
    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("two groups") << qint64(123456) << "ｻｲｽﾞ=123,456ﾊﾞｲﾄ";
        QTest::newRow("short group first") << qint64(1234567) << "ｻｲｽﾞ=1,234,567ﾊﾞｲﾄ";
        QTest::newRow("below a thousand") << qint64(999) << "ｻｲｽﾞ=999ﾊﾞｲﾄ";
        QTest::newRow("empty file shows no digits") << qint64(0) << "ｻｲｽﾞ=ﾊﾞｲﾄ";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(NumberText::SizeText(bytes), text);
    }

    // A plain count has no leading blank, unlike Str, and shows zero as a digit, unlike SizeText.
    void plainCount()
    {
        QCOMPARE(NumberText::PlainCount(5), QStringLiteral("5"));
        QCOMPARE(NumberText::PlainCount(0), QStringLiteral("0"));
    }

    // Stored numbers that cannot be read in range count as absent (-1 here
    // stands for "absent"); everything else reads as the plain conversions do.
    void storedReadings_data()
    {
        // The three readings differ in strictness. For " 330abc" the position is absent while
        // whole and place take the leading 330; for empty text whole is 0 while place is absent.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("whole");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("place");
        QTest::newRow("empty") << "" << 0 << -1 << -1;
        QTest::newRow("number text") << " 330" << 330 << 330 << 330;
        QTest::newRow("fraction") << " 330.5" << 330 << 330 << 330;
        QTest::newRow("trailing text") << " 330abc" << 330 << -1 << 330;
        QTest::newRow("text") << "abc" << 0 << -1 << 0;
        // This is a valid double but far beyond int, so it must come back as absent and not as an
        // error.
        QTest::newRow("overflow") << "1E+308" << -1 << -1 << -1;
        // Read as unsigned, this is 4294967295, which is above the int limit of 2147483647.
        QTest::newRow("hexadecimal beyond range") << "&HFFFFFFFF" << -1 << -1 << -1;
    }
    void storedReadings()
    {
        QFETCH(QString, text);
        QFETCH(int, whole);
        QFETCH(int, position);
        QFETCH(int, place);
        QCOMPARE(NumberText::StoredInt(text).value_or(-1), whole);
        QCOMPARE(NumberText::StoredPosition(text).value_or(-1), position);
        QCOMPARE(NumberText::StoredPlace(text).value_or(-1), place);
    }
};

QTEST_GUILESS_MAIN(tst_NumberText)
#include "tst_NumberText.moc"
