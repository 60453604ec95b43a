// SPDX-License-Identifier: MIT
#pragma once

#include "system/Clipboard.h"

// The clipboard of the desktop session, through QClipboard.
class QtClipboard : public IClipboard
{
public:
    void Clear() override;
    void SetImage(const QImage &image) override;
    QImage Image() const override;
};
