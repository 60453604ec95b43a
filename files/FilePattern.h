// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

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

private:
    QString m_text;
    QStringList m_globs; // case-folded
    // The globs that are a star and a fixed ending ("*.jpg"), as that ending.
    QStringList m_endings;
    bool m_all = false;
};
