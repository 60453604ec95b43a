// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

// The system clipboard as the edit window uses it: pictures only.
class IClipboard
{
public:
    virtual ~IClipboard() = default;
    // Empties the clipboard.
    virtual void Clear() = 0;
    // Puts a picture on the clipboard.
    virtual void SetImage(const QImage &image) = 0;
    // The picture on the clipboard, in whatever image format it holds; a
    // null image when it holds none.
    virtual QImage Image() const = 0;
};
