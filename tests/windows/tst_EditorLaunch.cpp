// SPDX-License-Identifier: MIT
#include "controls/ExImage.h"
#include "controls/TextBox.h"
#include "core/StoredSettings.h"
#include "files/DirListBox.h"
#include "files/FileListBox.h"
#include "system/MessageBox.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/RecordingEditor.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Settings = QList<std::pair<QString, QString>>;

// Title of the warnings compared below. The report for an editor file that does not exist carries
// a numbered title instead, so that test spells its own.
const QString kWarningTitle = QStringLiteral("ｴﾗ-ﾒｯｾ-ｼﾞ");

// A started program with editors registered as the test asks, and a
// folder of pictures to hand to the editor button.
struct EditorProgram
{
    // Everything the program is to find at its start goes into home first, and Start() comes last.
    // With the default empty list no editor is registered at all.
    explicit EditorProgram(const Settings &settings = {})
        : program(home)
    {
        for (const auto &[key, value] : settings)
            home.store(key, value);
        // The program opens on this folder, which is still empty. Names passed to path() need no
        // file behind them: the button tests work on the path alone.
        home.store(QStringLiteral("Dir"), dir.path());
        // The result is kept instead of checked here, because QVERIFY leaves just the function it
        // stands in. A check in this constructor would let the test run on with a program that did
        // not start.
        started = program.Start();
    }
    frmMain &F1() { return program.F1(); }
    AppState &S() { return program.app().S; }
    QString path(const QString &name) const { return QDir::toNativeSeparators(dir.filePath(name)); }
    // Drops a thumbnail showing the file on the editor button, as a drag in
    // the local mode does.
    void dropThumbnail(const QString &file)
    {
        // Slot 0 serves as the source of the drag, and its tooltip carries the path. An empty
        // string therefore makes it an empty slot, which the tests use to make the button forget
        // its file.
        ExImage *thumb = F1().ExImage1[0];
        thumb->SetDragMode(1);
        thumb->SetToolTipText(file);
        // The drop handler is called directly under its own name, so no real drag with mouse moves
        // is needed.
        program.Run("ComShell_DragDrop", [this, thumb] { F1().ComShell_DragDrop(thumb); });
    }
    void click() { QTest::mouseClick(F1().ComShell, Qt::LeftButton); }

    // The order of these members matters: they are built from top to bottom, and program takes
    // home in its constructor. Destruction runs the other way, so the program is gone before its
    // settings and pictures are.
    QTemporaryDir dir;
    TestHome home;
    ProgramFixture program;
    RecordingEditor editor;
    bool started = false;
};

// Every editor registered as the recorder, with its setting's name as the
// first argument.
Settings taggedEditors()
{
    Settings settings;
    // The same recorder stands behind each setting, so the tag is what tells them apart: started
    // through JpgEdit it records "JpgEdit" and then the file. Walking kEditorSettings keeps the
    // list in step with the program's own.
    for (const TextSetting &setting : kEditorSettings)
        settings.append({QString(setting.key), RecordingEditor::CommandTagged(QString(setting.key))});
    return settings;
}

} // namespace

// The editor button: drops, the choice of editor by type, real starts of
// the registered program, warnings and failures.
class tst_EditorLaunch : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. A fresh, empty working folder
    // means that a file created under a relative name can be noticed, as
    // pathArrivesAsOneArgument() does with "pwned".
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void editorByType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("editor");
        QTest::newRow("bmp") << QStringLiteral("photo.bmp") << QStringLiteral("BmpEdit");
        QTest::newRow("BMP upper case") << QStringLiteral("PHOTO.BMP") << QStringLiteral("BmpEdit");
        QTest::newRow("dib") << QStringLiteral("a.dib") << QStringLiteral("BmpEdit");
        QTest::newRow("ico") << QStringLiteral("a.ico") << QStringLiteral("IconEdit");
        QTest::newRow("cur") << QStringLiteral("a.Cur") << QStringLiteral("IconEdit");
        QTest::newRow("wmf") << QStringLiteral("a.wmf") << QStringLiteral("WmfEdit");
        QTest::newRow("emf") << QStringLiteral("a.emf") << QStringLiteral("WmfEdit");
        QTest::newRow("gif") << QStringLiteral("a.gif") << QStringLiteral("GifEdit");
        QTest::newRow("jpg") << QStringLiteral("a.jpg") << QStringLiteral("JpgEdit");
        // The last four characters decide: "photo.jpeg" gives "JPEG" without a dot, while "a.jpg"
        // gives ".JPG". Both must lead to the same editor.
        QTest::newRow("jpeg by its tail") << QStringLiteral("photo.jpeg") << QStringLiteral("JpgEdit");
        QTest::newRow("jif") << QStringLiteral("a.jif") << QStringLiteral("JpgEdit");
        QTest::newRow("wav") << QStringLiteral("a.wav") << QStringLiteral("WavEdit");
    }

    void editorByType()
    {
        QFETCH(QString, name);
        QFETCH(QString, editor);
        EditorProgram p(taggedEditors());
        QVERIFY(p.started);
        // ShellFile and the tooltip are compared with this text as it stands, so the path is built
        // once and used for the drop and for the checks.
        const QString file = p.path(name);
        p.dropThumbnail(file);
        QCOMPARE(p.S().ShellFile, file);
        QCOMPARE(p.F1().ComShell->ToolTipText(), file);
        p.click();
        // The editor is a separate process, so its arguments can be read only after it has
        // reported its run.
        QVERIFY(p.editor.WaitForRun());
        QCOMPARE(p.editor.Arguments(), (QByteArrayList{editor.toUtf8(), QFile::encodeName(file)}));
        QVERIFY(p.S().ShellResult > 0);
        // ShellExt is set by the click in upper case, which is why "a.Cur" and "PHOTO.BMP" find
        // their editors: "a.Cur" becomes ".CUR".
        QCOMPARE(p.S().ShellExt, name.right(4).toUpper());
        QVERIFY(p.program.messages.shown.isEmpty());
        // Without FileNameCls the file stays for the next click.
        QCOMPARE(p.S().ShellFile, file);
    }

    void warnings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unregistered");
        QTest::addColumn<QString>("message");
        QTest::newRow("unsupported type")
            << QStringLiteral("photo.tif") << QStringLiteral("") << QStringLiteral("この拡張子のﾌｧｲﾙは未対応です");
        // A name shorter than the four characters looked at must end in the ordinary warning, not
        // in a failure.
        QTest::newRow("short name") << QStringLiteral("a") << QStringLiteral("")
                                    << QStringLiteral("この拡張子のﾌｧｲﾙは未対応です");
        QTest::newRow("no JPEG editor") << QStringLiteral("photo.jpeg") << QStringLiteral("JpgEdit")
                                        << QStringLiteral("JpgEditが登録されていません！");
        QTest::newRow("no icon editor") << QStringLiteral("x.CUR") << QStringLiteral("IconEdit")
                                        << QStringLiteral("IconEditが登録されていません！");
        // An empty name means that nothing is dropped. The click then asks for the default
        // program, and the warning names DefEdit.
        QTest::newRow("no file, no default program")
            << QStringLiteral("") << QStringLiteral("DefEdit") << QStringLiteral("DefEditが登録されていません！");
    }

    void warnings()
    {
        QFETCH(QString, name);
        QFETCH(QString, unregistered);
        QFETCH(QString, message);
        Settings settings = taggedEditors();
        // Taking one entry out of the full list shows that the warning is about that setting and
        // not about a lack of editors in general.
        settings.removeIf([&](const auto &setting) { return setting.first == unregistered; });
        EditorProgram p(settings);
        QVERIFY(p.started);
        if (!name.isEmpty())
            p.dropThumbnail(p.path(name));
        // Sounds from the start and the drop are thrown away, so the list compared below belongs
        // to the click.
        p.program.sound.played.clear();
        p.click();
        QCOMPARE(p.program.messages.texts(), QStringList{message});
        QCOMPARE(p.program.messages.shown[0].title, kWarningTitle);
        QCOMPARE(p.program.messages.shown[0].icon, Msg::Exclamation);
        QCOMPARE(p.program.sound.played, (QStringList{"EFFECT9.WAV", "EFFECT8.WAV"}));
        QVERIFY(!p.editor.Ran());
        QVERIFY(!p.program.ended());
    }

    void pathArrivesAsOneArgument()
    {
        // A folder and a name that a command line would split or misread.
        EditorProgram p(Settings{{"JpgEdit", RecordingEditor::Program()}});
        QVERIFY(p.started);
        const QString folder = QStringLiteral("my pictures 'x'");
        QVERIFY(QDir(p.dir.path()).mkdir(folder));
        // Spaces, quotes, a leading dash, a shell substitution and Japanese letters in one name.
        // If a shell saw it, it would run "touch pwned" and split the rest at the spaces.
        const QString name = QStringLiteral("-n \"quoted\" $(touch pwned) 日本語の写真.jpeg");
        const QString file = p.path(folder + QLatin1Char('/') + name);
        // This test needs a real file, because the name is to come out of the file list. The
        // picture is written with ".png" at the end and then renamed.
        WritePicture(file + QStringLiteral(".png"), 4, 4);
        QVERIFY(QFile::rename(file + QStringLiteral(".png"), file));
        p.F1().Dir1->SetPath(p.path(folder));
        // The folder holds this one file, so index 0 is it.
        p.F1().File1->SetListIndex(0);
        QCOMPARE(p.F1().File1->FileName(), name);

        p.program.Run("ComShell_DragDrop", [&] { p.F1().ComShell_DragDrop(p.F1().File1); });
        QCOMPARE(p.S().ShellFile, file);
        p.click();
        QVERIFY(p.editor.WaitForRun());
        // The recorder is registered without a tag here, so the whole argument list must be the
        // path and nothing else.
        QCOMPARE(p.editor.Arguments(), QByteArrayList{QFile::encodeName(file)});
        // The relative name is looked up in the working folder made by init(), where the
        // substitution would have left its file.
        QVERIFY(!QFile::exists(QStringLiteral("pwned")));
    }

    void defaultProgramStartsAlone()
    {
        EditorProgram p(Settings{{"DefEdit", RecordingEditor::Program()}});
        QVERIFY(p.started);
        p.click();
        QVERIFY(p.editor.WaitForRun());
        // With no file remembered the list must be empty; an empty string passed as an argument
        // would fail here.
        QCOMPARE(p.editor.Arguments(), QByteArrayList{});
    }

    void missingEditorIsReportedAndTheProgramGoesOn()
    {
        EditorProgram p(Settings{{"JpgEdit", QStringLiteral("/no/such/editor")}, {"FileNameCls", " 1"}});
        QVERIFY(p.started);
        p.dropThumbnail(p.path(QStringLiteral("a.jpg")));
        p.program.sound.played.clear();
        p.click();
        QCOMPARE(p.program.messages.texts(),
                 QStringList{"ｴﾃﾞｨｯﾀﾌｧｲﾙがありません。ﾌｧｲﾙﾊﾟｽまたは、ﾌｧｲﾙが存在するか確認してください。"});
        QCOMPARE(p.program.messages.shown[0].title, QStringLiteral("ｴﾗ-= 53"));
        QCOMPARE(p.program.sound.played, (QStringList{"EFFECT9.WAV", "EFFECT8.WAV"}));
        QVERIFY(!p.program.ended());
        // The click goes on after the report: FileNameCls forgets the file.
        QCOMPARE(p.S().ShellFile, QString());
        QCOMPARE(p.F1().ComShell->ToolTipText(), QString());
        // And the program still answers the next click.
        p.click();
        // The file was forgotten, so this click falls back to the default program, which is not
        // registered. The first report is still in the list, hence last().
        QCOMPARE(p.program.messages.texts().last(), QStringLiteral("DefEditが登録されていません！"));
    }

    void programThatCannotStartIsWarned()
    {
        // Runnable by its permissions, but no program the system can start.
        QTemporaryDir folder;
        const QString junk = folder.filePath(QStringLiteral("junk editor"));
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64, '\x01'));
        // The file must be closed before the click: Linux refuses to run a file still open for
        // writing, and the start would fail for that reason instead of the contents.
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        EditorProgram p(Settings{{"GifEdit", junk}});
        QVERIFY(p.started);
        p.dropThumbnail(p.path(QStringLiteral("a.gif")));
        p.click();
        QCOMPARE(p.program.messages.texts(), QStringList{"ｴﾃﾞｨｯﾀが起動できませんでした"});
        QCOMPARE(p.program.messages.shown[0].title, kWarningTitle);
        // Zero marks the failed start, where editorByType() expects a positive result.
        QCOMPARE(p.S().ShellResult, qint64(0));
    }

    void fileNameClsForgetsEvenWithoutEditor()
    {
        EditorProgram p(Settings{{"FileNameCls", " 1"}});
        QVERIFY(p.started);
        p.dropThumbnail(p.path(QStringLiteral("photo.jpeg")));
        p.click();
        QCOMPARE(p.program.messages.texts(), QStringList{"JpgEditが登録されていません！"});
        QCOMPARE(p.S().ShellFile, QString());
        QCOMPARE(p.F1().ComShell->ToolTipText(), QString());
    }

    void forgetting()
    {
        EditorProgram p;
        QVERIFY(p.started);
        const QString file = p.path(QStringLiteral("a.bmp"));
        p.dropThumbnail(file);
        p.program.sound.played.clear();
        // A left press is no forgetting; a right press is.
        QTest::mousePress(p.F1().ComShell, Qt::RightButton);
        QTest::mouseRelease(p.F1().ComShell, Qt::RightButton);
        QCOMPARE(p.S().ShellFile, QString());
        QCOMPARE(p.F1().ComShell->ToolTipText(), QString());
        // Press and release together play one sound.
        QCOMPARE(p.program.sound.played, QStringList{"EFFECT5.WAV"});
        // A right press with nothing remembered plays nothing.
        QTest::mousePress(p.F1().ComShell, Qt::RightButton);
        QCOMPARE(p.program.sound.played, QStringList{"EFFECT5.WAV"});
        // An empty slot dropped forgets too.
        p.dropThumbnail(file);
        // Confirms that the file is remembered again; otherwise the next check for an empty
        // ShellFile would prove nothing.
        QCOMPARE(p.S().ShellFile, file);
        p.dropThumbnail(QString());
        QCOMPARE(p.S().ShellFile, QString());
        QCOMPARE(p.F1().ComShell->ToolTipText(), QString());
    }

    void buttonShowsWhetherAFileIsRemembered()
    {
        EditorProgram p;
        QVERIFY(p.started);
        GraphicButton *button = p.F1().ComShell;
        const QImage design = button->grab().toImage();
        p.dropThumbnail(p.path(QStringLiteral("a.bmp")));
        const QImage remembered = button->grab().toImage();
        p.dropThumbnail(QString());
        const QImage forgotten = button->grab().toImage();
        QVERIFY(design != remembered);
        QVERIFY(remembered != forgotten);
        // Forgetting does not bring back the first look: the button has three distinct pictures,
        // one before the first drop, one with a file and one after forgetting.
        QVERIFY(design != forgotten);
    }

private:
    // Keeps the working folder in existence until the next init() replaces it.
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_EditorLaunch)
#include "tst_EditorLaunch.moc"
