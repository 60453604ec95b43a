// SPDX-License-Identifier: MIT
#include "controls/CheckBox.h"
#include "controls/GraphicButton.h"
#include "controls/GraphicCheckBox.h"
#include "controls/Label.h"
#include "controls/Slider.h"
#include "controls/TextBox.h"
#include "files/FileListBox.h"
#include "system/MessageBox.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmMain.h"
#include "windows/frmOption.h"
#include "windows/frmSelectFile.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Settings = QList<std::pair<QString, QString>>;

// A started program on a folder of a few pictures, with the settings the
// test stores first.
struct OptionsProgram
{
    explicit OptionsProgram(const Settings &settings = {})
        : program(home)
    {
        WritePicture(dir.filePath(QStringLiteral("a.bmp")), 4, 4);
        WritePicture(dir.filePath(QStringLiteral("b.jpg")), 4, 4);
        // These values are stored before Start() runs, because the program is meant to find them
        // when it comes up. Settings passed by a test follow the folder.
        home.store(QStringLiteral("Dir"), dir.path());
        for (const auto &[key, value] : settings)
            home.store(key, value);
        // The result is kept instead of being checked here, since QVERIFY in a constructor would
        // only leave the constructor and the test would carry on. Each test therefore checks
        // started first.
        started = program.Start();
    }
    frmMain &F1() { return program.F1(); }
    frmOption &Options() { return program.app().Option(); }
    AppState &S() { return program.app().S; }
    void open() { QTest::mouseClick(F1().ComSet, Qt::LeftButton); }
    void exit() { QTest::mouseClick(Options().ComExit, Qt::LeftButton); }
    // A settings file that cannot be opened reads as an empty array, the same as an empty file. A
    // caller comparing two readings must first check that one of them holds something.
    QByteArray settingsBytes() const
    {
        QFile file(home.settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The order of these members matters. The program is built with a reference to home, so home
    // has to be declared before it, and since members are destroyed in reverse order the program
    // also goes before home and the picture folder.
    QTemporaryDir dir;
    TestHome home;
    ProgramFixture program;
    bool started = false;
};

// A click on the box's square, which takes the click whatever the caption.
void clickBox(CheckBox *box)
{
    // Without a position QTest clicks the middle of the widget. The point used here is 6 pixels
    // from the left edge at half the height, so a box 20 pixels high is clicked at (6, 10).
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Works on its own copy. Passing both the actual and the expected keys through it makes a
// comparison independent of the order in which they were written.
QStringList sorted(QStringList list)
{
    list.sort(Qt::CaseInsensitive);
    return list;
}

} // namespace

// The options dialog: its pages, the filling from the shared state, the
// switches that store at once, EXIT, erasing and quitting.
class tst_Options : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row, so every run
    // starts in a fresh, empty current folder.
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void pages()
    {
        // The dialog is never opened here. What is compared is its state as built, which is why
        // the last check expects it to be hidden.
        OptionsProgram p;
        QVERIFY(p.started);
        frmOption &F = p.Options();
        QCOMPARE(F.Caption(), QStringLiteral("ｵﾌﾟｼｮﾝ"));
        QStringList tabs;
        for (int i = 0; i < F.SSTab1->count(); ++i)
            tabs << F.SSTab1->tabText(i);
        QCOMPARE(tabs, (QStringList{"環境設定", "ｴﾃﾞｨｯﾀ設定", "表示ﾌｧｲﾙ", "ﾋﾟｸﾁｬｰｳｨﾝﾄﾞｳ", "ｱﾝｲﾝｽﾄｰﾙ"}));
        QCOMPARE(F.Text1->toPlainText(),
                 QStringLiteral("<KIVOのアンンストールについて>\n"
                                "アンストールのときに、ＫＩＶＯで使用したレジストリィをクリアするに\n"
                                "は、必ず、「ＫＩＶＯ設定初期化」ボタンを押してください。\n"
                                "次に「KIVO終了」ボタンを押してＫＩＶＯを終了してください。\n"
                                "後は、インストールしたとき解凍されたファイルを削除すればインス\n"
                                "トール前のきれいな状態に戻ります。\n"));
        QCOMPARE(F.Text2->Text(), QStringLiteral("このバージョンでは未実装です"));
        // EXIT is on the first page only.
        QCOMPARE(F.SSTab1->indexOf(F.ComExit->parentWidget()), 0);
        // The slider counts tenths of a second, so 0 to 20 covers waits from 0.0 to 2.0 seconds.
        QCOMPARE(F.SldWait->minimum(), 0);
        QCOMPARE(F.SldWait->maximum(), 20);
        QVERIFY(F.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!F.isVisible());
    }

    // The position is the stored seconds times ten, cut off and held within 0 to 20. So .55 gives
    // 5.5 and then 5, -1 gives 0, and 1E+300 stops at 20 instead of overflowing an int. An empty
    // value counts as 0.
    void sliderFromWait_data()
    {
        QTest::addColumn<QString>("wait");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("label");
        QTest::newRow("0.3 keeps its tenths") << QStringLiteral(" .3") << 3 << QStringLiteral("0.3秒");
        QTest::newRow("0.55 drops the rest") << QStringLiteral(" .55") << 5 << QStringLiteral("0.5秒");
        QTest::newRow("two seconds") << QStringLiteral(" 2") << 20 << QStringLiteral("2.0秒");
        QTest::newRow("none stored") << QStringLiteral("") << 0 << QStringLiteral("0.0秒");
        QTest::newRow("beyond the slider") << QStringLiteral(" 1E+300") << 20 << QStringLiteral("2.0秒");
        QTest::newRow("negative") << QStringLiteral("-1") << 0 << QStringLiteral("0.0秒");
    }

    void sliderFromWait()
    {
        QFETCH(QString, wait);
        OptionsProgram p(Settings{{"Wait", wait}});
        QVERIFY(p.started);
        p.open();
        QTEST(p.Options().SldWait->Value(), "position");
        QTEST(p.Options().LabWaitSec->Caption(), "label");
        // Odd stored values such as an empty text or a negative wait must be absorbed without a
        // message to the user.
        QVERIFY(p.program.messages.shown.isEmpty());
    }

    void openingPlaysOneSound()
    {
        // These settings make the filling change three boxes and one editor from their defaults.
        // None of those changes may be heard.
        OptionsProgram p(Settings{{"FileNameCls", " 1"}, {"DExec", " 1"}, {"FileSizeFlg", " 1"}, {"JpgEdit", "x"}});
        QVERIFY(p.started);
        // A type box left unchecked without EXIT is set back while the
        // dialog is filled, and its click is heard: sound is on again then.
        p.program.app().S.SoundOff = true;
        p.Options().CheBMP->SetValue(0);
        p.program.app().S.SoundOff = false;
        p.program.sound.played.clear();
        p.open();
        // EFFECT4 is heard once for the opening, and the single EFFECT1 comes from CheBMP being
        // set back. A further EFFECT1 would mean that filling another control had been taken for a
        // user's click.
        QCOMPARE(p.program.sound.played, (QStringList{"EFFECT4.WAV", "EFFECT1.WAV"}));
        frmOption &F = p.Options();
        QVERIFY(F.isVisible());
        QCOMPARE(F.TextEdit1[4]->Text(), QStringLiteral("x"));
        QCOMPARE(F.Check1FileName->Value(), 1);
        QCOMPARE(F.CheDBExec->Value(), 1);
        QCOMPARE(F.CheFileSize->Value(), 1);
        QCOMPARE(F.CheSound->Value(), 0);
        // The box was set to 0 above but shows 1 again, so opening fills it from the shared state
        // and drops a change that never went through EXIT.
        QCOMPARE(F.CheBMP->Value(), 1);
        QCOMPARE(p.S().SoundOff, false);
    }

    void openingWithSoundOffIsSilent()
    {
        // The stored value has the sense of "off": 1 checks CheSound and sets SoundOff, so even
        // the opening sound is missing.
        OptionsProgram p(Settings{{"Sound", " 1"}});
        QVERIFY(p.started);
        p.program.sound.played.clear();
        p.open();
        QCOMPARE(p.program.sound.played, QStringList{});
        QCOMPARE(p.Options().CheSound->Value(), 1);
        QCOMPARE(p.S().SoundOff, true);
    }

    void switchesStoreAtOnce_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::newRow("sound") << QStringLiteral("CheSound") << QStringLiteral("Sound");
        QTest::newRow("start once") << QStringLiteral("CheDBExec") << QStringLiteral("DExec");
        QTest::newRow("file sizes") << QStringLiteral("CheFileSize") << QStringLiteral("FileSizeFlg");
        QTest::newRow("on top") << QStringLiteral("CheMainTop") << QStringLiteral("MainTop");
    }

    void switchesStoreAtOnce()
    {
        QFETCH(QString, box);
        QFETCH(QString, key);
        OptionsProgram p;
        QVERIFY(p.started);
        p.open();
        // The lookup goes by object name, so the names in the data rows must match the names given
        // to the dialog's boxes. A renamed box makes this null and fails the next check.
        auto *check = p.Options().findChild<CheckBox *>(box);
        QVERIFY(check);
        clickBox(check);
        // Numbers are stored with a leading space in place of a plus sign, so the text is " 1" and
        // not "1". Switching off writes " 0" and does not remove the key.
        QCOMPARE(p.home.stored(key), QStringLiteral(" 1"));
        clickBox(check);
        QCOMPARE(p.home.stored(key), QStringLiteral(" 0"));
    }

    void onTopActsOnTheMainWindow()
    {
        OptionsProgram p;
        QVERIFY(p.started);
        p.open();
        clickBox(p.Options().CheMainTop);
        QVERIFY(p.F1().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Changing the window flags hides a widget in Qt, so the main window has to be shown again
        // after the switch. This check catches a missing show.
        QVERIFY(p.F1().isVisible());
        QCOMPARE(p.S().MainTop, true);
        clickBox(p.Options().CheMainTop);
        QVERIFY(!p.F1().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The dialog stays on top either way.
        QVERIFY(p.Options().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void fileSizesOffClearsEveryNameTip()
    {
        OptionsProgram p(Settings{{"FileSizeFlg", " 1"}});
        QVERIFY(p.started);
        // Hidden slots of the 12-slot grid included.
        for (TextBox *name : p.F1().ImageName)
            name->SetToolTipText(QStringLiteral("ｻｲｽﾞ=1ﾊﾞｲﾄ"));
        // The tips are set before the dialog opens and the stored 1 leaves the box checked, so the
        // one click that follows switches sizes off.
        p.open();
        clickBox(p.Options().CheFileSize);
        for (TextBox *name : p.F1().ImageName)
            QCOMPARE(name->ToolTipText(), QString());
        QCOMPARE(p.S().FileSizeFlg, false);
    }

    void sliderChangesTheWaitAtOnceAndStoresItAtExit()
    {
        OptionsProgram p;
        QVERIFY(p.started);
        p.open();
        p.Options().SSTab1->setCurrentIndex(0);
        // Each key press moves the slider by one tenth, so three presses from 0 give position 3,
        // the wait " .3" and the label 0.3秒.
        QTest::keyClick(p.Options().SldWait, Qt::Key_Right);
        QTest::keyClick(p.Options().SldWait, Qt::Key_Right);
        QTest::keyClick(p.Options().SldWait, Qt::Key_Right);
        QCOMPARE(p.S().Wait, QStringLiteral(" .3"));
        QCOMPARE(p.Options().LabWaitSec->Caption(), QStringLiteral("0.3秒"));
        // Nothing is stored yet, because moving the slider only changes the shared state. The key
        // appears once EXIT is clicked.
        QCOMPARE(p.home.stored(QStringLiteral("Wait")), QString());
        p.exit();
        QCOMPARE(p.home.stored(QStringLiteral("Wait")), QStringLiteral(" .3"));
    }

    void mainExitDoesNotStoreTheWait()
    {
        OptionsProgram p(Settings{{"Wait", " 1"}});
        QVERIFY(p.started);
        p.open();
        // The stored 1 puts the slider at 10, and one step left makes it 9, or " .9". Leaving
        // through the main window must keep the stored " 1".
        QTest::keyClick(p.Options().SldWait, Qt::Key_Left);
        QCOMPARE(p.S().Wait, QStringLiteral(" .9"));
        QTest::mouseClick(p.F1().ComExit, Qt::LeftButton);
        QVERIFY(p.program.ended());
        QCOMPARE(p.home.stored(QStringLiteral("Wait")), QStringLiteral(" 1"));
    }

    void exitStoresExactlyItsKeys()
    {
        OptionsProgram p;
        QVERIFY(p.started);
        // Only the key written by the fixture is there, so starting the program stores nothing by
        // itself and the later list shows what EXIT adds.
        QCOMPARE(p.home.storedKeys(), QStringList{"Dir"});
        p.open();
        clickBox(p.Options().Check1FileName);
        clickBox(p.Options().CheGIF);
        p.exit();
        // The switches that store at once, such as Sound and MainTop, are missing because they
        // were not clicked, and so are the editors, which wait for the main window's exit.
        QCOMPARE(sorted(p.home.storedKeys()),
                 sorted({"Dir", "frmOptionTop", "frmOptionLeft", "frmSelectFileTop", "frmSelectFileLeft", "FileNameCls",
                         "Wait", "BmpFile", "DibFile", "IcoFile", "CurFile", "WmfFile", "EmfFile", "GifFile",
                         "JpegFile", "JpgFile", "JifFile", "WavFile"}));
        QCOMPARE(p.home.stored(QStringLiteral("FileNameCls")), QStringLiteral(" 1"));
        QCOMPARE(p.home.stored(QStringLiteral("GifFile")), QStringLiteral(" 0"));
        QCOMPARE(p.home.stored(QStringLiteral("BmpFile")), QStringLiteral(" 1"));
        QCOMPARE(p.home.stored(QStringLiteral("frmOptionTop")), QStringLiteral(" %1").arg(p.Options().Top()));
        // The pattern is rebuilt from the checked types in a fixed order. With CheGIF switched
        // off, *.GIF is simply left out.
        QCOMPARE(p.S().FilePattern, QStringLiteral("*.BMP;*.DIB;*.ICO;*.CUR;*.WMF;*.EMF;*.JPEG;*.JPG;*.JIF;*.WAV"));
        QVERIFY(!p.Options().isVisible());
        QVERIFY(!p.program.app().SelectFile().isVisible());
    }

    void noTypeGivesAnEmptyList()
    {
        OptionsProgram p;
        QVERIFY(p.started);
        QCOMPARE(p.F1().File1->ListCount(), 2);
        p.open();
        // With nothing stored the type boxes start checked, so one click on each clears them all.
        for (CheckBox *box : p.Options().TypeBoxes())
            clickBox(box);
        p.program.sound.played.clear();
        p.exit();
        QCOMPARE(p.S().FilePattern, QString());
        QCOMPARE(p.F1().File1->Pattern(), QString());
        // An empty pattern has to match no file. Treating it as "all files" would bring back the
        // two pictures counted at the start.
        QCOMPARE(p.F1().File1->ListCount(), 0);
        QCOMPARE(p.program.sound.played, QStringList{"EFFECT4.WAV"});
    }

    void exitClosesThePictureWindow()
    {
        OptionsProgram p;
        QVERIFY(p.started);
        QTest::mouseClick(p.F1().PutFullWindow, Qt::LeftButton);
        QVERIFY(p.S().FullWindowOn);
        p.open();
        p.exit();
        QVERIFY(!p.S().FullWindowOn);
        // Both sides must agree: the shared flag is cleared and the button on the main window is
        // released as well.
        QCOMPARE(p.F1().PutFullWindow->Value(), 0);
    }

    void reopensOnTheLastTabAndWhereItWas()
    {
        OptionsProgram p(Settings{{"frmOptionTop", " 900"}, {"frmOptionLeft", "not a number"}});
        QVERIFY(p.started);
        // Read before opening, as the unreadable stored Left must leave this value in place while
        // the valid Top of 900 is applied.
        const int designLeft = p.Options().Left();
        p.open();
        QCOMPARE(p.Options().Top(), 900);
        QCOMPARE(p.Options().Left(), designLeft);
        QVERIFY(p.program.messages.shown.isEmpty());
        p.Options().SSTab1->setCurrentIndex(2);
        p.exit();
        p.open();
        QCOMPARE(p.Options().SSTab1->currentIndex(), 2);
    }

    void typingAnEditorTakesItAtOnce()
    {
        OptionsProgram p;
        QVERIFY(p.started);
        p.open();
        p.Options().SSTab1->setCurrentIndex(1);
        p.program.sound.played.clear();
        QTest::keyClicks(p.Options().TextEdit1[6], QStringLiteral("gimp"));
        QCOMPARE(p.S().DefEdit, QStringLiteral("gimp"));
        // The change is handled once for each typed character, so the four letters of "gimp" give
        // four sounds.
        QCOMPARE(p.program.sound.played.count(QStringLiteral("EFFECT1.WAV")), 4);
        // The editors are stored by the main window's exit.
        QCOMPARE(p.home.stored(QStringLiteral("DefEdit")), QString());
        QTest::mouseClick(p.F1().ComExit, Qt::LeftButton);
        QCOMPARE(p.home.stored(QStringLiteral("DefEdit")), QStringLiteral("gimp"));
    }

    void eraseTwice()
    {
        OptionsProgram p;
        QVERIFY(p.started);
        p.open();
        p.program.sound.played.clear();
        QTest::mouseClick(p.Options().ComDelReg, Qt::LeftButton);
        // The first click removes the settings file itself. The second finds none and so answers
        // with the other message and sound, and the program keeps running.
        QVERIFY(!QFile::exists(p.home.settingsFile()));
        QTest::mouseClick(p.Options().ComDelReg, Qt::LeftButton);
        QCOMPARE(p.program.messages.texts(),
                 (QStringList{"Kivoの設定を初期化しました。", "すでにKivoの設定は消去されています。"}));
        QCOMPARE(p.program.messages.shown[1].icon, Msg::NoIcon);
        QCOMPARE(p.program.messages.shown[1].title, QStringLiteral("Kivo"));
        QCOMPARE(p.program.sound.played, (QStringList{"EFFECT2.WAV", "EFFECT8.WAV"}));
        QVERIFY(!p.program.ended());
    }

    void byeStoresNothing()
    {
        OptionsProgram p;
        QVERIFY(p.started);
        p.open();
        // Taken after opening, so that anything written up to then is not counted against ComBye.
        // The check below rules out an unreadable file, which would make the final comparison pass
        // for nothing.
        const QByteArray before = p.settingsBytes();
        QVERIFY(!before.isEmpty());
        // The three changes are of kinds that are otherwise stored by EXIT or by the main window's
        // exit. A switch that stores at once would alter the file before ComBye is clicked.
        QTest::keyClick(p.Options().SldWait, Qt::Key_Right);
        clickBox(p.Options().CheGIF);
        p.Options().TextEdit1[0]->SetText(QStringLiteral("editor"));
        QTest::mouseClick(p.Options().ComBye, Qt::LeftButton);
        QVERIFY(p.program.ended());
        QCOMPARE(p.program.messages.texts(), QStringList{"レジストリィを更新せずに終了します．．．"});
        QCOMPARE(p.settingsBytes(), before);
    }

private:
    // Held as a member because QTemporaryDir deletes its folder when destroyed. A local in init()
    // would remove the current folder before the test began.
    std::unique_ptr<QTemporaryDir> m_cwd;
};

// Supplies main() with the application object the widgets need and runs the private slots. The moc
// include below is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_Options)
#include "tst_Options.moc"
