// SPDX-License-Identifier: MIT
#include "FuzzSupport.h"

#include "metafile/Metafile.h"

#include <QGuiApplication>
#include <initializer_list>

namespace {

// Writes the low `bytes` bytes of the value, lowest first, whatever the host's byte order: 0x0300
// in two bytes becomes 00 03.
void put(QByteArray &out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void words(QByteArray &out, std::initializer_list<std::uint32_t> values)
{
    for (const std::uint32_t v : values)
        put(out, v, 2);
}

void dwords(QByteArray &out, std::initializer_list<std::uint32_t> values)
{
    for (const std::uint32_t v : values)
        put(out, v, 4);
}

} // namespace

void startFuzzApplication(int *argc, char ***argv)
{
    // Has to come before the constructor below, which loads the platform plugin; without it a
    // machine with no display could not start.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives for the whole run; libFuzzer never returns to tear it down.
    new QGuiApplication(*argc, *argv);
}

void playMetafile(const QByteArray &bytes)
{
    QString why;
    const std::optional<metafile::Info> info = metafile::Probe(bytes, &why);
    const QImage image = metafile::Render(bytes, QSize(64, 48), &why);
    // Render must refuse exactly what Probe refuses.
    if (info.has_value() == image.isNull())
        __builtin_trap();
}

QByteArray wmfHeader()
{
    QByteArray out;
    dwords(out, {0x9AC6CDD7});
    words(out, {0, 0, 0, 100, 100, 96});
    dwords(out, {0});
    // The first word ends the 22-byte placeable part; the standard header follows, its length of 9
    // counted in words (18 bytes).
    words(out, {0, 1, 9, 0x0300});
    dwords(out, {0});
    words(out, {16});
    dwords(out, {0});
    words(out, {0});
    return out;
}

QByteArray emfHeader()
{
    QByteArray out;
    // 27 values of 4 bytes make the 108 given as the record's size, so a value added or removed
    // must change it too.
    dwords(out, {1,  108, 0, 0, 100,  100,  0,   0,   2500, 2500, 0x464D4520, 0x10000, 0,     0,
                 16, 0,   0, 0, 1000, 1000, 250, 250, 0,    0,    0,          250000,  250000});
    return out;
}
