// SPDX-License-Identifier: MIT
#include "controls/FileDragData.h"

#include <QDir>
#include <QUrl>

namespace {
const QString kUriList = QStringLiteral("text/uri-list");
const QString kPlainText = QStringLiteral("text/plain");
} // namespace

FileDragData::FileDragData(QStringList paths, std::function<void(const QString &)> onEachFile)
    : m_paths(std::move(paths))
    , m_onEachFile(std::move(onEachFile))
{
}

QStringList FileDragData::formats() const
{
    QStringList all = QMimeData::formats();
    // The base class lists only data stored in it. These two are made on request, so they are
    // added here for drop targets to find, without listing one twice.
    for (const QString &own : {kUriList, kPlainText}) {
        if (!all.contains(own))
            all << own;
    }
    return all;
}

QVariant FileDragData::retrieveData(const QString &mimeType, QMetaType type) const
{
    // A request for bytes gets the encoded text; other requests get the URL list or the string.
    const bool asBytes = type.id() == QMetaType::QByteArray;
    if (mimeType == kUriList) {
        // The file callback runs before the paths are handed out.
        deliver();
        QVariantList urls;
        QByteArray lines;
        for (const QString &path : m_paths) {
            const QUrl url = QUrl::fromLocalFile(path);
            urls << QVariant(url);
            lines += url.toEncoded() + "\r\n";
        }
        return asBytes ? QVariant(lines) : QVariant(urls);
    }
    if (mimeType == kPlainText) {
        deliver();
        QStringList native;
        for (const QString &path : m_paths)
            native << QDir::toNativeSeparators(path);
        const QString text = native.join(QLatin1Char('\n'));
        return asBytes ? QVariant(text.toUtf8()) : QVariant(text);
    }
    return QMimeData::retrieveData(mimeType, type);
}

void FileDragData::deliver() const
{
    if (m_delivered)
        return;
    // Set before the loop, so a second request, or one made from inside the callback, does not
    // report the files again.
    m_delivered = true;
    if (!m_onEachFile)
        return;
    for (const QString &path : m_paths)
        m_onEachFile(path);
}
