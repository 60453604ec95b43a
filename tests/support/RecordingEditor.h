// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayList>
#include <QString>
#include <QTemporaryDir>

// The argument recorder built with the tests, started as a real program:
// each run writes its arguments to a file in a private folder, which the
// test then reads.
class RecordingEditor
{
public:
    RecordingEditor();

    // The recorder's path, to register as an editor.
    static QString Program();
    // An editor setting that starts the recorder with a first argument of
    // its own ("<recorder>" tag), so that a run tells which setting began it.
    static QString CommandTagged(const QString &tag);

    // Waits until a run has written its arguments (false when none came
    // within a generous bound) and returns them, each as the bytes received.
    bool WaitForRun();
    QByteArrayList Arguments() const;
    // Forgets the last run, for the next one.
    void Reset();
    bool Ran() const;

private:
    QTemporaryDir m_dir;
    QString m_out;
};
