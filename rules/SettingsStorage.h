#pragma once
// The settings file read whole and replaced whole, never left cut short.

#include "rules/FileRecordStorage.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Larger than any settings file the program writes: such a file is not read.
inline constexpr qint64 IniFileMaxBytes = 64 * 1024 * 1024;

// How the settings file is read and replaced; tests put faults in.
class SettingsStorage
{
public:
    virtual ~SettingsStorage() = default;
    // The whole file: empty when there is none; nothing when it exists but
    // cannot be read completely, or is too large to hold in memory.
    virtual std::optional<QByteArray> readWhole(const QString &path) = 0;
    // Writes a temporary file beside the file and renames it over it; false
    // leaves the old file as it was.
    virtual bool replace(const QString &path, const QByteArray &bytes) = 0;
};

// On the files' real storage, whose calls say what went wrong on every
// system (Qt's file calls leave errno as it was on Windows).
class FileSettingsStorage final : public SettingsStorage
{
public:
    std::optional<QByteArray> readWhole(const QString &path) override;
    bool replace(const QString &path, const QByteArray &bytes) override;
    // The system's errno of the last call that failed.
    int lastError() const { return m_lastError; }

private:
    FileRecordStorage m_files;
    int m_lastError = 0;
};
