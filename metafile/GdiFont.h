// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstdint>

namespace metafile {

// A logical font as the metafile created it (LOGFONT).
struct GdiFont
{
    // Negative: character height; positive: cell height; zero: default.
    int height = 0;
    int width = 0;
    // Tenths of a degree, counter-clockwise.
    int escapement = 0;
    int orientation = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charset = 1;
    std::uint8_t pitchAndFamily = 0;
    QString face;
};

} // namespace metafile
