// SPDX-License-Identifier: MIT
#include "controls/GraphicButton.h"
#include "controls/ImageBox.h"
#include "controls/LinkLabel.h"
#include "controls/PictureBox.h"
#include "modules/Effects.h"
#include "resources/Artwork.h"
#include "system/HelpWindow.h"
#include "system/MessageBox.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmAbout.h"
#include "windows/frmMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The program started on an empty folder, with the about box at hand.
struct Started
{
    // The result of Start is kept in a field for the test to check, because a QVERIFY in here
    // would leave only the constructor and not the test.
    Started()
        : program(home)
    {
        started = program.Start();
    }
    frmMain &F1() { return program.F1(); }
    frmAbout &about() { return program.app().About(); }
    void rightClickHelp()
    {
        QTest::mousePress(F1().ComHelp, Qt::RightButton);
        QTest::mouseRelease(F1().ComHelp, Qt::RightButton);
    }
    // The picture Image1 shows, as the frame it was made from.
    QImage shown() { return about().Image1->pixmap().toImage().convertToFormat(QImage::Format_ARGB32); }
    // Pictures are numbered from 1 as the counter is, while the list is indexed from 0: frame(12)
    // reads ImageList1[11]. Both this and shown() convert to ARGB32, so a comparison cannot fail
    // over the pixel format.
    QImage frame(int n) { return about().ImageList1[n - 1].toImage().convertToFormat(QImage::Format_ARGB32); }

    // Must stay above program, which is built from it. Members are destroyed in reverse order, so
    // the home also outlives the program.
    TestHome home;
    ProgramFixture program;
    bool started = false;
};

} // namespace

// The about box: its layout, the animation and its counter, the OK button
// and the home page link.
class tst_AboutBox : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before each test and each data row. The assignment deletes the folder of the
        // previous run, so every run starts in an empty current folder.
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void createdHiddenWithItsLayout()
    {
        Started s;
        QVERIFY(s.started);
        frmAbout &about = s.about();
        QVERIFY(about.isHidden());
        QVERIFY(!about.Timer1->isActive());
        // The text is half-width katakana; the same word in full-width letters would not compare
        // equal.
        QCOMPARE(about.Caption(), QStringLiteral("KIVOｲﾝﾌｫﾒｰｼｮﾝ"));
        QCOMPARE(about.lblTitle->Caption(), QStringLiteral("KIVO Ver.2.3"));
        QVERIFY(about.lblTitle->font().bold());
        QCOMPARE(about.lblTitle->font().pointSizeF(), 11.25);
        QCOMPARE(about.LabHP->Caption(), frmAbout::HomePage());
        QCOMPARE(about.LabHP->palette().color(QPalette::WindowText), QColor(0, 0, 0xff));
        QVERIFY(about.LabHP->font().underline());
        QCOMPARE(about.LabHP->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(about.LabHP->ToolTipText(), QStringLiteral("ようこそ ホームページへ"));
        QCOMPARE(about.Image1->ToolTipText(), QStringLiteral("こんにちわ"));
        QCOMPARE(about.cmdOK->text(), QStringLiteral("OK"));
        QCOMPARE(about.lblDescription->Caption(), frmAbout::Notice());
        QCOMPARE(about.Label2->Caption(), frmAbout::Contact());
        QVERIFY(!about.picIcon->Picture().isNull());
        // Zero stands for no tick yet. Pictures are numbered from 1, so this value never names
        // one.
        QCOMPARE(about.Counter(), 0);
    }

    // Each picture of the list is its animation frame with the grey ground
    // left out, so that the box's own grey shows through.
    void picturesAreTheFramesWithTheirMask()
    {
        Started s;
        for (int n = 1; n <= frmAbout::FrameCount; ++n) {
            const QImage frame = s.frame(n);
            const QImage drawn = Artwork::AnimationFrame(n);
            // Checked before the loops, which read pixels up to 31 in both directions.
            QCOMPARE(frame.size(), QSize(32, 32));
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    const bool ground = drawn.pixelColor(x, y) == QColor(0xc0, 0xc0, 0xc0);
                    // The comparison works both ways: a pixel of exactly this grey must be fully
                    // transparent, and a pixel of any other colour must not be.
                    QCOMPARE(qAlpha(frame.pixel(x, y)) == 0, ground);
                }
            }
        }
    }

    void rightClickShowsTheBoxAtPictureOne()
    {
        Started s;
        // Drops whatever the start has played, so that the list below can be compared as a whole
        // and one extra sound would fail the test.
        s.program.sound.played.clear();
        s.rightClickHelp();
        QVERIFY(s.about().isVisible());
        QVERIFY(s.about().Timer1->isActive());
        QCOMPARE(s.about().Timer1->interval(), 500);
        QCOMPARE(s.shown(), s.frame(1));
        QCOMPARE(s.program.sound.played, QStringList{Effect::WindowOpenClose});
        // The same button also belongs to the help window, so the right click must not open that
        // one as well.
        QVERIFY(!s.program.app().Help().isVisible());
    }

    // The first tick of the first opening shows picture 1 again (the counter
    // starts at 0); the ticks then count up to 12 and wrap to 1.
    void ticksCountAndWrap()
    {
        Started s;
        s.rightClickHelp();
        QList<int> counters;
        // The timer's handler is called directly and the loop does not wait, which keeps the 500
        // ms timer from adding ticks of its own. Fourteen calls are two more than a full round, so
        // the wrap from 12 to 1 and the step after it are both seen.
        for (int i = 0; i < 14; ++i) {
            s.about().Timer1_Timer();
            counters << s.about().Counter();
            QCOMPARE(s.shown(), s.frame(s.about().Counter()));
        }
        QCOMPARE(counters, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}));
    }

    // Hiding keeps the counter: the next opening shows picture 1, and its
    // first tick the picture after the one the last showing ended on.
    void counterSurvivesHiding()
    {
        Started s;
        s.rightClickHelp();
        // Five ticks leave the counter at 5. Reopening shows picture 1 without touching it, so the
        // next tick leads to 6 and not to 2.
        for (int i = 0; i < 5; ++i)
            s.about().Timer1_Timer();
        // The opening sound is removed first, so the single entry expected below belongs to the
        // closing.
        s.program.sound.played.clear();
        QTest::mouseClick(s.about().cmdOK, Qt::LeftButton);
        QVERIFY(s.about().isHidden());
        QVERIFY(!s.about().Timer1->isActive());
        QCOMPARE(s.program.sound.played, QStringList{Effect::WindowOpenClose});
        s.rightClickHelp();
        QCOMPARE(s.shown(), s.frame(1));
        s.about().Timer1_Timer();
        QCOMPARE(s.about().Counter(), 6);
        QCOMPARE(s.shown(), s.frame(6));
    }

    // A right click while the box is shown puts picture 1 back; the counter
    // goes on.
    void rightClickWhileShown()
    {
        Started s;
        s.rightClickHelp();
        s.about().Timer1_Timer();
        s.about().Timer1_Timer();
        s.rightClickHelp();
        QVERIFY(s.about().isVisible());
        QCOMPARE(s.shown(), s.frame(1));
        // Two ticks gave 2, and the second right click changed only the picture. Picture and
        // counter disagree until the next tick.
        QCOMPARE(s.about().Counter(), 2);
    }

    void enterAndEscPressOK_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        // Qt has separate codes for the two Enter keys, so handling one does not cover the other.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void enterAndEscPressOK()
    {
        QFETCH(int, key);
        Started s;
        s.rightClickHelp();
        QVERIFY(QTest::qWaitForWindowExposed(&s.about()));
        s.about().activateWindow();
        // The key goes to the box itself and not to its OK button, so the box has to turn it into
        // a press of that button.
        QTest::keyClick(&s.about(), Qt::Key(key));
        QVERIFY(s.about().isHidden());
        QVERIFY(!s.about().Timer1->isActive());
    }

    // Only a web page address is handed to the browser; what happens then
    // depends on whether a program took it.
    void linkOpensOnlyWebPages_data()
    {
        QTest::addColumn<QString>("caption");
        // What the recording opener reports back, namely whether a program took the address. The
        // next column is the address it must have received, empty when it must not be asked at
        // all.
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList notFound{QStringLiteral("File not found!")};
        QTest::newRow("home page") << frmAbout::HomePage() << true << frmAbout::HomePage() << none;
        QTest::newRow("plain http") << QStringLiteral("http://kivo.example.org/help?page=1") << true
                                    << QStringLiteral("http://kivo.example.org/help?page=1") << none;
        // The address is still handed over; the message appears because the opener answers false.
        QTest::newRow("no browser") << frmAbout::HomePage() << false << frmAbout::HomePage() << notFound;
        // The refused rows let the opener answer true, so an address that slipped through would be
        // seen in its list. They also expect no message: a refusal is silent.
        QTest::newRow("file address") << QStringLiteral("file:///etc/passwd") << true << QString() << none;
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << true << QString() << none;
        QTest::newRow("path") << QStringLiteral("/usr/bin/xterm") << true << QString() << none;
        // The scheme is right but there is nothing to visit, so a check of the scheme alone would
        // not be enough.
        QTest::newRow("no host") << QStringLiteral("https://") << true << QString() << none;
        QTest::newRow("empty") << QString() << true << QString() << none;
    }
    void linkOpensOnlyWebPages()
    {
        QFETCH(QString, caption);
        QFETCH(bool, handled);
        QFETCH(QString, opened);
        QFETCH(QStringList, messages);
        Started s;
        s.rightClickHelp();
        // The click takes its address from the label's current caption, which lets each row
        // replace it.
        s.about().LabHP->SetCaption(caption);
        s.program.urls.handled = handled;
        QTest::mouseClick(s.about().LabHP, Qt::LeftButton);
        // An empty text must become an empty list. QUrl of an empty string would give a list with
        // one entry, which means something was opened.
        const QList<QUrl> expected = opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)};
        QCOMPARE(s.program.urls.opened, expected);
        QCOMPARE(s.program.messages.texts(), messages);
        // Runs only for the "no browser" row, the one that expects a message.
        for (const MessageRequest &r : s.program.messages.shown) {
            QCOMPARE(r.buttons, Msg::OKOnly);
            QCOMPARE(r.icon, Msg::NoIcon);
            QCOMPARE(r.title, QStringLiteral("Kivo"));
        }
    }

    void rightButtonOnLinkOpensNothing()
    {
        Started s;
        s.rightClickHelp();
        QTest::mouseClick(s.about().LabHP, Qt::RightButton);
        QVERIFY(s.program.urls.opened.isEmpty());
    }

private:
    // Held as a member because the folder is deleted with the object, and it has to last until the
    // test that runs in it is over.
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_AboutBox)
#include "tst_AboutBox.moc"
