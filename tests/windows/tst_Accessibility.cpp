// SPDX-License-Identifier: MIT
#include "controls/EventSource.h"
#include "controls/ExImage.h"
#include "controls/GraphicCheckBox.h"
#include "controls/TextBox.h"
#include "core/NumberText.h"
#include "files/DirListBox.h"
#include "files/DriveListBox.h"
#include "files/FileListBox.h"
#include "system/HelpWindow.h"
#include "tests/support/ProgramFixture.h"
#include "windows/App.h"
#include "windows/frmAbout.h"
#include "windows/frmEdit.h"
#include "windows/frmFullWindow.h"
#include "windows/frmMain.h"
#include "windows/frmMyList.h"
#include "windows/frmOption.h"
#include "windows/frmQuick.h"
#include "windows/frmSelectFile.h"
#include "windows/frmSize.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A folder of generated pictures p00.bmp, p01.bmp, …
struct PictureFolder
{
    explicit PictureFolder(int count)
    {
        for (int i = 0; i < count; ++i)
            WritePicture(dir.filePath(name(i)), 16, 12, Qt::blue);
    }
    static QString name(int i) { return QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0')); }
    QTemporaryDir dir;
};

// What assistive tools read through Qt's accessibility interface.
QString accessibleText(QWidget *widget, QAccessible::Text kind)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(kind) : QString();
}

QString accessibleName(QWidget *widget)
{
    return accessibleText(widget, QAccessible::Name);
}

// A control the user can reach: focusable, a button, or one of the
// program's controls that takes user events. Qt's own parts of composite
// widgets (scroll bars, viewports) are named by Qt.
bool isUserControl(QWidget *widget)
{
    if (widget->objectName().startsWith(QLatin1String("qt_")))
        return false;
    return widget->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton *>(widget) != nullptr ||
           dynamic_cast<EventSource *>(widget) != nullptr;
}

QString describe(QWidget *window, QWidget *widget)
{
    const QVariant index = widget->property("Index");
    return window->objectName() + QLatin1Char('.') + widget->objectName() +
           (index.isValid() ? QStringLiteral("(%1)").arg(index.toInt()) : QString()) + QLatin1Char(' ') +
           QString::fromLatin1(widget->metaObject()->className());
}

// The main window's control called `name` (with `index` for the slots).
QWidget *mainControl(frmMain &F1, const QString &name, int index)
{
    for (QWidget *w : F1.findChildren<QWidget *>(name)) {
        if (index < 0 || w->property("Index").toInt() == index)
            return w;
    }
    return nullptr;
}

} // namespace

// Every control has a name for assistive tools: its caption, else its
// tooltip, else what it is; the keys turn pages and move between thumbnails.
class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_cwd = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_cwd->path()));
    }

    void everyControlHasAName_data()
    {
        QTest::addColumn<int>("pageSlots");
        QTest::newRow("12 slots") << 12;
        QTest::newRow("24 slots") << 24;
    }

    // Every window, with every control shown that the user can reach.
    void everyControlHasAName()
    {
        QFETCH(int, pageSlots);
        PictureFolder folder(30);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        home.store(QStringLiteral("ImageBoxN"), NumberText::Str(pageSlots));
        ProgramFixture program(home);
        QVERIFY(program.Start());
        App &app = program.app();
        const QList<QWidget *> windows{&app.Main(),  &app.MyList(),     &app.Quick(),      &app.Option(),
                                       &app.About(), &app.FullWindow(), &app.SelectFile(), &app.Help(),
                                       &app.Edit(),  &app.SizeDialog()};
        QStringList unnamed;
        int checked = 0;
        for (QWidget *window : windows) {
            for (QWidget *widget : window->findChildren<QWidget *>()) {
                if (!widget->isVisibleTo(window) || !isUserControl(widget))
                    continue;
                ++checked;
                if (accessibleName(widget).trimmed().isEmpty())
                    unnamed << describe(window, widget);
            }
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        // The main window alone has its slots, lists and command band.
        QVERIFY(checked > 2 * pageSlots + 20);
    }

    void names_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("a picture button: its tooltip") << "ComRightB" << -1 << "次のﾍﾟｰｼﾞ"
                                                       << "次のﾍﾟｰｼﾞ";
        QTest::newRow("another") << "ComLeftB" << -1 << "前のﾍﾟｰｼﾞ"
                                 << "前のﾍﾟｰｼﾞ";
        QTest::newRow("a picture check box") << "CheSize" << -1 << "１２←→２４"
                                             << "１２←→２４";
        QTest::newRow("the editor button, no file yet") << "ComShell" << -1 << "エディタ起動"
                                                        << "";
        QTest::newRow("a label: its caption, the tooltip described") << "lblFileMax" << -1 << "ﾌｧｲﾙ数= 30"
                                                                     << "総ﾌｧｲﾙ数";
        QTest::newRow("the drive list") << "Drive1" << -1 << "ドライブ"
                                        << "";
        QTest::newRow("the folder list") << "Dir1" << -1 << "フォルダ"
                                         << "";
        QTest::newRow("the file list") << "File1" << -1 << "ファイル"
                                       << "";
        QTest::newRow("the first thumbnail") << "ExImage1" << 0 << "サムネイル 1: p00.bmp"
                                             << "";
        QTest::newRow("the third thumbnail") << "ExImage1" << 2 << "サムネイル 3: p02.bmp"
                                             << "";
        QTest::newRow("the third name box") << "ImageName" << 2 << "ファイル名 3"
                                            << "";
        QTest::newRow("the last name box") << "ImageName" << 11 << "ファイル名 12"
                                           << "";
    }

    void names()
    {
        QFETCH(QString, control);
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, description);
        PictureFolder folder(30);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        QWidget *widget = mainControl(program.F1(), control, index);
        QVERIFY(widget != nullptr);
#ifdef Q_OS_UNIX
        // On Linux Qt names a drop-down list by its current entry (the drive
        // shown); the name set is what other platforms read.
        if (const auto *list = qobject_cast<QComboBox *>(widget)) {
            QCOMPARE(widget->accessibleName(), name);
            name = list->currentText();
        }
#endif
        QCOMPARE(accessibleName(widget), name);
        if (!description.isEmpty())
            QCOMPARE(accessibleText(widget, QAccessible::Description), description);
    }

    // The thumbnails are named after the file they show, through every
    // change of the page; an empty slot is named by its place alone.
    void thumbnailNameFollowsThePage()
    {
        PictureFolder folder(15);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        QCOMPARE(accessibleName(F1.ExImage1[1]), QStringLiteral("サムネイル 2: p01.bmp"));
        QTest::mouseClick(F1.ComRightB, Qt::LeftButton);
        QCOMPARE(accessibleName(F1.ExImage1[1]), QStringLiteral("サムネイル 2: p13.bmp"));
        QCOMPARE(accessibleName(F1.ExImage1[5]), QStringLiteral("サムネイル 6"));
        QCOMPARE(accessibleName(F1.ImageName[5]), QStringLiteral("ファイル名 6"));
        QTest::mouseClick(F1.ComLeftB, Qt::LeftButton);
        QCOMPARE(accessibleName(F1.ExImage1[5]), QStringLiteral("サムネイル 6: p05.bmp"));
    }

    // A renamed file renames its thumbnail.
    void thumbnailNameFollowsARename()
    {
        PictureFolder folder(3);
        TestHome home;
        home.store(QStringLiteral("Dir"), folder.dir.path());
        ProgramFixture program(home);
        QVERIFY(program.Start());
        frmMain &F1 = program.F1();
        program.Run("ImageName", [&F1] { F1.ImageName[2]->SetText(QStringLiteral("renamed.bmp")); });
        QCOMPARE(accessibleName(F1.ExImage1[2]), QStringLiteral("サムネイル 3: renamed.bmp"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_cwd;
};

QTEST_MAIN(tst_Accessibility)
#include "tst_Accessibility.moc"
