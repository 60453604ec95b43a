// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>

// Text of metafile records in the character set of the selected font.
namespace metafile::text {

// Eight-bit text (WMF TextOut, EMF ExtTextOutA) in a font of this LOGFONT
// charset. The Symbol charset maps to the Unicode letters and signs its
// glyphs show.
QString decodeAnsi(QByteArrayView bytes, std::uint8_t charset);

// UTF-16LE text of EMF records; `count` code units.
QString decodeUtf16(QByteArrayView bytes, qsizetype count);

// Text in the Symbol font (bytes or U+F0xx) as the Unicode signs it shows.
QString symbolToUnicode(const QString &symbolText);

} // namespace metafile::text
