// SPDX-License-Identifier: MIT
// Cost of the settings at start-up and exit as My List grows: the store alone
// (the start reads the count and one key per entry, the exit writes them all
// in one batch) and the whole program's Form_Load and ComExit_Click. Reports
// medians for 100, 10,000 and 100,000 entries, and the time per entry, which
// stays flat when the cost grows linearly.
#include "BenchSupport.h"
#include "QuietPlatform.h"
#include "core/NumberText.h"
#include "core/SettingsStore.h"
#include "system/ProgramEnd.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString entryPath(int i)
{
    return QStringLiteral("/home/user/写真/2026/picture %1.jpg").arg(i);
}

// The exit's writes: the count and one key per entry, in one batch.
double writeList(int entries)
{
    QElapsedTimer clock;
    clock.start();
    SettingsStore store;
    {
        const SettingsStore::Batch batch(store);
        store.Save(QStringLiteral("Count"), NumberText::PlainCount(entries));
        for (int i = 0; i < entries; ++i)
            store.Save(NumberText::Str(i), entryPath(i));
    }
    return double(clock.nsecsElapsed()) / 1e9;
}

// The start's reads: the count, then every entry it names.
double readList(int entries)
{
    QElapsedTimer clock;
    clock.start();
    const SettingsStore store;
    const int n = std::min(NumberText::StoredInt(store.Get(QStringLiteral("Count"))).value_or(0), store.KeyCount());
    int found = 0;
    for (int i = 0; i < n; ++i)
        found += store.Get(NumberText::Str(i)).isEmpty() ? 0 : 1;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (found != entries)
        std::fprintf(stderr, "read %d of %d entries\n", found, entries);
    return seconds;
}

// The whole program with nothing that needs a person or a device.
class Program
{
public:
    Program()
        : quiet(end)
        , app(quiet.platform)
    {
    }
    double Start()
    {
        QElapsedTimer clock;
        clock.start();
        app.Main().Form_Load();
        return double(clock.nsecsElapsed()) / 1e9;
    }
    double Exit()
    {
        QElapsedTimer clock;
        clock.start();
        try {
            app.Main().ComExit_Click();
        } catch (const ProgramEnded &) {
        }
        return double(clock.nsecsElapsed()) / 1e9;
    }

private:
    // Unwinds out of the exit instead of leaving the process.
    class ReturningEnd : public IProgramEnd
    {
    public:
        [[noreturn]] void End() override { throw ProgramEnded{}; }
    };

    ReturningEnd end;
    QuietPlatform quiet;
    App app;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int repeat = BenchSupport::RepeatArgument(argc, argv, 5);
    std::printf("%10s %12s %12s %12s %12s %14s %14s\n", "entries", "store read", "store write", "start", "exit",
                "start us/entry", "exit us/entry");
    for (const int entries : {100, 10000, 100000}) {
        std::vector<double> reads;
        std::vector<double> writes;
        std::vector<double> starts;
        std::vector<double> exits;
        for (int r = 0; r < repeat; ++r) {
            QTemporaryDir home;
            QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
            writes.push_back(writeList(entries));
            reads.push_back(readList(entries));
            // The folder shown is empty, so that only the settings count.
            SettingsStore().Save(QStringLiteral("Dir"), home.path());
            Program program;
            starts.push_back(program.Start());
            exits.push_back(program.Exit());
        }
        const double start = BenchSupport::Median(starts);
        const double exit = BenchSupport::Median(exits);
        std::printf("%10d %12.4f %12.4f %12.4f %12.4f %14.2f %14.2f\n", entries, BenchSupport::Median(reads),
                    BenchSupport::Median(writes), start, exit, start * 1e6 / entries, exit * 1e6 / entries);
        std::fflush(stdout);
    }
    return 0;
}
