// SPDX-License-Identifier: MIT
// Cost of the program's PlayEffect: with effects off (the check alone), and
// with effects on playing EFFECT7.WAV (the most frequent effect) through the
// real player, with no sound server and against a null sink.
#include "PulseTestServer.h"
#include "files/FileOperationService.h"
#include "modules/Effects.h"
#include "pictures/QtPictureLoader.h"
#include "sound/PulseSound.h"
#include "sound/WavDecoder.h"
#include "system/DataDir.h"
#include "system/Printer.h"
#include "system/ProgramStarter.h"
#include "system/QtFilePrompts.h"
#include "system/UrlOpener.h"
#include "tests/support/TestDoubles.h"
#include "windows/App.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const QString kEffect = QStringLiteral("EFFECT7.WAV");

// PlayEffect shows no messages; the program needs something to show them with.
class NoMessages : public IMessageBox
{
public:
    int Show(const MessageRequest &) override { return Msg::OK; }
};

// The real player, remembering whether the last sound played.
class ResultKeepingSound : public ISound
{
public:
    explicit ResultKeepingSound(const QString &dataDir)
        : m_player(dataDir)
    {
    }
    bool PlaySync(const QString &nameOrPath) override { return played = m_player.PlaySync(nameOrPath); }
    void Beep() override { m_player.Beep(); }
    bool played = false;

private:
    PulseSound m_player;
};

// The program's shared state around the real player.
struct EffectProgram
{
    explicit EffectProgram(bool soundOff)
        : sound(ResolveDataDir())
        , files(filePrompts)
        , platform{messages, sound, pictures, end, instance, files, urls, printer, programs, ResolveDataDir()}
        , app(platform)
    {
        app.S.SoundOff = soundOff;
    }
    bool Play()
    {
        sound.played = false;
        PlayEffect(app, kEffect);
        return sound.played;
    }

    NoMessages messages;
    ResultKeepingSound sound;
    QtPictureLoader pictures;
    RecordingEnd end;
    FakeInstance instance;
    QtFilePrompts filePrompts;
    FileOperationService files;
    DesktopUrlOpener urls;
    DefaultPrinter printer;
    QtProgramStarter programs;
    Platform platform;
    App app;
};

void EffectsOff(benchmark::State &state)
{
    EffectProgram program(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(program.Play());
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
    EffectProgram program(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(program.Play());
}

void EffectOnNullSink(benchmark::State &state, const QString &address)
{
    qputenv("PULSE_SERVER", address.toLocal8Bit());
    EffectProgram program(false);
    if (!program.Play()) {
        state.SkipWithError("the effect does not play on the null sink");
        return;
    }
    for (auto _ : state)
        if (!program.Play())
            state.SkipWithError("the effect stopped playing");
}

} // namespace

BENCHMARK(EffectsOff);
BENCHMARK(DecodeEffect)->Unit(benchmark::kMicrosecond);
BENCHMARK(EffectWithoutServer)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // No window is shown; the program's objects only need an application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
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
