// SPDX-License-Identifier: MIT
#include "files/FilePattern.h"

#include <QVarLengthArray>
#include <algorithm>

namespace {

// Glob match by backtracking to the last "*": linear for one star, never
// worse than quadratic.
bool GlobMatches(QStringView glob, QStringView name)
{
    qsizetype g = 0;
    qsizetype n = 0;
    qsizetype starAt = -1;
    qsizetype resumeAt = 0;
    // For the glob "*ab" and the name "aab", the first "a" matches, then "b" meets "a", so the
    // star takes one character more and the match restarts at the second "a", which succeeds.
    while (n < name.size()) {
        // Tested before the literal match, or a "*" in the name would use up the star as an
        // ordinary character.
        if (g < glob.size() && glob[g] == u'*') {
            starAt = g++;
            resumeAt = n;
        } else if (g < glob.size() && (glob[g] == u'?' || glob[g] == name[n])) {
            ++g;
            ++n;
        } else if (starAt >= 0) {
            g = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which can stand for nothing, may be left in the glob.
    while (g < glob.size() && glob[g] == u'*')
        ++g;
    return g == glob.size();
}

bool HasWildcard(QStringView text)
{
    return text.contains(u'*') || text.contains(u'?');
}

bool EndsWith(QStringView name, QStringView ending)
{
    // The length test comes first, since a longer ending would put the start of the comparison
    // before the name.
    return ending.size() <= name.size() && std::equal(ending.begin(), ending.end(), name.end() - ending.size());
}

bool MatchesAny(const QStringList &endings, const QStringList &globs, QStringView folded)
{
    for (const QString &ending : endings) {
        if (EndsWith(folded, ending))
            return true;
    }
    for (const QString &glob : globs) {
        if (GlobMatches(glob, folded))
            return true;
    }
    return false;
}

char16_t UnitAt(QStringView text, qsizetype i)
{
    return text[i].unicode();
}

char16_t UnitAt(std::string_view bytes, qsizetype i)
{
    return static_cast<unsigned char>(bytes[std::size_t(i)]);
}

} // namespace

FilePattern::FilePattern(const QString &text)
    : m_text(text)
{
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        const QString glob = part.trimmed().toCaseFolded();
        if (glob.isEmpty())
            continue;
        // As a plain glob "*.*" would demand a dot, so the flag takes every name before the lists
        // are looked at.
        if (glob == u"*.*" || glob == u"*")
            m_all = true;
        // "*.jpg" is kept as the ending ".jpg" and needs one comparison at the end of a name;
        // "*.j?g" and "a*.jpg" stay globs.
        if (glob.startsWith(u'*') && !HasWildcard(QStringView(glob).mid(1)))
            m_endings.append(glob.mid(1));
        else
            m_globs.append(glob);
    }
}

bool FilePattern::Matches(const QString &name) const
{
    if (m_all)
        return true;
    // A name in ASCII folds to lower case, letter by letter, without a copy
    // on the heap; only other names need Unicode's folding.
    if (const std::optional<bool> ascii = matchesFolded(QStringView(name)))
        return *ascii;
    return MatchesAny(m_endings, m_globs, name.toCaseFolded());
}

std::optional<bool> FilePattern::MatchesAscii(std::string_view name) const
{
    // Answered before the bytes are looked at, so here even a name that is not ASCII gets an
    // answer.
    if (m_all)
        return true;
    return matchesFolded(name);
}

template <class Units> std::optional<bool> FilePattern::matchesFolded(Units name) const
{
    // Up to 256 units stay on the stack; a longer name still works, with a heap buffer.
    QVarLengthArray<char16_t, 256> lower(qsizetype(name.size()));
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const char16_t c = UnitAt(name, i);
        if (c > 0x7f)
            return std::nullopt;
        lower[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    }
    return MatchesAny(m_endings, m_globs, QStringView(lower.data(), lower.size()));
}
