// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <vector>

// Small pieces the benchmarks share.
namespace BenchSupport {

// A "kB" field of this process's status ("VmHWM", "VmRSS"); -1 when the
// system has no such record.
inline qint64 StatusKb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The middle value of the turns measured.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The value of `--repeat N` on the command line, else the fallback.
inline int RepeatArgument(int argc, char **argv, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--repeat")
            return std::max(1, QByteArray(argv[i + 1]).toInt());
    }
    return fallback;
}

// A little sensor noise, the same for the same seed, so that a generated
// photograph compresses and decodes like a real one.
inline void AddSensorNoise(QImage &image, int seed)
{
    quint32 state = quint32(seed) | 1u;
    for (int y = 0; y < image.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int noise = int(state % 13) - 6;
            row[x] = qRgb(std::clamp(qRed(row[x]) + noise, 0, 255), std::clamp(qGreen(row[x]) + noise, 0, 255),
                          std::clamp(qBlue(row[x]) + noise, 0, 255));
        }
    }
}

} // namespace BenchSupport
