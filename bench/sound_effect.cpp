// Cost of playing an effect sound. The effect routine of the program checks
// whether effects are off and otherwise plays the file synchronously; this
// measures that check alone, and PulseSound::PlaySync of EFFECT7.WAV (the
// most frequent effect) with no sound server and against a null sink.
#include "PulseTestServer.h"
#include "platform/DataDir.h"
#include "platform/PulseSound.h"
#include "platform/WavDecoder.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const QString kEffect = QStringLiteral("EFFECT7.WAV");

// The shape of the program's effect routine: nothing to do while effects are off.
bool PlayEffect(ISound &sound, const int &soundOff, const QString &name)
{
    if (soundOff != 0)
        return false;
    return sound.PlaySync(name);
}

void EffectsOff(benchmark::State &state)
{
    PulseSound sound(ResolveDataDir());
    int soundOff = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(soundOff);
        benchmark::DoNotOptimize(PlayEffect(sound, soundOff, kEffect));
    }
}

void DecodeEffect(benchmark::State &state)
{
    const QString path = QDir(ResolveDataDir()).filePath(kEffect);
    const WavDecoder decoder;
    for (auto _ : state)
        benchmark::DoNotOptimize(decoder.Decode(path));
}

void EffectWithoutServer(benchmark::State &state)
{
    qputenv("PULSE_SERVER", "unix:/nonexistent/kivo/native");
    PulseSound sound(ResolveDataDir());
    const int soundOff = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayEffect(sound, soundOff, kEffect));
}

void EffectOnNullSink(benchmark::State &state, const QString &address)
{
    qputenv("PULSE_SERVER", address.toLocal8Bit());
    PulseSound sound(ResolveDataDir());
    const int soundOff = 0;
    if (!PlayEffect(sound, soundOff, kEffect)) {
        state.SkipWithError("the effect does not play on the null sink");
        return;
    }
    for (auto _ : state)
        if (!PlayEffect(sound, soundOff, kEffect))
            state.SkipWithError("the effect stopped playing");
}

} // namespace

BENCHMARK(EffectsOff);
BENCHMARK(DecodeEffect)->Unit(benchmark::kMicrosecond);
BENCHMARK(EffectWithoutServer)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    PulseTestServer server;
    QString why;
    if (server.Start(&why) && server.KeepSinkAwake(&why)) {
        qputenv("PULSE_COOKIE", QFile::encodeName(server.cookiePath()));
        benchmark::RegisterBenchmark("EffectOnNullSink", EffectOnNullSink, server.address())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    } else {
        std::fprintf(stderr, "EffectOnNullSink left out: %s\n", qPrintable(why));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
