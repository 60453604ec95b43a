// SPDX-License-Identifier: MIT
#pragma once

// The UI asks for its Japanese font by name. Where that font is not
// installed, Qt is told which installed fonts stand in for it (fontconfig
// knows no alias for it, and Qt would silently fall back to a Latin font).
void InstallFontSubstitutes();
