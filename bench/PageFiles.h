// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// The pages of files the picture-page benchmark loads: 24 files of one
// kind in a folder of their own, each with content of its own.
namespace PageFiles {

enum class Kind { Jpeg, Bmp24, Bmp8, Rle8, Gif, Wmf, Emf };

constexpr int Slots = 24;
// The raster pictures' size: 12 megapixels, a camera's photograph.
inline const QSize PhotoSize(4000, 3000);

// Every kind, in the order `--type all` runs them.
QList<Kind> AllKinds();
// "jpeg", "bmp24", "bmp8", "rle8", "gif", "wmf", "emf".
QString Name(Kind kind);
std::optional<Kind> FromName(const QString &name);
bool IsMetafile(Kind kind);
// What the files are, for the benchmark's report.
QString Description(Kind kind);

// The page's folder under `root` and its files in slot order.
QString Folder(const QString &root, Kind kind);
QStringList Paths(const QString &root, Kind kind);

// Writes the files of these kinds that are not there yet; each photograph
// is drawn once for all the raster kinds that need it. False when a file
// could not be written.
bool Generate(const QString &root, const QList<Kind> &kinds);

// A photograph-like picture: a sky-to-ground gradient, soft lit shapes and
// a little sensor noise, so that it is as hard to compress and decode as a
// real one.
QImage Photo(int seed);

// `photo` in a fixed palette of 256 colours (8 levels of red and green, 4
// of blue), each pixel to the nearest level; the noise acts as a dither.
QImage Quantize(const QImage &photo);

} // namespace PageFiles
