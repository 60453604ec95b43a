// SPDX-License-Identifier: MIT
#include "controls/Label.h"
#include "controls/TextBox.h"
#include "files/DirListBox.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

namespace {

// The families of the fonts that draw the text, character by character.
QStringList drawingFamilies(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families << run.rawFont().familyName();
    return families;
}

bool isJapaneseFamily(const QString &family)
{
    return family.contains(QLatin1String("IPAPGothic"), Qt::CaseInsensitive) ||
           family.contains(QLatin1String("Noto Sans CJK JP"), Qt::CaseInsensitive);
}

// The width a label leaves its text, as QLabel lays it out: the contents
// rect less the margins and the indent on the side the text is aligned to
// (half an "x" when the label has a frame and no indent of its own).
int textRoom(const QLabel &label)
{
    int indent = label.indent();
    if (indent < 0)
        indent = label.frameWidth() > 0 ? QFontMetrics(label.font()).horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    return label.contentsRect().width() - 2 * label.margin() - indent;
}

// A folder of generated pictures.
struct PictureFolder
{
    explicit PictureFolder(int count)
    {
        for (int i = 0; i < count; ++i)
            WritePicture(dir.filePath(QStringLiteral("p%1.bmp").arg(i, 3, 10, QLatin1Char('0'))), 4, 4);
    }
    QTemporaryDir dir;
};

} // namespace

// Whether what the main window shows can be read: the font of its texts,
// the counters in their boxes and the names in the name boxes.
class tst_Readability : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    // Digits, signs and katakana alike come from the Japanese font, in
    // every control of every window, also where no font stand-ins were
    // installed.
    void everyControlDrawsInTheJapaneseFont()
    {
        TestHome home;
        ProgramFixture program(home);
        QVERIFY(program.Start());
        const QString sample = QStringLiteral("ﾌｧｲﾙ数= 150 09～ 9996 ABC");
        int checked = 0;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            QList<QWidget *> widgets = window->findChildren<QWidget *>();
            widgets.prepend(window);
            for (const QWidget *widget : std::as_const(widgets)) {
                const QStringList families = drawingFamilies(sample, widget->font());
                for (const QString &family : families)
                    QVERIFY2(isJapaneseFamily(family),
                             qPrintable(widget->objectName() + QStringLiteral(": ") + families.join(u',')));
                ++checked;
            }
        }
        QVERIFY(checked > 100);
    }

    void countersFitTheirBoxes_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("count of 150") << "lblFileMax"
                                      << "ﾌｧｲﾙ数= 150";
        QTest::newRow("count of 9999") << "lblFileMax"
                                       << "ﾌｧｲﾙ数= 9999";
        QTest::newRow("range to 120") << "lblFileLength"
                                      << " 109～ 120";
        QTest::newRow("range to 9996") << "lblFileLength"
                                       << " 9985～ 9996";
        QTest::newRow("counter of 9999") << "LabFIleNo"
                                         << " 9999/ 9999";
        QTest::newRow("no file") << "LabFIleNo"
                                 << "<No File>";
    }
    void countersFitTheirBoxes()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        TestHome home;
        ProgramFixture program(home);
        QVERIFY(program.Start());
        auto *box = program.F1().findChild<Label *>(label);
        QVERIFY(box);
        box->SetCaption(text);
        const int width = QFontMetrics(box->font()).horizontalAdvance(text);
        QVERIFY2(width <= textRoom(*box), qPrintable(QStringLiteral("%1 > %2").arg(width).arg(textRoom(*box))));
        QCOMPARE(box->Caption(), text);
    }

    // The page number sizes its box to its text; the box stays clear of
    // the next-page button.
    void pageNumberStaysClearOfNextPageButton()
    {
        TestHome home;
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        F1.LabPage->SetCaption(QStringLiteral(" 834"));
        QVERIFY(QFontMetrics(F1.LabPage->font()).horizontalAdvance(F1.LabPage->Caption()) <= textRoom(*F1.LabPage));
        QVERIFY2(F1.LabPage->geometry().right() < F1.ComRightB->geometry().left(),
                 qPrintable(QStringLiteral("%1 reaches %2")
                                .arg(F1.LabPage->geometry().right())
                                .arg(F1.ComRightB->geometry().left())));
    }

    // A folder of 150 files, as the page loader fills the counters.
    void countersOfALargeFolder()
    {
        PictureFolder folder(150);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        for (int i = 0; i < 9; ++i)
            QTest::mouseClick(F1.ComRightB, Qt::LeftButton);
        QCOMPARE(F1.lblFileMax->Caption(), QStringLiteral("ﾌｧｲﾙ数= 150"));
        QCOMPARE(F1.lblFileLength->Caption(), QStringLiteral(" 109～ 120"));
        QCOMPARE(F1.LabPage->Caption(), QStringLiteral(" 10"));
        for (const Label *box : {F1.lblFileMax, F1.lblFileLength, F1.LabPage})
            QVERIFY2(QFontMetrics(box->font()).horizontalAdvance(box->Caption()) <= textRoom(*box),
                     qPrintable(box->objectName()));
    }

    // A name longer than its box shows its start, as the page loader
    // filled it.
    void longNameShowsItsStart()
    {
        QTemporaryDir folder;
        const QString name = QStringLiteral("a12_a_rather_long_name_corrupt.bmp");
        WritePicture(folder.filePath(name), 4, 4);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        TextBox &box = *program.F1().ImageName[0];
        QCOMPARE(box.Text(), name);
        QVERIFY(QFontMetrics(box.font()).horizontalAdvance(name) > box.width());
        QCOMPARE(box.cursorPosition(), 0);
        // The start of the text stands at the box's left edge.
        QVERIFY(box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() < box.width() / 4);
    }

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_Readability)
#include "tst_Readability.moc"
