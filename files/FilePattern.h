// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

// A file list's pattern: globs separated by ";" ("*.BMP;*.JPG"), where "*"
// stands for any run of characters and "?" for one, and every other
// character for itself. Names match without regard to case. "*.*" matches
// every name, with or without a dot. Blanks around a glob are ignored; a
// pattern without globs matches nothing.
class FilePattern
{
public:
    explicit FilePattern(const QString &text = QStringLiteral("*.*"));

    QString Text() const { return m_text; }
    bool Matches(const QString &name) const;
    // The same for a name in the bytes the file system gives, when they are
    // all ASCII; nothing otherwise, and the name must be decoded first. A
    // folder's names are matched while it is read, before they become text.
    std::optional<bool> MatchesAscii(std::string_view name) const;

private:
    // Matches a name of ASCII units folded to lower case; nothing when a unit
    // is not ASCII.
    template <class Units> std::optional<bool> matchesFolded(Units name) const;

    QString m_text;
    QStringList m_globs; // case-folded
    // The globs that are a star and a fixed ending ("*.jpg"), as that ending.
    QStringList m_endings;
    bool m_all = false;
};
