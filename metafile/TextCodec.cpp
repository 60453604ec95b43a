// SPDX-License-Identifier: MIT
#include "metafile/TextCodec.h"

#include <QStringDecoder>
#include <array>

namespace metafile::text {

namespace {

// Turns the bytes of metafile text into QString. A font's charset picks a Qt decoder by name,
// except for charset 2, whose bytes are first widened to the same code points and then mapped sign
// by sign through the Symbol tables. UTF-16 text is assembled unit by unit. A charset without its
// own case is read as windows-1252.
const char *codecName(std::uint8_t charset)
{
    switch (charset) {
    case 128:
        return "Shift_JIS";
    case 129:
        return "windows-949";
    case 134:
        return "GBK";
    case 136:
        return "Big5";
    case 161:
        return "windows-1253";
    case 162:
        return "windows-1254";
    case 163:
        return "windows-1258";
    case 177:
        return "windows-1255";
    case 178:
        return "windows-1256";
    case 186:
        return "windows-1257";
    case 204:
        return "windows-1251";
    case 222:
        return "windows-874";
    case 238:
        return "windows-1250";
    case 255:
        return "IBM437";
    default:
        return "windows-1252";
    }
}

// The Symbol font's letters from 0x41 to 0x7E.
constexpr std::array<char16_t, 62> kSymbolLetters = {
    0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C,
    0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396,
    0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4,
    0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C};

// Signs of the Symbol font's upper half that formulas use most.
char16_t symbolUpper(std::uint8_t c)
{
    switch (c) {
    case 0xA3:
        return 0x2264;
    case 0xA5:
        return 0x221E;
    case 0xB0:
        return 0x00B0;
    case 0xB1:
        return 0x00B1;
    case 0xB3:
        return 0x2265;
    case 0xB4:
        return 0x00D7;
    case 0xB5:
        return 0x221D;
    case 0xB6:
        return 0x2202;
    case 0xB7:
        return 0x2022;
    case 0xB8:
        return 0x00F7;
    case 0xB9:
        return 0x2260;
    case 0xBA:
        return 0x2261;
    case 0xBB:
        return 0x2248;
    case 0xC5:
        return 0x2295;
    case 0xC6:
        return 0x2205;
    case 0xC7:
        return 0x2229;
    case 0xC8:
        return 0x222A;
    case 0xCE:
        return 0x2208;
    case 0xD1:
        return 0x2207;
    case 0xD6:
        return 0x221A;
    case 0xD7:
        return 0x22C5;
    case 0xD8:
        return 0x00AC;
    case 0xD9:
        return 0x2227;
    case 0xDA:
        return 0x2228;
    case 0xDE:
        return 0x21D2;
    case 0xE5:
        return 0x2211;
    case 0xF2:
        return 0x222B;
    case 0xAE:
        return 0x2192;
    case 0xAC:
        return 0x2190;
    // An unmapped sign becomes a space instead of vanishing, so the text keeps its length and
    // per-character advances stay in step.
    default:
        return 0x0020;
    }
}

// Hyphen becomes the true minus sign, and 0x41 to 0x7E go through the letter table: 0x61 is index
// 32, small alpha. Other codes below 0x80, such as digits, stay as they are.
char16_t symbolChar(std::uint8_t c)
{
    if (c == 0x2D)
        return 0x2212;
    if (c >= 0x41 && c <= 0x7E)
        return kSymbolLetters[c - 0x41];
    if (c < 0x80)
        return c;
    return symbolUpper(c);
}

} // namespace

QString decodeAnsi(QByteArrayView bytes, std::uint8_t charset)
{
    // Latin-1 maps each byte to the code point of the same value, which is the range
    // symbolToUnicode converts.
    if (charset == 2)
        return symbolToUnicode(QString::fromLatin1(bytes));
    QStringDecoder decoder(codecName(charset));
    // Which decoders exist depends on how Qt was built. Without the named one the text still comes
    // out, one character per byte.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QString decodeUtf16(QByteArrayView bytes, qsizetype count)
{
    // The count comes from the record, so it is cut to the whole units present; an odd last byte
    // is dropped.
    count = std::min(count, bytes.size() / 2);
    QString out(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) {
        // Joining the bytes by hand works at any alignment and on any host byte order: 41 00 gives
        // U+0041.
        const auto lo = static_cast<std::uint8_t>(bytes[2 * i]);
        const auto hi = static_cast<std::uint8_t>(bytes[2 * i + 1]);
        out[i] = QChar(static_cast<char16_t>(lo | (hi << 8)));
    }
    return out;
}

// Apply it once only: byte 0xB4 becomes U+00D7, which is itself below 0x100 and would turn into
// U+22C5 on a second pass.
QString symbolToUnicode(const QString &symbolText)
{
    QString out = symbolText;
    for (QChar &c : out) {
        const char16_t code = c.unicode();
        // U+F061 and U+0061 both reduce to 0x61 and give alpha, while characters outside the two
        // ranges pass unchanged.
        if (code < 0x100 || (code >= 0xF000 && code <= 0xF0FF))
            c = QChar(symbolChar(static_cast<std::uint8_t>(code & 0xFF)));
    }
    return out;
}

} // namespace metafile::text
