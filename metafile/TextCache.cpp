// SPDX-License-Identifier: MIT
#include "metafile/TextCache.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QThreadStorage>

namespace metafile {

namespace {

// Characters of laid-out text a thread keeps, and fonts it knows; a page of
// pictures in a few fonts needs a small part of either.
constexpr qsizetype kDefaultCapacity = 16384;
constexpr qsizetype kFontEntries = 256;

} // namespace

QFont FontRequest::font() const
{
    QFont font(family);
    font.setStyleHint(styleHint);
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

size_t qHash(const FontRequest &request, size_t seed)
{
    return qHashMulti(seed, request.family, int(request.styleHint), request.pixelSize, request.weight, request.italic,
                      request.underline, request.strikeOut);
}

TextCache::TextCache()
    : shaped_(kDefaultCapacity)
{
}

TextCache &TextCache::local()
{
    // Qt keeps each thread's font engines and FreeType faces in QThreadStorage
    // too, and a finishing thread destroys its storages newest first. Made
    // after Qt's (a font is measured first), this storage gives its glyph
    // runs' fonts back while the engines under them still exist.
    static QThreadStorage<TextCache *> *const caches = [] {
        QFontMetricsF(QFont()).height();
        return new QThreadStorage<TextCache *>;
    }();
    if (!caches->hasLocalData())
        caches->setLocalData(new TextCache);
    return *caches->localData();
}

TextCache::Font TextCache::font(const FontRequest &request)
{
    const auto found = fonts_.constFind(request);
    if (found != fonts_.constEnd())
        return *found;
    // Numbers are never given twice, so strings filed under a font that was
    // dropped are never taken for another's.
    if (fonts_.size() >= kFontEntries)
        fonts_.clear();
    const QFontMetricsF metrics(request.font());
    const Font font{request, {metrics.ascent(), metrics.descent(), metrics.averageCharWidth()}, nextFont_++};
    fonts_.insert(request, font);
    return font;
}

ShapedText TextCache::shaped(const Font &font, const QString &text)
{
    TextKey key{font.id, text};
    if (const ShapedText *found = shaped_.object(key))
        return *found;
    // One line from x 0, in the program's left-to-right direction, as
    // QPainter::drawText lays text out on the canvas's painter: right-to-left
    // runs within it are still reordered and joined.
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    QTextLayout layout(text, font.request.font());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    ShapedText shaped;
    if (line.isValid()) {
        line.setLineWidth(1e6);
        shaped.advance = line.horizontalAdvance();
        const QPointF baseline(0, line.ascent());
        shaped.runs = line.glyphRuns();
        for (QGlyphRun &run : shaped.runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF &position : positions)
                position -= baseline;
            run.setPositions(positions);
        }
    }
    layout.endLayout();
    const qsizetype cost = text.size() + 1;
    if (cost <= shaped_.maxCost())
        shaped_.insert(std::move(key), new ShapedText(shaped), cost);
    return shaped;
}

bool TextCache::laysOutAlone(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == 0x9C || u == 0x2028 || u == 0x2029 || u == 0xFFFC || u == 0xFDD0 ||
            u == 0xFDD1)
            return false;
    }
    return true;
}

void TextCache::setCapacity(qsizetype characters)
{
    shaped_.setMaxCost(characters);
}

} // namespace metafile
