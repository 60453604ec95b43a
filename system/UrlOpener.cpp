// SPDX-License-Identifier: MIT
#include "system/UrlOpener.h"

#include <QDesktopServices>

// Filters link text into web addresses and passes addresses on to the desktop.
bool DesktopUrlOpener::Open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QUrl WebPageUrl(const QString &text)
{
    // Strict parsing rejects malformed text that tolerant mode would repair.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}
