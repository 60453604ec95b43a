// SPDX-License-Identifier: MIT
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

// The program's help: a window that shows the pages of the help book (HTML
// files in one folder) with back, forward and contents buttons. It is
// created once and afterwards only shown and hidden.
class HelpWindow : public QWidget
{
public:
    // contentsPage is the book's first page; the window shows it in font.
    HelpWindow(const QString &contentsPage, const QFont &font);

    // Shows the window at the contents page and brings it to the front.
    void ShowContents();

    QUrl Source() const;
    QTextBrowser *Browser() const { return m_browser; }
    QToolButton *BackButton() const { return m_back; }
    QToolButton *ForwardButton() const { return m_forward; }
    QToolButton *ContentsButton() const { return m_contents; }

private:
    QToolButton *addButton(const QString &caption, const QString &tip);
    void goToContents();

    QUrl m_contentsPage;
    QTextBrowser *m_browser = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_contents = nullptr;
};
