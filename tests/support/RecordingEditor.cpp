// SPDX-License-Identifier: MIT
#include "tests/support/RecordingEditor.h"

#include <QFile>
#include <QTest>

// Learns what a started program received from a file in which the program leaves its arguments;
// the file's existence marks a finished run. Reset must come between runs, or WaitForRun returns
// at once on the old file.
RecordingEditor::RecordingEditor()
    : m_out(m_dir.filePath(QStringLiteral("arguments")))
{
    // Started programs inherit the environment, and with it this file name.
    qputenv("KIVO_RECORDED_ARGUMENTS", QFile::encodeName(m_out));
}

QString RecordingEditor::Program()
{
    return QStringLiteral(KIVO_ARGUMENT_RECORDER);
}

QString RecordingEditor::CommandTagged(const QString &tag)
{
    return QLatin1Char('"') + Program() + QStringLiteral("\" ") + tag;
}

bool RecordingEditor::WaitForRun()
{
    return QTest::qWaitFor([this] { return Ran(); }, 20000);
}

bool RecordingEditor::Ran() const
{
    return QFile::exists(m_out);
}

QByteArrayList RecordingEditor::Arguments() const
{
    QFile file(m_out);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray all = file.readAll();
    QByteArrayList arguments;
    qsizetype start = 0;
    // A zero ends each argument, so empty arguments are kept as empty entries.
    for (qsizetype end = all.indexOf('\0'); end >= 0; end = all.indexOf('\0', start)) {
        arguments << all.mid(start, end - start);
        start = end + 1;
    }
    return arguments;
}

void RecordingEditor::Reset()
{
    QFile::remove(m_out);
}
