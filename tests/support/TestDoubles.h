// SPDX-License-Identifier: MIT
#pragma once

#include "sound/Sound.h"
#include "system/Clipboard.h"
#include "system/InstanceLock.h"
#include "system/MessageBox.h"
#include "system/ProgramEnd.h"
#include "system/SaveDialog.h"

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
