// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileOperationService.h"
#include "pictures/QtPictureLoader.h"
#include "sound/Sound.h"
#include "system/InstanceLock.h"
#include "system/MessageBox.h"
#include "system/Platform.h"
#include "system/Printer.h"
#include "system/ProgramEnd.h"
#include "system/ProgramStarter.h"
#include "system/QtFilePrompts.h"
#include "system/UrlOpener.h"

// The program's platform for a benchmark: no messages, no sound and no
// other instance, so that nothing waits for a person or a device; the real
// picture loader, file operations and program start.
class QuietPlatform
{
public:
    explicit QuietPlatform(IProgramEnd &end)
        : files(filePrompts)
        , platform{messages, sound, pictures, end, instance, files, urls, printer, programs, QString()}
    {
    }

private:
    class NoMessages : public IMessageBox
    {
    public:
        int Show(const MessageRequest &) override { return Msg::OK; }
    };
    class Silence : public ISound
    {
    public:
        bool PlaySync(const QString &) override { return true; }
        void Beep() override {}
    };
    class NoOtherInstance : public IInstanceLock
    {
    public:
        bool OtherInstanceRunning() override { return false; }
    };

    NoMessages messages;
    Silence sound;
    QtPictureLoader pictures;
    NoOtherInstance instance;
    QtFilePrompts filePrompts;
    FileOperationService files;
    DesktopUrlOpener urls;
    DefaultPrinter printer;
    QtProgramStarter programs;

public:
    Platform platform;
};
