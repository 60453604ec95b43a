// SPDX-License-Identifier: MIT
#include "tests/support/ProgramFixture.h"

#include "core/KivoError.h"
#include "modules/Events.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QSettings>

// Runs the program in-process on scripted and recording pieces, so that a test can drive it and
// then inspect what it asked for. A TestHome comes first, since it redirects the environment and
// QSettings to its own folder; a ProgramFixture is then built on it, its pieces are adjusted, and
// Start is called. Further events go through Run, and the outcome is read from the pieces' public
// members. Scripted answers are used up in the order they were given, after which a default
// applies.
int ScriptedMessageBox::Show(const MessageRequest &request)
{
    shown << request;
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return request.buttons == Msg::YesNo || request.buttons == Msg::YesNoCancel ? Msg::Yes : Msg::OK;
}

QStringList ScriptedMessageBox::texts() const
{
    QStringList result;
    for (const MessageRequest &r : shown)
        result << r.text;
    return result;
}

namespace {
// Writes its steps into the ScriptedFilePrompts that made it, so they can still be read once the
// progress object is gone. The prompts must outlive it.
class ScriptedProgress : public IFileProgress
{
public:
    explicit ScriptedProgress(ScriptedFilePrompts &prompts)
        : m_prompts(prompts)
    {
    }
    bool Advance(int done, const QString &current) override
    {
        m_prompts.steps << qMakePair(done, current);
        // False asks for a stop. With stopAfter = 2, the calls for 0 and 1 continue and the one
        // for 2 stops; a negative value never stops.
        return m_prompts.stopAfter < 0 || done < m_prompts.stopAfter;
    }

private:
    ScriptedFilePrompts &m_prompts;
};
} // namespace

PromptAnswer ScriptedFilePrompts::Ask(const FilePrompt &prompt)
{
    asked << prompt;
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return prompt.kind == PromptKind::Failed ? PromptAnswer::Skip : PromptAnswer::Yes;
}

std::unique_ptr<IFileProgress> ScriptedFilePrompts::StartProgress(QWidget *, const QString &title, int)
{
    progressTitles << title;
    return std::make_unique<ScriptedProgress>(*this);
}

QStringList ScriptedFilePrompts::texts() const
{
    QStringList result;
    for (const FilePrompt &p : asked)
        result << p.text;
    return result;
}

// Changes the environment of the whole process, and the destructor does not put it back. It must
// therefore run before the program looks up its folders, and the home built last is the one in
// force.
TestHome::TestHome()
{
    const QString root = m_dir.path();
    for (const char *sub : {"config", "data", "runtime", "cache"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
    // The shared thumbnail cache of this home alone, so no test sees the
    // thumbnails of another.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/cache")));
    // Qt takes a runtime folder only when it is private to the user (0700);
    // otherwise it falls back to a folder shared by every process of the
    // user, where the instance locks of other runs would be seen.
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + QStringLiteral("/runtime")));
    // QSettings keeps the configuration folder it found first; point it here.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root + QStringLiteral("/config"));
}

TestHome::~TestHome() = default;

QString TestHome::settingsFile() const
{
    return m_dir.path() + QStringLiteral("/config/Kivo/Kivo.ini");
}

QString TestHome::stored(const QString &key) const
{
    QSettings file(settingsFile(), QSettings::IniFormat);
    return file.value(QStringLiteral("StartUp/") + key).toString();
}

void TestHome::store(const QString &key, const QString &value) const
{
    QSettings file(settingsFile(), QSettings::IniFormat);
    file.setValue(QStringLiteral("StartUp/") + key, value);
    // Writes the value to disk now, so that the program finds it when it reads the settings file.
    file.sync();
}

QStringList TestHome::storedKeys() const
{
    QSettings file(settingsFile(), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("StartUp"));
    return file.childKeys();
}

void PdfPrinter::Print(const QImage &image)
{
    // Fails before the file or the records are touched. Likewise lastImage and printed change only
    // after PrintFitted has returned without throwing, so they count finished pages alone.
    if (failure != 0)
        throw KivoError(failure, QStringLiteral("the test's printer fails"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    PrintFitted(printer, image);
    lastImage = image;
    ++printed;
}

// Members are built in the order of their declaration: the pieces, then m_platform, then m_app.
// Destruction runs backwards, so App goes before the pieces it works with. Moving m_app or
// m_platform up in the class would break this.
ProgramFixture::ProgramFixture(const TestHome &home)
    : pictures(ThumbnailCache(home.path() + QStringLiteral("/cache/thumbnails")))
    , fileOperations(filePrompts)
    , m_platform{messages,       sound, pictures, end,      instance,
                 fileOperations, urls,  printer,  programs, QStringLiteral(KIVO_BUILD_DATA_DIR)}
    , m_app(std::make_unique<App>(m_platform))
{
    printer.file = home.path() + QStringLiteral("/printed.pdf");
    m_platform.clipboard = &clipboard;
    m_platform.saveDialog = &saveDialog;
}

ProgramFixture::~ProgramFixture() = default;

// Form_Load goes through Run because End leaves a handler by throwing. The window is shown only
// when start-up did not end the program.
bool ProgramFixture::Start()
{
    Run("Form_Load", [this] { m_app->Main().Form_Load(); });
    if (!end.ended)
        m_app->Main().show();
    return !end.ended;
}

void ProgramFixture::Run(const char *name, const std::function<void()> &handler)
{
    RunEvent(*m_app, name, handler);
}

frmMain &ProgramFixture::F1()
{
    return m_app->Main();
}

void WritePicture(const QString &path, int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
}

// Writes a 44-byte header and 800 silent 16-bit mono samples, 0.1 s at 8000 Hz. The RIFF size is
// 36 + 1600 = 1636, as it leaves out its own first 8 bytes. A file that cannot be opened is
// skipped silently.
void WriteWav(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const quint32 samples = 800;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    // writeRawData puts out the bare letters; streaming a C string would add a length in front.
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(0);
}
