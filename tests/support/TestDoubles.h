// SPDX-License-Identifier: MIT
#pragma once

#include "files/FilePrompts.h"
#include "sound/Sound.h"
#include "system/Clipboard.h"
#include "system/InstanceLock.h"
#include "system/MessageBox.h"
#include "system/Printer.h"
#include "system/ProgramEnd.h"
#include "system/SaveDialog.h"
#include "system/UrlOpener.h"

#include <QList>
#include <QStringList>

// Answers message boxes from a script and records every message shown.
// Without a scripted answer a box gets its first button (OK or Yes).
class ScriptedMessageBox : public IMessageBox
{
public:
    int Show(const MessageRequest &request) override;

    void Answer(int answer) { m_answers << answer; }
    QList<MessageRequest> shown;
    QStringList texts() const;

private:
    QList<int> m_answers;
};

// Records the sounds asked for instead of playing them.
class RecordingSound : public ISound
{
public:
    bool PlaySync(const QString &nameOrPath) override
    {
        played << nameOrPath;
        return true;
    }
    void Beep() override { ++beeps; }

    QStringList played;
    int beeps = 0;
};

// Records the end of the program and unwinds out of the handler.
class RecordingEnd : public IProgramEnd
{
public:
    [[noreturn]] void End() override
    {
        ended = true;
        throw ProgramEnded{};
    }
    bool ended = false;
};

// Says whether another instance runs, as the test decides.
class FakeInstance : public IInstanceLock
{
public:
    bool OtherInstanceRunning() override { return other; }
    bool other = false;
};

// Answers the file-operation service's dialogs from a script and records
// every question. Without a scripted answer a question gets its first
// button (Yes, or Skip for a failure). The progress records each step and,
// when told, reports the user's stop once `stopAfter` files are done.
class ScriptedFilePrompts : public IFilePrompts
{
public:
    PromptAnswer Ask(const FilePrompt &prompt) override;
    std::unique_ptr<IFileProgress> StartProgress(QWidget *owner, const QString &title, int total) override;

    void Answer(PromptAnswer answer) { m_answers << answer; }
    QList<FilePrompt> asked;
    QStringList texts() const;
    QStringList progressTitles;
    // Each step of every progress: the files done and the file next.
    QList<QPair<int, QString>> steps;
    int stopAfter = -1;

private:
    QList<PromptAnswer> m_answers;
};

// Records the addresses handed to the browser; says it took them unless
// told that no program handles them.
class RecordingUrlOpener : public IUrlOpener
{
public:
    bool Open(const QUrl &url) override
    {
        opened << url;
        return handled;
    }
    QList<QUrl> opened;
    bool handled = true;
};

// Prints into a PDF file instead of on paper, through the same page layout
// as the real printer; with a failure code set it fails as a missing or
// broken printer does, printing nothing.
class PdfPrinter : public IPrinter
{
public:
    void Print(const QImage &image) override;

    QString file;
    int failure = 0;
    int printed = 0;
    QImage lastImage;
};

// A clipboard of the test's own: records what was put on it and clears.
class RecordingClipboard : public IClipboard
{
public:
    void Clear() override
    {
        ++clears;
        image = QImage();
    }
    void SetImage(const QImage &picture) override
    {
        image = picture;
        ++puts;
    }
    QImage Image() const override { return image; }

    QImage image;
    int clears = 0;
    int puts = 0;
};

// Answers the save dialog from a script (an empty answer is a cancel) and
// records the proposed paths.
class ScriptedSaveDialog : public ISaveDialog
{
public:
    QString GetSaveFileName(const QString &proposedPath) override
    {
        proposed << proposedPath;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QStringList answers;
    QStringList proposed;
};
