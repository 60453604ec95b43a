// SPDX-License-Identifier: MIT
#include "system/Fonts.h"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutes()
{
    // IPAPGothic has the same metrics as the requested proportional font, so the
    // fixed layouts keep their widths.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                               {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
}
