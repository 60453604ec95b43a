// SPDX-License-Identifier: MIT
// A small program for the single-instance test: it starts the real program
// with the real lock, prints every message instead of showing it, and keeps
// running until it is ended from outside. It takes the program's command
// line and ends the session as the program does.
#include "files/FileOperationService.h"
#include "modules/ProgramRun.h"
#include "pictures/QtPictureLoader.h"
#include "system/CommandLine.h"
#include "system/InstanceLock.h"
#include "system/Platform.h"
#include "system/ProgramEnd.h"
#include "system/ProgramStarter.h"
#include "system/QtFilePrompts.h"
#include "tests/support/TestDoubles.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QApplication>
#include <cstdio>

namespace {
class PrintingMessageBox : public IMessageBox
{
public:
    int Show(const MessageRequest &request) override
    {
        std::printf("%s|%s\n", request.title.toUtf8().constData(), request.text.toUtf8().constData());
        std::fflush(stdout);
        return Msg::OK;
    }
};
} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    PrintingMessageBox messages;
    RecordingSound sound;
    QtPictureLoader pictures;
    ProcessEnd end;
    LockFileInstance instance;
    QtFilePrompts filePrompts;
    FileOperationService files(filePrompts);
    RecordingUrlOpener urls;
    PdfPrinter printer;
    QtProgramStarter programs;
    Platform platform{messages, sound, pictures, end, instance, files, urls, printer, programs, QString()};
    App app(platform);
    const ProgramRun run(app, TargetOf(ParseCommandLine(QApplication::arguments())));
    std::printf("started\n");
    std::fflush(stdout);
    return application.exec();
}
