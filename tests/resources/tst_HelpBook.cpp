// SPDX-License-Identifier: MIT
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

namespace {

// The book as the program finds it in its data folder.
QDir book()
{
    return QDir(QStringLiteral(KIVO_BUILD_DATA_DIR "/help"));
}

// A file that cannot be opened reads as an empty string, the same as an empty file. A caller that
// must tell a page is there checks for emptiness itself.
QString read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList pages()
{
    // Bare file names in name order. The tests use them both as row names and as link targets.
    return book().entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// Every address a page points at: links, style sheets, pictures.
QStringList addressesIn(const QString &html)
{
    // Only values in double quotes are found, and the capture leaves the quotes out:
    // href="keys.html#move" gives keys.html#move. The expression is static so that it is compiled
    // once for all pages.
    static const QRegularExpression attribute(QStringLiteral("\\b(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    QStringList result;
    for (const QRegularExpressionMatch &m : attribute.globalMatch(html))
        result << m.captured(1);
    return result;
}

} // namespace

// The help book: every page there, every link leads to a page of the book
// (and to an anchor that page has), and every page can be reached from the
// contents.
class tst_HelpBook : public QObject
{
    Q_OBJECT

private slots:
    void contentsAndEveryWindowHaveAPage()
    {
        const QStringList have = pages();
        for (const char *page :
             {"index.html", "main.html", "picture.html", "mylist.html", "quick.html", "edit.html", "resize.html",
              "options.html", "select.html", "about.html", "mouse.html", "keys.html", "settings.html"})
            QVERIFY2(have.contains(QLatin1String(page)), page);
    }

    void everyLinkResolvesInsideTheBook_data()
    {
        QTest::addColumn<QString>("page");
        for (const QString &page : pages())
            QTest::newRow(qPrintable(page)) << page;
    }
    void everyLinkResolvesInsideTheBook()
    {
        QFETCH(QString, page);
        const QString html = read(book().filePath(page));
        QVERIFY(!html.isEmpty());
        for (const QString &address : addressesIn(html)) {
            const QUrl url(address);
            // An address with a scheme is not relative. One such as "//host/page" has no scheme
            // and passes as relative, so the host is checked as well.
            QVERIFY2(url.isRelative() && url.host().isEmpty(), qPrintable(address));
            // A bare "#top" has an empty path and means the page itself; "keys.html#move" gives
            // the target keys.html.
            const QString target = url.path().isEmpty() ? page : url.path();
            // The book is one flat folder, so "../x.html" and "sub/x.html" are both refused, even
            // if such a file exists.
            QVERIFY2(!target.contains(QLatin1Char('/')) && !target.contains(QLatin1Char('\\')), qPrintable(address));
            QVERIFY2(book().exists(target), qPrintable(address));
            if (url.hasFragment()) {
                // The anchor has to be written as an id in double quotes, since the page is
                // searched as plain text.
                const QString anchor = QStringLiteral("id=\"%1\"").arg(url.fragment());
                QVERIFY2(read(book().filePath(target)).contains(anchor), qPrintable(address));
            }
        }
    }

    void everyPageIsReachableFromTheContents()
    {
        // Walks the links breadth first. A page enters the set when it is queued, not when it is
        // read, so pages that link to each other are read once and the loop ends.
        QSet<QString> reached{QStringLiteral("index.html")};
        QStringList open{QStringLiteral("index.html")};
        while (!open.isEmpty()) {
            const QString page = open.takeFirst();
            for (const QString &address : addressesIn(read(book().filePath(page)))) {
                const QString target = QUrl(address).path();
                // Style sheets and pictures are not followed, and a link within the same page has
                // an empty path and drops out here too.
                if (target.endsWith(QLatin1String(".html")) && !reached.contains(target)) {
                    reached.insert(target);
                    open << target;
                }
            }
        }
        // Compares against the files in the folder, so a page that no other page links to is named
        // in the failure.
        for (const QString &page : pages())
            QVERIFY2(reached.contains(page), qPrintable(page));
    }

    // Each page opens in the help's browser with a Japanese title and text.
    void everyPageShowsInTheBrowser_data() { everyLinkResolvesInsideTheBook_data(); }
    void everyPageShowsInTheBrowser()
    {
        QFETCH(QString, page);
        QTextBrowser browser;
        browser.setSource(QUrl::fromLocalFile(book().filePath(page)));
        QVERIFY(!browser.documentTitle().isEmpty());
        // A page that loads but shows next to no text fails here; the markup itself does not count
        // towards the length.
        QVERIFY(browser.toPlainText().size() > 40);
        // Hiragana, katakana and half-width katakana. Kanji alone would not match.
        static const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{ff61}-\\x{ff9f}]"));
        QVERIFY(browser.toPlainText().contains(japanese));
    }

    void sourcesAreCopiedUnchanged()
    {
        const QDir sources(QStringLiteral(KIVO_HELP_SOURCE_DIR));
        const QStringList shipped = book().entryList(QDir::Files, QDir::Name);
        const QStringList written =
            sources.entryList({QStringLiteral("*.html"), QStringLiteral("*.css")}, QDir::Files, QDir::Name);
        // The shipped list has no name filter while the source list takes pages and style sheets
        // only. A stray file in the built book therefore fails, as does a missing or outdated
        // leftover one.
        QCOMPARE(shipped, written);
        for (const QString &file : shipped)
            QCOMPARE(read(book().filePath(file)), read(sources.filePath(file)));
    }
};

// QTextBrowser is a widget and needs the full application object, which the guiless main would not
// create.
QTEST_MAIN(tst_HelpBook)
#include "tst_HelpBook.moc"
