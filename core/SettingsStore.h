// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>
#include <memory>

class QSettings;

// Everything the program remembers: text values under application "Kivo",
// section "StartUp", in one per-user INI file. Keys are looked up without
// regard to case and keep the spelling they were first written with.
//
// Nothing the user had is lost without a copy: before the first write of a
// run the previous file is kept as "Kivo.ini.bak", and a file that could not
// be read back as it is written (binary bytes, unbalanced quotes, control
// characters, lines that are neither a section nor a key) is kept as
// "Kivo.ini.damaged".
class SettingsStore
{
public:
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The stored text, or the empty text when the key is absent.
    QString Get(const QString &key) const;
    // Creates or replaces the value and writes the file at once (at the end
    // of the batch while a batch is open).
    void Save(const QString &key, const QString &value);
    // Removes everything stored for the application; false when nothing was.
    bool EraseAll();

    // How many keys are stored.
    int KeyCount() const;

    // The file behind the store (for tests and messages).
    QString fileName() const;

    // Holds the writes made while it lives and writes them as one atomic
    // replacement of the file when it ends: the exit's many writes are one
    // step for the user.
    class Batch
    {
    public:
        explicit Batch(SettingsStore &store);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        SettingsStore &m_store;
    };

    // How the file read at start was found.
    enum class FileState {
        Missing,    // no file yet
        Clean,      // read as it is written
        Lossy,      // read in part: what was read would not be written back the same
        Unreadable, // not settings text at all: reads as empty
    };
    FileState State() const;

private:
    void reopen();
    // Reads the file on first use, so that a store made before the file is
    // written sees it.
    void load() const;
    void buildIndex() const;
    void keepCopiesBeforeFirstWrite();
    void writeFile();

    std::unique_ptr<QSettings> m_settings;
    mutable bool m_loaded = false;
    // Lower-cased key to the spelling stored, for the one section.
    mutable QHash<QString, QString> m_index;
    mutable FileState m_state = FileState::Missing;
    mutable QByteArray m_original;
    bool m_copiesKept = false;
    int m_batchDepth = 0;
    bool m_pending = false;
};
