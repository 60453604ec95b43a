// SPDX-License-Identifier: MIT
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

namespace {
const QString kSection = QStringLiteral("StartUp");

// QSettings reads whatever it can of a damaged file and drops the rest on
// its next write. A file that is not plain INI text (binary bytes, invalid
// UTF-8, lines that are neither a section nor a key) is therefore taken as
// damaged: it reads as empty and is kept aside before the first write.
bool looksDamaged(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\0'))
        return true;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return true;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            continue;
        if (line.indexOf(QLatin1Char('=')) <= 0)
            return true;
    }
    return false;
}
} // namespace

SettingsStore::SettingsStore()
{
    reopen();
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::reopen()
{
    m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kivo"),
                                             QStringLiteral("Kivo"));
    // A file that cannot be read or parsed counts as an empty store: the
    // program starts with its defaults instead of failing.
    m_damaged = m_settings->status() != QSettings::NoError || looksDamaged(m_settings->fileName());
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

QString SettingsStore::storedKey(const QString &key) const
{
    m_settings->beginGroup(kSection);
    const QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    for (const QString &k : keys) {
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return k;
    }
    return {};
}

int SettingsStore::KeyCount() const
{
    if (m_damaged)
        return 0;
    m_settings->beginGroup(kSection);
    const int count = int(m_settings->childKeys().size());
    m_settings->endGroup();
    return count;
}

QString SettingsStore::Get(const QString &key) const
{
    if (m_damaged)
        return {};
    const QString k = storedKey(key);
    if (k.isEmpty())
        return {};
    return m_settings->value(kSection + QLatin1Char('/') + k).toString();
}

void SettingsStore::Save(const QString &key, const QString &value)
{
    if (m_damaged) {
        // Keep the unreadable file beside the new one rather than lose it.
        const QString file = m_settings->fileName();
        m_settings.reset();
        QFile::remove(file + QStringLiteral(".damaged"));
        QFile::rename(file, file + QStringLiteral(".damaged"));
        reopen();
        m_damaged = false;
    }
    QString k = storedKey(key);
    if (k.isEmpty())
        k = key;
    m_settings->setValue(kSection + QLatin1Char('/') + k, value);
    // QSettings writes through a temporary file and renames it over the old
    // one, so a crash mid-write never leaves a half-written store.
    m_settings->sync();
}

bool SettingsStore::EraseAll()
{
    if (m_damaged) {
        const QString file = m_settings->fileName();
        m_settings.reset();
        const bool removed = QFile::remove(file);
        reopen();
        return removed;
    }
    if (m_settings->allKeys().isEmpty())
        return false;
    const QString file = m_settings->fileName();
    m_settings->clear();
    m_settings->sync();
    m_settings.reset();
    QFile::remove(file);
    reopen();
    return true;
}
