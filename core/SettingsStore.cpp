// SPDX-License-Identifier: MIT
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStringDecoder>

namespace {
const QString kSection = QStringLiteral("StartUp");

QString sectionKey(const QString &key)
{
    return kSection + QLatin1Char('/') + key;
}

// A control character that QSettings would not write back as it stands.
bool hasControlCharacter(const QString &line)
{
    for (const QChar c : line) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r'))
            return true;
    }
    return false;
}

// A value that opens a quote it never closes: QSettings takes the rest of
// the file into it.
bool hasUnbalancedQuote(const QString &value)
{
    bool open = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\'))
            ++i;
        else if (value[i] == QLatin1Char('"'))
            open = !open;
    }
    return open;
}

struct TextCheck
{
    SettingsStore::FileState state = SettingsStore::FileState::Clean;
    int keyLines = 0;
};

// Looks at the file as lines. Bytes that are not UTF-8 text, or a line that
// is neither a comment, a section nor a key, make it unreadable; a line that
// QSettings would read differently from what it says makes it lossy.
TextCheck checkText(const QByteArray &bytes)
{
    TextCheck check;
    if (bytes.contains('\0'))
        return {SettingsStore::FileState::Unreadable, 0};
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {SettingsStore::FileState::Unreadable, 0};
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return {SettingsStore::FileState::Unreadable, 0};
        ++check.keyLines;
        if (hasControlCharacter(line) || hasUnbalancedQuote(line.mid(eq + 1)))
            check.state = SettingsStore::FileState::Lossy;
    }
    return check;
}

// Replaces a file with the given bytes in one step.
void writeCopy(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile copy(fileName);
    if (copy.open(QIODevice::WriteOnly)) {
        copy.write(bytes);
        copy.commit();
    }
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
    m_loaded = false;
}

void SettingsStore::load() const
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_original.clear();
    m_state = FileState::Missing;
    QFile file(m_settings->fileName());
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            m_state = FileState::Unreadable;
        } else {
            m_original = file.readAll();
            const TextCheck check = checkText(m_original);
            m_state = check.state;
            // A key QSettings merged away (a duplicate, or lines swallowed
            // by a quote) would be gone after the next write.
            if (m_state == FileState::Clean && int(m_settings->allKeys().size()) != check.keyLines)
                m_state = FileState::Lossy;
        }
        if (m_settings->status() != QSettings::NoError)
            m_state = FileState::Unreadable;
    }
    buildIndex();
}

SettingsStore::FileState SettingsStore::State() const
{
    load();
    return m_state;
}

void SettingsStore::buildIndex() const
{
    m_index.clear();
    // A file that is not settings text at all counts as an empty store: the
    // program starts with its defaults instead of failing.
    if (m_state == FileState::Unreadable)
        return;
    m_settings->beginGroup(kSection);
    const QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    for (const QString &key : keys) {
        const QString folded = key.toLower();
        if (!m_index.contains(folded))
            m_index.insert(folded, key);
    }
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

int SettingsStore::KeyCount() const
{
    load();
    return int(m_index.size());
}

QString SettingsStore::Get(const QString &key) const
{
    load();
    auto found = m_index.constFind(key.toLower());
    if (found == m_index.constEnd()) {
        // Written since the file was read by another store of this process
        // (they share what QSettings holds): found under its own spelling.
        if (m_state == FileState::Unreadable || !m_settings->contains(sectionKey(key)))
            return {};
        found = m_index.insert(key.toLower(), key);
    }
    return m_settings->value(sectionKey(*found)).toString();
}

void SettingsStore::keepCopiesBeforeFirstWrite()
{
    load();
    if (m_copiesKept)
        return;
    m_copiesKept = true;
    if (m_state == FileState::Missing)
        return;
    const QString file = m_settings->fileName();
    if (m_state != FileState::Clean)
        writeCopy(file + QStringLiteral(".damaged"), m_original);
    writeCopy(file + QStringLiteral(".bak"), m_original);
    if (m_state == FileState::Unreadable) {
        // What QSettings made of it must not be written back: the store
        // starts afresh beside the copy.
        m_settings.reset();
        QFile::remove(file);
        m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kivo"),
                                                 QStringLiteral("Kivo"));
        m_state = FileState::Missing;
    }
}

void SettingsStore::Save(const QString &key, const QString &value)
{
    keepCopiesBeforeFirstWrite();
    const QString folded = key.toLower();
    auto found = m_index.find(folded);
    if (found == m_index.end())
        found = m_index.insert(folded, key);
    m_settings->setValue(sectionKey(*found), value);
    if (m_batchDepth > 0)
        m_pending = true;
    else
        writeFile();
}

void SettingsStore::writeFile()
{
    // QSettings writes through a temporary file and renames it over the old
    // one, so a crash mid-write never leaves a half-written store.
    m_settings->sync();
    m_pending = false;
}

bool SettingsStore::EraseAll()
{
    load();
    const QString file = m_settings->fileName();
    const bool stored = QFile::exists(file) && (m_state == FileState::Unreadable || !m_settings->allKeys().isEmpty());
    if (!stored)
        return false;
    m_settings.reset();
    const bool removed = QFile::remove(file);
    // The copy of the erased settings goes with them.
    QFile::remove(file + QStringLiteral(".bak"));
    reopen();
    return removed;
}

SettingsStore::Batch::Batch(SettingsStore &store)
    : m_store(store)
{
    ++m_store.m_batchDepth;
}

SettingsStore::Batch::~Batch()
{
    if (--m_store.m_batchDepth == 0 && m_store.m_pending)
        m_store.writeFile();
}
