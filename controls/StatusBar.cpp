// SPDX-License-Identifier: MIT
#include "controls/StatusBar.h"

#include "core/KivoError.h"

#include <QLabel>

// Keeps the panels' labels in the order added; both text methods go through panel(), which alone
// turns a number into a list index.
StatusBar::StatusBar(QWidget *parent)
    : Control<QStatusBar>(parent)
{
    setSizeGripEnabled(false);
    AddPanel();
}

void StatusBar::AddPanel()
{
    auto *label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    addWidget(label);
    m_panels << label;
}

QLabel *StatusBar::panel(int number) const
{
    // With two panels, 2 gives m_panels[1], while 0 and 3 throw.
    if (number < 1 || number > PanelCount())
        throw KivoError(ErrCode::InvalidCall, QStringLiteral("panel %1").arg(number));
    return m_panels[number - 1];
}

QString StatusBar::PanelText(int number) const
{
    return panel(number)->text();
}

void StatusBar::SetPanelText(int number, const QString &text)
{
    panel(number)->setText(text);
}
