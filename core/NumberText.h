// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>

// The number forms the program shows and stores. Numbers become text with a
// blank in front of a non-negative value ("␣1", "␣.5", "-3"); text becomes a
// number by its numeric prefix. Every window depends on these exact forms.
namespace NumberText {

// Number to text: a blank before a non-negative number, a minus before a
// negative one, no zero before the decimal point, no decimals when whole.
QString Str(double value);

// Text to number: leading blanks skipped, then the longest numeric prefix
// (sign, digits, point, exponent); "&H" starts a hexadecimal number. Text
// without a numeric prefix gives 0.
double Val(const QString &text);

// Rounds to the nearest whole number, halves to the even neighbour. Throws
// KivoError 6 (overflow) outside the 32-bit range.
int RoundEven(double value);

// Val followed by RoundEven: the reading of a whole number from a setting.
int ValInt(const QString &text);

// A whole number read from a stored setting as ValInt does, or nothing when
// the number is beyond the 32-bit range: a setting that cannot be read in
// range counts as absent, so that one bad value cannot stop every start.
std::optional<int> StoredInt(const QString &text);

// A stored window position read as ToDoubleStrict and IntPart do, or nothing
// when the text is not a number in range.
std::optional<int> StoredPosition(const QString &text);

// A stored window position read by its numeric prefix (Val, then IntPart),
// or nothing when the text is empty or the number is beyond the range of a
// position.
std::optional<int> StoredPlace(const QString &text);

// The locale-aware conversion used for window positions: throws KivoError 13
// when the text is not a number (the empty text included).
double ToDoubleStrict(const QString &text);

// Largest whole number not above the value (window positions are applied so).
int IntPart(double value);

// Plain digits without the leading blank, as list counts are stored ("5").
QString PlainCount(int count);

// A byte count grouped by threes: "ｻｲｽﾞ=123,456ﾊﾞｲﾄ"; 0 shows no digits.
QString SizeText(qint64 bytes);

} // namespace NumberText
