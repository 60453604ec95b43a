// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <memory>

class QSettings;

// Everything the program remembers: text values under application "Kivo",
// section "StartUp", in one per-user INI file. Keys are looked up without
// regard to case and keep the spelling they were first written with.
class SettingsStore
{
public:
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The stored text, or the empty text when the key is absent.
    QString Get(const QString &key) const;
    // Creates or replaces the value and writes the file at once.
    void Save(const QString &key, const QString &value);
    // Removes everything stored for the application; false when nothing was.
    bool EraseAll();

    // How many keys are stored.
    int KeyCount() const;

    // The file behind the store (for tests and messages).
    QString fileName() const;

private:
    QString storedKey(const QString &key) const;
    void reopen();

    std::unique_ptr<QSettings> m_settings;
    bool m_damaged = false;
};
