// SPDX-License-Identifier: MIT
// Cost of a large folder: the file list's listing of 1,000, 10,000 and
// 100,000 empty files, the main window's first page of that folder
// (RefreshFiles: the listing and the page), and the whole start-up to the
// first page (the program made, Form_Load restoring the folder), each next to
// a sorted `ls` of the same folder run as a child process. Reports medians
// and the ratios to `ls`.
#include "BenchSupport.h"
#include "QuietPlatform.h"
#include "core/SettingsStore.h"
#include "files/FileListBox.h"
#include "modules/PageLoader.h"
#include "system/ProgramEnd.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

bool makeEmptyFiles(const QString &dir, int count)
{
    for (int i = 0; i < count; ++i) {
        QFile file(QStringLiteral("%1/IMG_%2.jpg").arg(dir).arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

double seconds(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e9;
}

// `ls -1 -f DIR | sort` in the C locale, as a child process.
double sortedLs(const QString &dir)
{
    return seconds([&] {
        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        shell.setProcessEnvironment(env);
        shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("ls -1 -f \"$0\" | sort"), dir});
        shell.waitForFinished(-1);
        shell.readAllStandardOutput();
    });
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
    void Start() { app.Main().Form_Load(); }
    App &Running() { return app; }

private:
    class ReturningEnd : public IProgramEnd
    {
    public:
        [[noreturn]] void End() override { throw ProgramEnded{}; }
    };

    ReturningEnd end;
    QuietPlatform quiet;
    App app;
};

struct Figures
{
    double ls;
    double listing;
    double page;
    double start;
};

Figures measure(const QString &dir, int repeat)
{
    std::vector<double> ls, listing, page, start;
    for (int r = 0; r < repeat; ++r) {
        ls.push_back(sortedLs(dir));
        FileListBox list;
        listing.push_back(seconds([&] { list.SetPath(dir); }));
        QTemporaryDir home;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
        SettingsStore().Save(QStringLiteral("Dir"), dir);
        std::unique_ptr<Program> program;
        start.push_back(seconds([&] {
            program = std::make_unique<Program>();
            program->Start();
        }));
        page.push_back(seconds([&] { RefreshFiles(program->Running()); }));
        if (program->Running().Main().File1->ListCount() != list.ListCount())
            std::fprintf(stderr, "the main window lists %d files of %d\n", program->Running().Main().File1->ListCount(),
                         list.ListCount());
    }
    return {BenchSupport::Median(ls), BenchSupport::Median(listing), BenchSupport::Median(page),
            BenchSupport::Median(start)};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int repeat = BenchSupport::RepeatArgument(argc, argv, 5);
    std::printf("%8s %10s %10s %10s %10s %10s %10s %10s\n", "files", "ls|sort s", "listing s", "page s", "start s",
                "list/ls", "page/ls", "start/ls");
    for (const int count : {1000, 10000, 100000}) {
        QTemporaryDir dir;
        if (!makeEmptyFiles(dir.path(), count)) {
            std::fprintf(stderr, "cannot make %d files in %s\n", count, qPrintable(dir.path()));
            return 1;
        }
        const Figures f = measure(dir.path(), repeat);
        std::printf("%8d %10.4f %10.4f %10.4f %10.4f %10.2f %10.2f %10.2f\n", count, f.ls, f.listing, f.page, f.start,
                    f.listing / f.ls, f.page / f.ls, f.start / f.ls);
        std::fflush(stdout);
    }
    return 0;
}
