// SPDX-License-Identifier: MIT
#include "metafile/FontMapper.h"

#include "metafile/Limits.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <utility>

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

QFont::StyleHint hintFor(Kind kind)
{
    switch (kind) {
    case Kind::Serif:
    case Kind::Mincho:
        return QFont::Serif;
    case Kind::Mono:
        return QFont::Monospace;
    default:
        return QFont::SansSerif;
    }
}

MappedFamily resolve(const GdiFont &font)
{
    const std::optional<Kind> known = knownFace(font.face);
    const Kind kind = known.value_or(kindFromBits(font));
    const bool symbol = known == Kind::Serif && font.face.contains(QLatin1String("Symbol"), Qt::CaseInsensitive);
    if (!font.face.isEmpty() && !symbol && QFontDatabase::hasFamily(font.face))
        return {font.face, hintFor(kind)};
    for (const QString &candidate : candidates(kind)) {
        if (QFontDatabase::hasFamily(candidate))
            return {candidate, hintFor(kind)};
    }
    return {font.face, hintFor(kind)};
}

// What the answer depends on: the face and the bits that choose a
// look-alike when the face is not installed.
struct FaceKey
{
    QString face;
    std::uint8_t charset;
    std::uint8_t pitchAndFamily;

    bool operator==(const FaceKey &) const = default;
};

size_t qHash(const FaceKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.face, key.charset, key.pitchAndFamily);
}

// Look-ups are many and answers few: readers share the lock. A face not yet
// known is resolved under the writer's lock, so that when a page's threads
// all meet a new face at once one of them asks fontconfig and the others
// wait for its answer (fontconfig would take them one at a time anyway).
struct FamilyTable
{
    std::shared_mutex lock;
    QHash<FaceKey, MappedFamily> families;
};

FamilyTable &familyTable()
{
    static FamilyTable table;
    return table;
}

} // namespace

MappedFamily FontMapper::map(const GdiFont &font)
{
    FamilyTable &table = familyTable();
    FaceKey key{font.face, font.charset, font.pitchAndFamily};
    {
        const std::shared_lock reading(table.lock);
        const auto found = table.families.constFind(key);
        if (found != table.families.constEnd())
            return *found;
    }
    const std::unique_lock writing(table.lock);
    const auto found = table.families.constFind(key);
    if (found != table.families.constEnd())
        return *found;
    MappedFamily mapped = resolve(font);
    // Pictures that name thousands of faces must not grow the table without
    // end; starting afresh costs only new look-ups.
    if (table.families.size() >= limits::kMaxMappedFaces)
        table.families.clear();
    table.families.insert(std::move(key), mapped);
    return mapped;
}

} // namespace metafile
