// SPDX-License-Identifier: MIT
#pragma once

#include "metafile/GdiFont.h"

#include <QFont>
#include <QString>

namespace metafile {

// An installed family for a metafile's face, and the kind of face it is.
struct MappedFamily
{
    QString family;
    QFont::StyleHint styleHint = QFont::AnyStyle;
};

// Finds an installed family for a metafile's face name: the face itself when
// installed, else a look-alike of the same kind (the common Windows faces are
// known by name), else one chosen from the pitch and family bits.
//
// The answers are kept for the whole process, shared by every picture and
// every thread: a page of pictures asks for the same few faces again and
// again, and one fontconfig look-up costs more than drawing a small picture.
namespace FontMapper {

// Safe to call from any thread.
MappedFamily map(const GdiFont &font);

} // namespace FontMapper

} // namespace metafile
