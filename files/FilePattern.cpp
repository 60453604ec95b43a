// SPDX-License-Identifier: MIT
#include "files/FilePattern.h"

namespace {

// Glob match by backtracking to the last "*": linear for one star, never
// worse than quadratic.
bool GlobMatches(QStringView glob, QStringView name)
{
    qsizetype g = 0;
    qsizetype n = 0;
    qsizetype starAt = -1;
    qsizetype resumeAt = 0;
    while (n < name.size()) {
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
    while (g < glob.size() && glob[g] == u'*')
        ++g;
    return g == glob.size();
}

} // namespace

FilePattern::FilePattern(const QString &text)
    : m_text(text)
{
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        const QString glob = part.trimmed().toCaseFolded();
        if (glob.isEmpty())
            continue;
        if (glob == u"*.*" || glob == u"*")
            m_all = true;
        m_globs.append(glob);
    }
}

bool FilePattern::Matches(const QString &name) const
{
    if (m_all)
        return true;
    const QString folded = name.toCaseFolded();
    for (const QString &glob : m_globs) {
        if (GlobMatches(glob, folded))
            return true;
    }
    return false;
}
