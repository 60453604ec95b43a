// SPDX-License-Identifier: MIT
#pragma once

#include <QUrl>

// Hands an address to the desktop's program for it (the web browser).
class IUrlOpener
{
public:
    virtual ~IUrlOpener() = default;
    // False when no program took the address.
    virtual bool Open(const QUrl &url) = 0;
};

// Opens addresses with QDesktopServices.
class DesktopUrlOpener : public IUrlOpener
{
public:
    bool Open(const QUrl &url) override;
};

// The address a link's text names when it is a web page (http or https with
// a host); any other text (a path, a file: or javascript: address) gives an
// empty address, so that a link can only ever open a web page.
QUrl WebPageUrl(const QString &text);
