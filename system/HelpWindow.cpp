// SPDX-License-Identifier: MIT
#include "system/HelpWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

// Builds a help viewer around one QTextBrowser, which keeps the page history itself: the back and
// forward buttons only trigger its slots, and its signals enable those buttons and renew the
// window title. No page is loaded here. ShowContents first sends the browser to the contents page,
// or puts up a notice when that file is absent, and then brings the window to the front; the
// contents button takes the same path without the last step.
HelpWindow::HelpWindow(const QString &contentsPage, const QFont &font)
    : QWidget(nullptr, Qt::Window)
    , m_contentsPage(QUrl::fromLocalFile(contentsPage))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("KIVO ﾍﾙﾌﾟ"));
    setFont(font);
    resize(640, 560);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    m_back = addButton(QStringLiteral("戻る"), QStringLiteral("前に見たﾍﾟｰｼﾞへ"));
    m_forward = addButton(QStringLiteral("進む"), QStringLiteral("次のﾍﾟｰｼﾞへ"));
    m_contents = addButton(QStringLiteral("目次"), QStringLiteral("目次へ"));
    for (QToolButton *button : {m_back, m_forward, m_contents})
        bar->addWidget(button);
    bar->addStretch();

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setAccessibleName(QStringLiteral("ヘルプ"));
    // The book's pages link only to each other; an address outside the book
    // is never followed from the help.
    m_browser->setOpenExternalLinks(false);
    m_browser->document()->setDefaultFont(font);
    layout->addWidget(m_browser);

    // No page has been visited yet, so both start disabled; from here on the browser's
    // availability signals switch them.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_contents, &QToolButton::clicked, this, [this] { goToContents(); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    // The title is read once the source has changed, so it belongs to the new page. A page without
    // one gets the general caption back.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("KIVO ﾍﾙﾌﾟ") : title);
    });
}

// The window is the button's parent and deletes it; placing it in the bar is left to the
// constructor.
QToolButton *HelpWindow::addButton(const QString &caption, const QString &tip)
{
    auto *button = new QToolButton(this);
    button->setText(caption);
    button->setToolTip(tip);
    return button;
}

void HelpWindow::goToContents()
{
    // A book that is not installed is said so in the window itself, as a
    // help viewer does, rather than leaving an empty page.
    if (!QFileInfo::exists(m_contentsPage.toLocalFile())) {
        m_browser->setHtml(QStringLiteral("<p>ﾍﾙﾌﾟ ﾌｧｲﾙが見つかりません。</p><p>") +
                           m_contentsPage.toLocalFile().toHtmlEscaped() + QStringLiteral("</p>"));
        return;
    }
    // If the contents page is already the source, it stays as the reader left it, scroll position
    // included. The whole URL is compared, so a source with an anchor added counts as another
    // page.
    if (m_browser->source() != m_contentsPage)
        m_browser->setSource(m_contentsPage);
}

void HelpWindow::ShowContents()
{
    goToContents();
    show();
    // show does nothing for a window that is already visible, perhaps behind others, so it is also
    // raised and activated.
    raise();
    activateWindow();
}

QUrl HelpWindow::Source() const
{
    return m_browser->source();
}
