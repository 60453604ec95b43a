// SPDX-License-Identifier: MIT
// Cost of a large folder of 1,000, 10,000 and 100,000 empty files:
// - raw: one readdir pass over the folder, nothing kept;
// - ls|sort: `ls -1 -f DIR | sort` in the C locale as a child process (the
//   reference of the listing's ratio: the fastest sorted ls here);
// - ls -v: `ls -1 --sort=version` in the C.UTF-8 locale as a child process
//   (numbers by value, as the file list sorts);
// - listing: the file list's read, match and sort of the folder;
// - page: the main window's first page of that folder (RefreshFiles: the
//   listing and the page);
// - start: a child process that makes the whole program (Form_Load restoring
//   the folder from a temporary settings file), shows the main window and
//   ends at its first paint;
// - hello: a child process that shows one empty QWidget and ends at its first
//   paint;
// - turn: one next page of the started program.
// Reports medians and the ratios listing/(ls|sort) and start/hello.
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
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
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

// One pass of readdir, the least any listing costs.
double rawReaddir(const QString &dir)
{
    return seconds([&] {
        DIR *folder = ::opendir(QFile::encodeName(dir).constData());
        if (!folder)
            return;
        int entries = 0;
        while (::readdir(folder))
            ++entries;
        ::closedir(folder);
        if (entries == 0)
            std::fprintf(stderr, "no entries in %s\n", qPrintable(dir));
    });
}

double childSeconds(const QString &locale, const QString &program, const QStringList &arguments)
{
    return seconds([&] {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), locale);
        child.setProcessEnvironment(env);
        child.start(program, arguments);
        child.waitForFinished(-1);
        child.readAllStandardOutput();
    });
}

double lsPipedToSort(const QString &dir)
{
    return childSeconds(QStringLiteral("C"), QStringLiteral("sh"),
                        {QStringLiteral("-c"), QStringLiteral("ls -1 -f \"$0\" | sort"), dir});
}

double lsVersionSort(const QString &dir)
{
    return childSeconds(QStringLiteral("C.UTF-8"), QStringLiteral("ls"),
                        {QStringLiteral("-1"), QStringLiteral("--sort=version"), dir});
}

// A child process of this program in one of its child modes, timed from its
// start to the line it writes at its first paint.
double childToFirstPaint(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    while (!child.canReadLine() && child.waitForReadyRead(-1)) {
    }
    const double painted = double(clock.nsecsElapsed()) / 1e9;
    child.waitForFinished(-1);
    if (!child.readLine().startsWith("painted"))
        std::fprintf(stderr, "the child %s ended before painting\n", qPrintable(arguments.join(u' ')));
    return painted;
}

// Ends the process at the first paint of a window: the whole frame is painted
// before the queued exit runs.
class FirstPaintExit : public QObject
{
public:
    explicit FirstPaintExit(QWidget *window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_painted = false;
};

// The whole program with nothing that needs a person or a device.
class Program
{
public:
    Program()
        : quiet(end)
        , app(quiet.platform)
    {
    }
    // As the program starts without a folder or file named, its read of the
    // stored folder made ahead (or already started).
    void Start(bool readAhead = true)
    {
        if (readAhead)
            App::ReadStoredFolderAhead(app.Store);
        app.Main().Form_Load();
    }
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

int helloChild()
{
    QWidget window;
    window.resize(300, 200);
    const FirstPaintExit exit(&window);
    window.show();
    return QApplication::exec();
}

// The program started on the settings under home, to its first paint. As in
// the program, the read of the stored folder starts before the application
// object exists.
int startChild(int argc, char **argv)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(argv[2]));
    App::ReadStoredFolderAhead(SettingsStore());
    QApplication application(argc, argv);
    Program program;
    program.Start(false);
    frmMain &main = program.Running().Main();
    const FirstPaintExit exit(&main);
    main.show();
    return QApplication::exec();
}

struct Figures
{
    double raw;
    double ls;
    double lsVersion;
    double listing;
    double page;
    double start;
    double hello;
    double turn;
};

constexpr int kTurns = 20;

Figures measure(const QString &dir, int repeat)
{
    std::vector<double> raw, ls, lsVersion, listing, page, start, hello, turn;
    QTemporaryDir home;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    SettingsStore().Save(QStringLiteral("Dir"), dir);
    for (int r = 0; r < repeat; ++r) {
        raw.push_back(rawReaddir(dir));
        ls.push_back(lsPipedToSort(dir));
        lsVersion.push_back(lsVersionSort(dir));
        FileListBox list;
        listing.push_back(seconds([&] { list.SetPath(dir); }));
        start.push_back(childToFirstPaint({QStringLiteral("--start"), home.path()}));
        hello.push_back(childToFirstPaint({QStringLiteral("--hello")}));
        Program program;
        program.Start();
        page.push_back(seconds([&] { RefreshFiles(program.Running()); }));
        frmMain &main = program.Running().Main();
        if (main.File1->ListCount() != list.ListCount())
            std::fprintf(stderr, "the main window lists %d files of %d\n", main.File1->ListCount(), list.ListCount());
        for (int t = 0; t < kTurns; ++t)
            turn.push_back(seconds([&] { main.ComRightB_Click(); }));
    }
    using BenchSupport::Median;
    return {Median(raw),  Median(ls),    Median(lsVersion), Median(listing),
            Median(page), Median(start), Median(hello),     Median(turn)};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "--start")
        return startChild(argc, argv);
    QApplication application(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--hello")
        return helloChild();
    const int repeat = BenchSupport::RepeatArgument(argc, argv, 5);
    std::printf("%7s %8s %9s %8s %9s %8s %8s %8s %8s %8s %9s\n", "files", "raw s", "ls|sort s", "ls -v s", "listing s",
                "page s", "start s", "hello s", "turn ms", "list/ls", "st/hello");
    for (const int count : {1000, 10000, 100000}) {
        QTemporaryDir dir;
        if (!makeEmptyFiles(dir.path(), count)) {
            std::fprintf(stderr, "cannot make %d files in %s\n", count, qPrintable(dir.path()));
            return 1;
        }
        const Figures f = measure(dir.path(), repeat);
        std::printf("%7d %8.4f %9.4f %8.4f %9.4f %8.4f %8.4f %8.4f %8.3f %8.2f %9.2f\n", count, f.raw, f.ls,
                    f.lsVersion, f.listing, f.page, f.start, f.hello, f.turn * 1e3, f.listing / f.ls,
                    f.start / f.hello);
        std::fflush(stdout);
    }
    return 0;
}
