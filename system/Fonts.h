// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

// The UI asks for its Japanese font by name. Where that font is not
// installed, Qt is told which installed fonts stand in for it (fontconfig
// knows no alias for it, and Qt would silently fall back to a Latin font).
void InstallFontSubstitutes();

// The family list of the UI font: the requested proportional font, then its
// stand-ins. Given to a QFont as its families, it has every character drawn
// in a Japanese font, the Latin digits and signs too, where a single family
// that is not installed would leave them to a wider Latin fallback font.
QStringList UiFontFamilies();
