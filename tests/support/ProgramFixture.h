// SPDX-License-Identifier: MIT
#pragma once

#include "files/FileOperationService.h"
#include "pictures/QtPictureLoader.h"
#include "system/Platform.h"
#include "system/ProgramStarter.h"
#include "tests/support/TestDoubles.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class App;
class frmMain;

// A private home for one test: configuration, data and runtime folders in a
// temporary folder, and the settings file there.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    QString path() const { return m_dir.path(); }
    QString settingsFile() const;
    // A value as the program stored it, read from the file itself.
    QString stored(const QString &key) const;
    void store(const QString &key, const QString &value) const;
    // The keys of the file's section, in the order the file holds them.
    QStringList storedKeys() const;

private:
    QTemporaryDir m_dir;
};

// The whole program in-process: every window and the real start-up, on the
// real settings file of a TestHome, with scripted message boxes, recorded
// sounds, scripted answers to the file-operation dialogs and an end hook
// that records the end.
class ProgramFixture
{
public:
    explicit ProgramFixture(const TestHome &home);
    ~ProgramFixture();

    // Runs the main window's start-up as the program does; false when the
    // program ended during it.
    bool Start();
    // Runs a handler as a user event would, catching the end of the program.
    void Run(const char *name, const std::function<void()> &handler);

    App &app() { return *m_app; }
    // The platform pieces; change them before Start.
    Platform &platform() { return m_platform; }
    frmMain &F1();
    bool ended() const { return end.ended; }

    ScriptedMessageBox messages;
    RecordingSound sound;
    // The real loader, with the thumbnail cache of the test's home.
    QtPictureLoader pictures;
    RecordingEnd end;
    FakeInstance instance;
    // The real file-operation service; only its dialogs' answers are scripted.
    ScriptedFilePrompts filePrompts;
    FileOperationService fileOperations;
    RecordingUrlOpener urls;
    PdfPrinter printer;
    RecordingClipboard clipboard;
    ScriptedSaveDialog saveDialog;
    // Programs are really started: tests register their own helper as the editor.
    QtProgramStarter programs;

private:
    Platform m_platform;
    std::unique_ptr<App> m_app;
};

// Writes a small picture of the given size (format from the suffix).
void WritePicture(const QString &path, int width, int height, Qt::GlobalColor colour = Qt::red);
// Writes a short silent WAV file.
void WriteWav(const QString &path);
