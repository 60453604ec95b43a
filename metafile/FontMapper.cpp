// SPDX-License-Identifier: MIT
#include "metafile/FontMapper.h"

#include <QFontDatabase>
#include <QStringList>
#include <optional>

namespace metafile {

namespace {

enum class Kind { Sans, Serif, Mono, Gothic, Mincho };

const QStringList &candidates(Kind kind)
{
    static const QStringList sans = {"Liberation Sans", "Arimo", "DejaVu Sans", "Nimbus Sans", "FreeSans"};
    static const QStringList serif = {"Liberation Serif", "Tinos", "DejaVu Serif", "Nimbus Roman", "FreeSerif"};
    static const QStringList mono = {"Liberation Mono", "Cousine", "DejaVu Sans Mono", "Nimbus Mono PS", "FreeMono"};
    static const QStringList gothic = {"IPAGothic", "IPAPGothic", "Noto Sans CJK JP", "VL Gothic", "TakaoGothic"};
    static const QStringList mincho = {"IPAMincho", "IPAPMincho", "Noto Serif CJK JP", "IPAGothic"};
    switch (kind) {
    case Kind::Serif:
        return serif;
    case Kind::Mono:
        return mono;
    case Kind::Gothic:
        return gothic;
    case Kind::Mincho:
        return mincho;
    case Kind::Sans:
        break;
    }
    return sans;
}

std::optional<Kind> knownFace(const QString &face)
{
    const QString f = face.toCaseFolded().remove(QLatin1Char(' ')).remove(QChar(0x3000));
    auto has = [&](const char *part) { return f.contains(QString::fromUtf8(part).toCaseFolded()); };
    if (has("明朝") || has("mincho"))
        return Kind::Mincho;
    if (has("ゴシック") || has("gothic") || has("meiryo") || has("メイリオ"))
        return Kind::Gothic;
    if (has("courier") || has("consolas") || has("lucidaconsole") || has("fixedsys") || has("terminal") ||
        has("monaco"))
        return Kind::Mono;
    if (has("times") || has("roman") || (has("serif") && !has("sansserif")) || has("georgia") || has("cambria") ||
        has("garamond") || has("bookman") || has("century") || has("palatino") || has("symbol"))
        return Kind::Serif;
    if (has("arial") || has("helvetica") || has("sansserif") || has("tahoma") || has("verdana") || has("segoe") ||
        has("calibri") || has("swiss") || has("univers") || has("system") || has("geneva"))
        return Kind::Sans;
    return std::nullopt;
}

Kind kindFromBits(const GdiFont &font)
{
    if (font.charset == 128)
        return Kind::Gothic;
    switch (font.pitchAndFamily & 0xF0) {
    case 0x10:
        return Kind::Serif;
    case 0x30:
        return Kind::Mono;
    default:
        break;
    }
    return (font.pitchAndFamily & 0x03) == 1 ? Kind::Mono : Kind::Sans;
}

} // namespace

QFont::StyleHint FontMapper::styleHint(const GdiFont &font)
{
    switch (knownFace(font.face).value_or(kindFromBits(font))) {
    case Kind::Serif:
    case Kind::Mincho:
        return QFont::Serif;
    case Kind::Mono:
        return QFont::Monospace;
    default:
        return QFont::SansSerif;
    }
}

QString FontMapper::family(const GdiFont &font)
{
    const QString key = font.face + QLatin1Char('\n') + QString::number(font.charset) + QLatin1Char('/') +
                        QString::number(font.pitchAndFamily);
    auto found = cache_.constFind(key);
    if (found != cache_.constEnd())
        return *found;
    const QString resolved = resolve(font);
    cache_.insert(key, resolved);
    return resolved;
}

QString FontMapper::resolve(const GdiFont &font) const
{
    const std::optional<Kind> known = knownFace(font.face);
    const bool symbol = known == Kind::Serif && font.face.contains(QLatin1String("Symbol"), Qt::CaseInsensitive);
    if (!font.face.isEmpty() && !symbol && QFontDatabase::hasFamily(font.face))
        return font.face;
    for (const QString &candidate : candidates(known.value_or(kindFromBits(font)))) {
        if (QFontDatabase::hasFamily(candidate))
            return candidate;
    }
    return font.face;
}

} // namespace metafile
