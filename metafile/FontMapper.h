// SPDX-License-Identifier: MIT
#pragma once

#include "metafile/GdiFont.h"

#include <QFont>
#include <QHash>
#include <QString>

namespace metafile {

// Finds an installed family for a metafile's face name: the face itself when
// installed, else a look-alike of the same kind (the common Windows faces are
// known by name), else one chosen from the pitch and family bits.
class FontMapper
{
public:
    QString family(const GdiFont &font);
    static QFont::StyleHint styleHint(const GdiFont &font);

private:
    QString resolve(const GdiFont &font) const;

    QHash<QString, QString> cache_;
};

} // namespace metafile
