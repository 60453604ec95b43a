// SPDX-License-Identifier: MIT
#pragma once

#include "controls/GraphicButton.h"

// A check box drawn as a picture button that stays down while checked.
// Its click handler runs when its value changes: from a user click, or at
// once when the program sets a different value. The mouse-up handler runs
// after a user click has toggled the value.
class GraphicCheckBox : public GraphicButton
{
public:
    explicit GraphicCheckBox(QWidget *parent = nullptr);

    int Value() const { return isChecked() ? 1 : 0; }
    void SetValue(int value);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool showsDown() const override { return isChecked() || isDown(); }
};
