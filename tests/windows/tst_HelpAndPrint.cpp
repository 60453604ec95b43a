// SPDX-License-Identifier: MIT
#include "controls/GraphicButton.h"
#include "core/KivoError.h"
#include "modules/Effects.h"
#include "system/HelpWindow.h"
#include "system/MessageBox.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmAbout.h"
#include "windows/frmMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

namespace {

// Checks the help window reached from the main window, and the printing of the main window,
// through the sounds, messages and printed pages that the fixture records. Started holds a program
// that its constructor has already started, and it clears the sounds of the start so that tests
// can compare the whole played list. A constructor cannot fail a test, so the tests look at
// started before they go on. Settings that must be in place before the start need a ProgramFixture
// of their own instead.
struct Started
{
    Started()
        : program(home)
    {
        started = program.Start();
        program.sound.played.clear();
    }
    frmMain &F1() { return program.F1(); }
    HelpWindow &help() { return program.app().Help(); }
    QString contents() const
    {
        return QDir(QStringLiteral(KIVO_BUILD_DATA_DIR)).filePath(QStringLiteral("help/index.html"));
    }

    // Must stay above program: members are built in the order of declaration, and program is
    // constructed from home.
    TestHome home;
    ProgramFixture program;
    bool started = false;
};

// The number of pages of a PDF file, from its page objects.
int pdfPages(const QByteArray &pdf)
{
    // The lookahead keeps out the page tree nodes, whose type is /Pages: a file with one /Pages
    // node and one /Page object counts as 1. The blank between the two names is optional in a PDF.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    // Latin-1 turns each byte into one character, so the binary parts of the file cannot upset the
    // conversion.
    return int(QString::fromLatin1(pdf).count(page));
}

} // namespace

// The help window opened from the main window, and printing the main window.
class tst_HelpAndPrint : public QObject
{
    Q_OBJECT

private slots:
    // Gives each test and data row an empty current folder of its own, so that no result depends
    // on where the test was launched.
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void helpButtonOpensTheContents_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void helpButtonOpensTheContents()
    {
        QFETCH(int, button);
        Started s;
        QVERIFY(s.started);
        QTest::mousePress(s.F1().ComHelp, Qt::MouseButton(button));
        QTest::mouseRelease(s.F1().ComHelp, Qt::MouseButton(button));
        QVERIFY(s.help().isVisible());
        QCOMPARE(s.help().Source(), QUrl::fromLocalFile(s.contents()));
        QVERIFY(s.help().Browser()->toPlainText().contains(QStringLiteral("KIVO ﾍﾙﾌﾟ 目次")));
        // The whole list is compared, so a second effect played while opening would fail here as
        // well.
        QCOMPARE(s.program.sound.played, QStringList{Effect::WindowOpenClose});
        QVERIFY(s.program.app().About().isHidden());
        QCOMPARE(s.help().font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    }

    void f1OpensTheContents()
    {
        Started s;
        // Key presses need a window that is shown and active, and the window system grants both
        // with a delay, so each is waited for in turn.
        QVERIFY(QTest::qWaitForWindowExposed(&s.F1()));
        s.F1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.F1()));
        QTest::keyClick(&s.F1(), Qt::Key_F1);
        QVERIFY(s.help().isVisible());
        QCOMPARE(s.help().Source(), QUrl::fromLocalFile(s.contents()));
    }

    // The help goes back, forward and to its contents; opening it again
    // starts at the contents whatever page was last read.
    void helpNavigates()
    {
        Started s;
        s.F1().ComHelp_MouseDown({1, 0, 0, 0});
        HelpWindow &help = s.help();
        // The history holds the contents page alone at this point, so there is nothing to go back
        // to.
        QVERIFY(!help.BackButton()->isEnabled());
        const QUrl contents = help.Source();
        // Resolving against the contents address finds the page beside index.html, as a relative
        // link in the book would.
        help.Browser()->setSource(contents.resolved(QUrl(QStringLiteral("options.html"))));
        QVERIFY(help.BackButton()->isEnabled());
        help.BackButton()->click();
        QCOMPARE(help.Source(), contents);
        QVERIFY(help.ForwardButton()->isEnabled());
        help.ForwardButton()->click();
        QCOMPARE(help.Source().fileName(), QStringLiteral("options.html"));
        help.ContentsButton()->click();
        QCOMPARE(help.Source(), contents);
        // Leaves a page other than the contents as the last one read, so that the reopening below
        // has something to reset.
        help.Browser()->setSource(contents.resolved(QUrl(QStringLiteral("main.html"))));
        help.hide();
        // Hiding the help does not at once make the main window active again, and F1 has to arrive
        // there.
        s.F1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.F1()));
        QTest::keyClick(&s.F1(), Qt::Key_F1);
        QCOMPARE(help.Source(), contents);
    }

    void missingBookIsSaidInTheWindow()
    {
        // The data folder must be redirected before Start, which Started would already have
        // called. The folder is empty, so help/index.html cannot be found, yet the window still
        // opens and carries the text itself.
        TestHome home;
        ProgramFixture program(home);
        QTemporaryDir empty;
        program.platform().dataDir = empty.path();
        QVERIFY(program.Start());
        program.F1().ComHelp_MouseDown({1, 0, 0, 0});
        QVERIFY(program.app().Help().isVisible());
        QVERIFY(program.app().Help().Browser()->toPlainText().contains(QStringLiteral("ﾍﾙﾌﾟ ﾌｧｲﾙが見つかりません。")));
    }

    void printQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("pages");
        QTest::newRow("Yes prints one page") << Msg::Yes << 1;
        QTest::newRow("No prints nothing") << Msg::No << 0;
    }
    void printQuestion()
    {
        QFETCH(int, answer);
        QFETCH(int, pages);
        Started s;
        // The answer is laid down before the click, because the question is asked and answered
        // while the click is being handled.
        s.program.messages.Answer(answer);
        QTest::mouseClick(s.F1().ComPrint, Qt::LeftButton);
        QCOMPARE(s.program.messages.shown.size(), 1);
        const MessageRequest &asked = s.program.messages.shown.first();
        QCOMPARE(asked.text, QStringLiteral("ﾌｫｰﾑを印刷しますか？"));
        QCOMPARE(asked.buttons, Msg::YesNo);
        QCOMPARE(asked.title, QStringLiteral("ﾌｫｰﾑ印刷"));
        QCOMPARE(s.program.app().S.Answer, answer);
        QCOMPARE(s.program.sound.played, QStringList{Effect::Warning});
        QCOMPARE(s.program.printer.printed, pages);
        QFile pdf(s.program.printer.file);
        // After No there must be no file at all, not merely one without pages.
        QCOMPARE(pdf.exists(), pages > 0);
        if (pages == 0)
            return;
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QCOMPARE(pdfPages(bytes), pages);
        QVERIFY(bytes.contains("/Subtype /Image"));
        // What went to the page is the window's inside as shown.
        const QImage printed = s.program.printer.lastImage;
        const QImage window = s.F1().grab().toImage();
        // Sizes are compared first, so that a wrong size is reported as such rather than as
        // differing pictures.
        QCOMPARE(printed.size(), window.size());
        // Images of different formats never compare equal, so both are brought to the same one,
        // which also leaves transparency out of the comparison.
        QCOMPARE(printed.convertToFormat(QImage::Format_RGB32), window.convertToFormat(QImage::Format_RGB32));
    }

    // A printer that fails (none there, or a page not taken) gives the print
    // error with its number in the title; the program goes on.
    void printFailureIsReported()
    {
        Started s;
        s.program.printer.failure = ErrCode::PrinterError;
        QTest::mouseClick(s.F1().ComPrint, Qt::LeftButton);
        // The first message is the question and the second the error. The page is tried only after
        // the question, so both appear.
        QCOMPARE(s.program.messages.shown.size(), 2);
        const MessageRequest &error = s.program.messages.shown.at(1);
        QCOMPARE(error.text, QStringLiteral("ｴﾗ-が発生しましたので、印刷できません。(F1.Image2PutMode_DblClickErr)"));
        QCOMPARE(error.buttons, Msg::OKOnly);
        QCOMPARE(error.icon, Msg::NoIcon);
        QCOMPARE(error.title, QStringLiteral("ｴﾗ-= 482"));
        // One warning sound belongs to the question and one to the error.
        QCOMPARE(s.program.sound.played, (QStringList{Effect::Warning, Effect::Warning}));
        QCOMPARE(s.program.printer.printed, 0);
        QVERIFY(!s.program.ended());
        // The program still answers: the next print works.
        s.program.printer.failure = 0;
        // The failed attempt left the count at 0, so the 1 below comes from this click alone.
        QTest::mouseClick(s.F1().ComPrint, Qt::LeftButton);
        QCOMPARE(s.program.printer.printed, 1);
    }

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_HelpAndPrint)
#include "tst_HelpAndPrint.moc"
