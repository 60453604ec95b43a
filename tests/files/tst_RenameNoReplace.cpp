// SPDX-License-Identifier: MIT
#include "core/KivoError.h"
#include "files/RenameNoReplace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Contents that differ from file to file and hold bytes a text copy would
// change.
QByteArray contentsFor(const QString &name)
{
    // The length is given because the text starts with a NUL, which would otherwise end it at
    // once. The name after the four bytes shows later which file the contents came from, whatever
    // the file is called by then.
    return QByteArray("\x00\xff\r\n", 4) + name.toUtf8();
}

// Makes the entries of a folder from a description: "a.jpg" a file with its
// own contents, "sub/" a folder, "b.jpg=@a.jpg" a hard link to a.jpg.
bool makeEntries(const QString &root, const QStringList &entries)
{
    // Entries are made in the order given, so a folder must come before the files in it and a file
    // before a hard link to it.
    for (const QString &entry : entries) {
        if (entry.endsWith(u'/')) {
            if (!QDir(root).mkpath(entry))
                return false;
        } else if (entry.contains(QStringLiteral("=@"))) {
            // The new name stands on the left and the existing file on the right, while link()
            // takes the existing one first. "b.jpg=@a.jpg" therefore links parts[1], a.jpg, as
            // parts[0], b.jpg.
            const QStringList parts = entry.split(QStringLiteral("=@"));
            if (::link(QFile::encodeName(root + u'/' + parts[1]).constData(),
                       QFile::encodeName(root + u'/' + parts[0]).constData()) != 0)
                return false;
        } else {
            QFile file(root + u'/' + entry);
            // A short write counts as a failure too, so a test never starts from a half-made file.
            if (!file.open(QIODevice::WriteOnly) || file.write(contentsFor(entry)) != contentsFor(entry).size())
                return false;
        }
    }
    return true;
}

// Everything under the folder, hidden entries included: each file with
// the name its contents were made for, each folder as "/".
QMap<QString, QString> snapshot(const QString &root)
{
    // The map is ordered by name, so the order in which the folder is read has no effect on
    // comparisons.
    QMap<QString, QString> result;
    // Hidden and system entries are asked for so that a temporary name left behind by a rename
    // shows up even if it starts with a dot.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(root).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            result.insert(name, QStringLiteral("/"));
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // A marker is stored in place of stopping, so the comparison fails and shows which
            // file is affected.
            result.insert(name, QStringLiteral("<unreadable>"));
            continue;
        }
        const QByteArray data = file.readAll();
        // The four leading bytes must have survived unchanged and are then cut off. A file made as
        // a.jpg and renamed to b.jpg gives the entry b.jpg with the value "a.jpg".
        result.insert(name, data.startsWith(QByteArray("\x00\xff\r\n", 4)) ? QString::fromUtf8(data.mid(4))
                                                                           : QStringLiteral("<changed>"));
    }
    return result;
}

// The snapshot a description gives: "b.jpg=a.jpg" is b.jpg holding a.jpg's
// contents, "sub/" a folder.
QMap<QString, QString> expected(const QStringList &entries)
{
    QMap<QString, QString> result;
    for (const QString &entry : entries) {
        if (entry.endsWith(u'/')) {
            // The slash is dropped because snapshot() records relative paths without one: "sub/"
            // becomes the key "sub" with the value "/".
            result.insert(entry.chopped(1), QStringLiteral("/"));
        } else {
            const QStringList parts = entry.split(u'=');
            // Without an equals sign there is only one part, and the name serves as its own
            // contents: "a.jpg" gives a.jpg holding a.jpg. Hard links are written as "b.jpg=a.jpg"
            // here, without the @ that makeEntries() needs.
            result.insert(parts[0], parts.value(1, parts[0]));
        }
    }
    return result;
}

} // namespace

// Needed so that the enum can be stored in a data column and fetched again.
Q_DECLARE_METATYPE(RenameMethod)

// Renaming without ever replacing another file, by each of the ways the
// program has, on real files.
class tst_RenameNoReplace : public QObject
{
    Q_OBJECT

private slots:
    void rename_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<RenameMethod>("method");

        // A code of 0 stands for a rename that throws nothing. The two lists use different
        // notations: the first is read by makeEntries(), the second by expected().
        struct Case
        {
            const char *name;
            QStringList before;
            QString from;
            QString to;
            int code;
            QStringList after;
        };
        // Some rows fix which error wins when several could apply. A missing source is reported
        // even if the target name is taken, and a parent folder that doesn't exist gives a
        // different code from a parent that is a file. In every row with an error, the folder must
        // end up as it began.
        const Case cases[] = {
            {"a new name", {"a.jpg"}, "a.jpg", "b.jpg", 0, {"b.jpg=a.jpg"}},
            {"the name of another file", {"a.jpg", "b.jpg"}, "a.jpg", "b.jpg", ErrCode::FileExists, {"a.jpg", "b.jpg"}},
            {"the name of a folder", {"a.jpg", "b.jpg/"}, "a.jpg", "b.jpg", ErrCode::FileExists, {"a.jpg", "b.jpg/"}},
            {"a missing file", {"b.jpg"}, "a.jpg", "c.jpg", ErrCode::FileNotFound, {"b.jpg"}},
            {"a missing file to a taken name", {"b.jpg"}, "a.jpg", "b.jpg", ErrCode::FileNotFound, {"b.jpg"}},
            {"into a folder", {"a.jpg", "sub/"}, "a.jpg", "sub/a.jpg", 0, {"sub/", "sub/a.jpg=a.jpg"}},
            {"onto a file in a folder",
             {"a.jpg", "sub/", "sub/a.jpg"},
             "a.jpg",
             "sub/a.jpg",
             ErrCode::FileExists,
             {"a.jpg", "sub/", "sub/a.jpg"}},
            {"into a missing folder", {"a.jpg"}, "a.jpg", "none/a.jpg", ErrCode::PathNotFound, {"a.jpg"}},
            {"below a file", {"a.jpg", "b.jpg"}, "a.jpg", "b.jpg/c.jpg", ErrCode::PathFileAccess, {"a.jpg", "b.jpg"}},
            {"its own name", {"a.jpg"}, "a.jpg", "a.jpg", 0, {"a.jpg"}},
            // This file system keeps case: the two spellings are two names.
            {"a change of case", {"a.jpg"}, "a.jpg", "A.jpg", 0, {"A.jpg=a.jpg"}},
            {"a change of case onto another file",
             {"a.jpg", "A.jpg"},
             "a.jpg",
             "A.jpg",
             ErrCode::FileExists,
             {"a.jpg", "A.jpg"}},
            // The new name leads to the file itself, as a change of case does on
            // a file system that ignores case: the file is renamed through a
            // temporary name, and none is left behind.
            {"another spelling of its own name", {"a.jpg", "sub/"}, "a.jpg", "sub/../a.jpg", 0, {"a.jpg", "sub/"}},
            // A second name of the same file is a name of its own: taken.
            {"a hard link's name",
             {"a.jpg", "b.jpg=@a.jpg"},
             "a.jpg",
             "b.jpg",
             ErrCode::FileExists,
             {"a.jpg", "b.jpg=a.jpg"}},
            {"a Japanese name", {"a.jpg"}, "a.jpg", "写真ｶﾞｿﾞｳ.jpg", 0, {"写真ｶﾞｿﾞｳ.jpg=a.jpg"}},
        };
        const std::pair<const char *, RenameMethod> methods[] = {
            {"exclusive", RenameMethod::Exclusive},
            {"hard link", RenameMethod::HardLink},
            {"check first", RenameMethod::CheckFirst},
        };
        // Every case runs with every method, 15 cases by 3 methods or 45 rows, so callers can
        // expect the same results and codes whichever way is used.
        for (const auto &[methodName, method] : methods) {
            for (const Case &c : cases) {
                QTest::addRow("%s: %s", methodName, c.name)
                    << c.before << c.from << c.to << c.code << c.after << method;
            }
        }
    }
    void rename()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, code);
        QFETCH(QStringList, after);
        QFETCH(RenameMethod, method);
        QTemporaryDir dir;
        QVERIFY(makeEntries(dir.path(), before));

        // Stays 0 if nothing is thrown, which matches the code of the rows that succeed, so one
        // comparison covers both outcomes.
        int thrown = 0;
        try {
            RenameNoReplace(dir.filePath(from), dir.filePath(to), method);
        } catch (const KivoError &e) {
            thrown = e.code();
        }
        QCOMPARE(thrown, code);
        // Checked after failures as well: a refused rename must leave both names and their
        // contents alone, and no stray file may remain.
        QCOMPARE(snapshot(dir.path()), expected(after));
    }

    void hardLinkKeepsBothNames()
    {
        QTemporaryDir dir;
        QVERIFY(makeEntries(dir.path(), {"a.jpg", "b.jpg=@a.jpg"}));
        // The plain POSIX rename() reports success and does nothing when both names are links to
        // the same file. Here that case has to be an error, because the new name is taken.
        QVERIFY_THROWS_EXCEPTION(KivoError, RenameNoReplace(dir.filePath("a.jpg"), dir.filePath("b.jpg")));
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(dir.filePath("a.jpg")).constData(), &st), 0);
        // A count of two shows that both names still lead to the one file, which comparing
        // contents alone couldn't tell from two separate copies.
        QCOMPARE(st.st_nlink, nlink_t(2));
    }

    void defaultIsTheExclusiveRename()
    {
        QTemporaryDir dir;
        QVERIFY(makeEntries(dir.path(), {"a.jpg", "b.jpg"}));
        try {
            // Called without a method, so the default is what gets tested. The failure line after
            // it is reached only if the call returns without throwing.
            RenameNoReplace(dir.filePath("a.jpg"), dir.filePath("b.jpg"));
            QFAIL("a taken name was replaced");
        } catch (const KivoError &e) {
            QCOMPARE(e.code(), ErrCode::FileExists);
        }
        // This relies on the refused attempt having left a.jpg in place. It stands outside the try
        // block, so an error here fails the test.
        RenameNoReplace(dir.filePath("a.jpg"), dir.filePath("c.jpg"));
        // b.jpg must still hold its own contents, which shows that the first attempt didn't
        // overwrite it.
        QCOMPARE(snapshot(dir.path()), expected({"b.jpg", "c.jpg=a.jpg"}));
    }

    void namesThatNameNoFile_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("code");
        QTest::newRow("empty new name") << "a.jpg" << QString() << ErrCode::PathFileAccess;
        // An empty slot's path: no file to rename.
        QTest::newRow("empty old name") << QString() << "b.jpg" << ErrCode::FileNotFound;
        // Passed on as a C string, this name would end at the NUL and become b.jpg, which exists.
        // The expected code is therefore the one for an unusable path and not FileExists.
        QTest::newRow("NUL in the new name")
            << "a.jpg" << QStringLiteral("b.jpg") + QChar(u'\0') + "x" << ErrCode::PathFileAccess;
    }
    void namesThatNameNoFile()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, code);
        QTemporaryDir dir;
        QVERIFY(makeEntries(dir.path(), {"a.jpg", "b.jpg"}));
        // Empty names stay empty, because joining one to the folder would give the path of the
        // folder itself and test something else.
        const QString oldPath = from.isEmpty() ? QString() : dir.filePath(from);
        const QString newPath = to.isEmpty() ? QString() : dir.filePath(to);
        try {
            RenameNoReplace(oldPath, newPath);
            QFAIL("a rename without a file to rename went ahead");
        } catch (const KivoError &e) {
            QCOMPARE(e.code(), code);
        }
        // Neither file may have been touched, whichever of the two names was unusable.
        QCOMPARE(snapshot(dir.path()), expected({"a.jpg", "b.jpg"}));
    }
};

// Only files are involved, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_RenameNoReplace)
#include "tst_RenameNoReplace.moc"
