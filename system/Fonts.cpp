// SPDX-License-Identifier: MIT
#include "system/Fonts.h"

#include <QFont>

namespace {
QString proportionalFont()
{
    return QStringLiteral("ＭＳ Ｐゴシック");
}

// IPAPGothic has the same metrics as the requested proportional font, so the
// fixed layouts keep their widths.
QStringList proportionalStandIns()
{
    return {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
}
} // namespace

void InstallFontSubstitutes()
{
    QFont::insertSubstitutions(proportionalFont(), proportionalStandIns());
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                               {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
}

QStringList UiFontFamilies()
{
    return QStringList{proportionalFont()} + proportionalStandIns();
}
