// SPDX-License-Identifier: MIT
#include "core/NumberText.h"

#include "core/KivoError.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace NumberText {

QString Str(double value)
{
    if (std::isnan(value))
        return QStringLiteral(" NaN");
    // The sign is taken off first so that the "0." test also works for negatives: -0.5 gives
    // "0.5", then ".5", then "-.5".
    QString digits = QString::number(std::fabs(value), 'g', 15);
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    // Exponent forms read "1E+16", as the rest of the program expects capitals.
    digits.replace(QLatin1Char('e'), QLatin1Char('E'));
    // Negative zero has its sign bit set too; the second test gives it the blank.
    const bool negative = std::signbit(value) && value != 0.0;
    return (negative ? QLatin1Char('-') : QLatin1Char(' ')) + digits;
}

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Stops at the first character that is no hex digit: "FFz" gives 15, then 15 * 16 + 15 = 255.
// Summing in a double keeps FFFFFFFF positive.
double hexPrefix(const QString &text, qsizetype pos)
{
    double result = 0;
    for (; pos < text.size(); ++pos) {
        bool ok = false;
        const int digit = QString(text.at(pos)).toInt(&ok, 16);
        if (!ok)
            break;
        result = result * 16 + digit;
    }
    return result;
}

} // namespace

double Val(const QString &text)
{
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
    if (text.mid(pos, 2).compare(QLatin1String("&H"), Qt::CaseInsensitive) == 0)
        return hexPrefix(text, pos + 2);

    // Take the longest prefix that forms a number: [sign] digits [. digits] [E [sign] digits].
    qsizetype i = pos;
    auto digitsAt = [&](qsizetype from) {
        qsizetype j = from;
        while (j < text.size() && text.at(j) >= QLatin1Char('0') && text.at(j) <= QLatin1Char('9'))
            ++j;
        return j;
    };
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    qsizetype end = digitsAt(i);
    // One digit on either side of the point is enough: "5." and ".5" are numbers, "-." is not.
    bool any = end > i;
    if (end < text.size() && text.at(end) == QLatin1Char('.')) {
        const qsizetype fracEnd = digitsAt(end + 1);
        any = any || fracEnd > end + 1;
        end = fracEnd;
    }
    if (!any)
        return 0;
    if (end < text.size() &&
        (text.at(end).toUpper() == QLatin1Char('E') || text.at(end).toUpper() == QLatin1Char('D'))) {
        qsizetype e = end + 1;
        if (e < text.size() && (text.at(e) == QLatin1Char('+') || text.at(e) == QLatin1Char('-')))
            ++e;
        const qsizetype expEnd = digitsAt(e);
        // An exponent letter without digits is left out: "2E" reads as 2, "1.5D3" as 1500.
        if (expEnd > e)
            end = expEnd;
    }
    QString prefix = text.mid(pos, end - pos);
    prefix.replace(QLatin1Char('D'), QLatin1Char('E')).replace(QLatin1Char('d'), QLatin1Char('E'));
    const double result = prefix.toDouble();
    return std::isfinite(result) ? result : 0;
}

int RoundEven(double value)
{
    const double r = std::nearbyint(value);
    // Checked before the cast, which is undefined for a double that does not fit an int.
    if (!std::isfinite(r) || r > std::numeric_limits<int>::max() || r < std::numeric_limits<int>::min())
        throw KivoError(ErrCode::Overflow);
    return static_cast<int>(r);
}

int ValInt(const QString &text)
{
    return RoundEven(Val(text));
}

std::optional<int> StoredInt(const QString &text)
{
    try {
        return ValInt(text);
    } catch (const KivoError &) {
        return std::nullopt;
    }
}

std::optional<int> StoredPosition(const QString &text)
{
    try {
        return IntPart(ToDoubleStrict(text));
    } catch (const KivoError &) {
        return std::nullopt;
    }
}

std::optional<int> StoredPlace(const QString &text)
{
    // Val would read empty text as 0, a valid position.
    if (text.isEmpty())
        return std::nullopt;
    try {
        return IntPart(Val(text));
    } catch (const KivoError &) {
        return std::nullopt;
    }
}

double ToDoubleStrict(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // The system locale's reading wins; the C locale is tried only when it fails.
    double result = QLocale::system().toDouble(trimmed, &ok);
    if (!ok)
        result = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(result))
        throw KivoError(ErrCode::TypeMismatch);
    return result;
}

int IntPart(double value)
{
    // Floor moves negatives down: -0.5 becomes -1, where a plain cast gives 0.
    const double f = std::floor(value);
    if (!std::isfinite(f) || f > std::numeric_limits<int>::max() || f < std::numeric_limits<int>::min())
        throw KivoError(ErrCode::Overflow);
    return static_cast<int>(f);
}

QString PlainCount(int count)
{
    return QString::number(count);
}

QString SizeText(qint64 bytes)
{
    QString digits;
    if (bytes != 0) {
        const QString raw = QString::number(bytes);
        for (qsizetype i = 0; i < raw.size(); ++i) {
            // A comma goes in where the digits left are a multiple of three: 1234567 gets one at 6
            // left and one at 3 left, "1,234,567".
            if (i > 0 && (raw.size() - i) % 3 == 0)
                digits += QLatin1Char(',');
            digits += raw.at(i);
        }
    }
    return QStringLiteral("ｻｲｽﾞ=") + digits + QStringLiteral("ﾊﾞｲﾄ");
}

} // namespace NumberText
