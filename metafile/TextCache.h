// SPDX-License-Identifier: MIT
#pragma once

#include <QCache>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>

namespace metafile {

// A font as the canvas draws it: everything the glyphs and their metrics
// depend on.
struct FontRequest
{
    QString family;
    QFont::StyleHint styleHint = QFont::AnyStyle;
    int pixelSize = 12;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const FontRequest &) const = default;
    QFont font() const;
};

size_t qHash(const FontRequest &request, size_t seed = 0);

// The measures of a font the canvas places text by, in pixels.
struct FontFigures
{
    double ascent = 0;
    double descent = 0;
    double averageCharWidth = 0;
};

// A string laid out on one line in a font: its glyphs, positioned from the
// start of the baseline, and the distance to where the next text would
// start.
struct ShapedText
{
    QList<QGlyphRun> runs;
    double advance = 0;
};

// Font measures and laid-out strings of one thread, so that the same
// characters in the same font, in one picture or the next, are laid out
// once instead of at every draw: laying text out costs far more than drawing
// its glyphs, and goes through Qt's one font database lock, where the
// rendering threads wait for each other.
//
// Each thread has its own cache (a glyph run's raw font belongs to the
// thread that made it); the cache holds 16384 characters of laid-out text
// unless `setCapacity` says otherwise, and drops the least recently used
// strings beyond that. Past 256 fonts it starts its table of fonts afresh.
class TextCache
{
public:
    // A font known to the cache: its measures and the number its laid-out
    // strings are filed under.
    struct Font
    {
        FontRequest request;
        FontFigures figures;
        qint64 id = -1;
    };

    // The calling thread's cache; only with a QGuiApplication.
    static TextCache &local();

    // The font as known to this thread, measured on first use.
    Font font(const FontRequest &request);
    // The text laid out in the font; for text for which `laysOutAlone` holds.
    ShapedText shaped(const Font &font, const QString &text);

    // True when the text lays out the same on its own line as QPainter's
    // drawText lays it out: no control characters, line or paragraph breaks
    // and the like, which a text layout treats its own way.
    static bool laysOutAlone(const QString &text);

    void setCapacity(qsizetype characters);

private:
    TextCache();

    struct TextKey
    {
        qint64 font;
        QString text;

        bool operator==(const TextKey &) const = default;
    };
    friend size_t qHash(const TextKey &key, size_t seed) { return qHashMulti(seed, key.font, key.text); }

    QHash<FontRequest, Font> fonts_;
    qint64 nextFont_ = 0;
    QCache<TextKey, ShapedText> shaped_;
};

} // namespace metafile
