// SPDX-License-Identifier: MIT
#pragma once

#include "controls/Control.h"

#include <QList>
#include <QStatusBar>

class QLabel;

// A status bar of text panels, numbered from 1; each panel takes the width
// of its text. It starts with one panel.
class StatusBar : public Control<QStatusBar>
{
public:
    explicit StatusBar(QWidget *parent = nullptr);

    int PanelCount() const { return int(m_panels.size()); }
    void AddPanel();
    // The text of panel `number` (1 to PanelCount()).
    QString PanelText(int number) const;
    void SetPanelText(int number, const QString &text);

private:
    QLabel *panel(int number) const;

    QList<QLabel *> m_panels;
};
