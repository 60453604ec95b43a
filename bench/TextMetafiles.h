// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

// Metafiles with text as office programs write them: a page of about
// 1000 x 700 logical units with a title, body lines in Latin and Japanese in
// several fonts (each made with its own font record), some with per-character
// advances, and a few rectangles and rules. The same seed gives the same
// bytes.
namespace TextMetafiles {

// A placeable WMF (CreateFontIndirect, TextOut and ExtTextOut in the fonts'
// character sets: Shift_JIS for the Japanese faces).
QByteArray Wmf(int seed);

// An EMF (ExtCreateFontIndirectW and ExtTextOutW in UTF-16, every line with
// its advances, as GDI records them).
QByteArray Emf(int seed);

} // namespace TextMetafiles
