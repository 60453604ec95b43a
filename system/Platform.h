// SPDX-License-Identifier: MIT
#pragma once

#include "files/Drives.h"

#include <QString>

class IMessageBox;
class ISound;
class IPictureLoader;
class IProgramEnd;
class IInstanceLock;
class IFileOperations;
class IUrlOpener;
class IPrinter;
class IClipboard;
class ISaveDialog;
class IProgramStarter;

// The pieces of the system the program uses, each behind a small interface.
// The program gets the Qt implementations; tests put doubles in their place
// for what needs a person or a device.
struct Platform
{
    IMessageBox &messages;
    ISound &sound;
    IPictureLoader &pictures;
    IProgramEnd &end;
    IInstanceLock &instance;
    IFileOperations &files;
    IUrlOpener &urls;
    IPrinter &printer;
    IProgramStarter &programs;
    QString dataDir;
    // The drives the drive list offers (tests stand folders in for drives).
    DriveSource drives = MountedDrives;
    // The edit window's clipboard and save dialog; main.cpp and the test
    // fixture set both before the program starts.
    IClipboard *clipboard = nullptr;
    ISaveDialog *saveDialog = nullptr;
};
