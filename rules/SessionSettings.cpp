/*
 * Moves the roster and results folders between the session and the settings file. Saving reads the
 * whole file, changes the values in memory and replaces the file in one step, so a failure on the
 * way leaves the old one standing. Loading is lenient instead: whatever cannot be read counts as
 * not set.
 */
#include "SessionSettings.h"

#include "rules/FolderPath.h"
#include "rules/IniFile.h"
#include "rules/Session.h"
#include "rules/StoredWords.h"
#include "rules/TextCleaning.h"

#include <QDir>

bool SaveDirectories(const QString &iniPath, const QString &rosterDir, const QString &resultsDir,
                     SettingsStorage &storage)
{
    const std::optional<QByteArray> current = storage.readWhole(iniPath);
    // A missing file reads as empty bytes and is created by the replace; no value means that a
    // file exists but could not be read, and writing then would lose its other lines.
    if (!current)
        return false;
    auto updated = WriteIniValue(*current, DirectorySection, RosterDirKey, rosterDir);
    // An empty results folder leaves the stored key as it is; it does not erase it.
    if (updated && !resultsDir.isEmpty())
        updated = WriteIniValue(*updated, DirectorySection, ResultsDirKey, resultsDir);
    if (!updated)
        return false;
    // Choosing the same folders again does not touch the disk.
    if (*updated == *current)
        return true;
    return storage.replace(iniPath, *updated);
}

bool SaveRosterDir(const QString &iniPath, const QString &rosterDir, SettingsStorage &storage)
{
    // The empty results folder keeps the one already stored.
    return SaveDirectories(iniPath, rosterDir, QString(), storage);
}

bool SaveRosterDir(const QString &iniPath, const QString &rosterDir)
{
    FileSettingsStorage files;
    return SaveRosterDir(iniPath, rosterDir, files);
}

namespace {

// The settings file's bytes; none when it is missing or cannot be read whole.
QByteArray SettingsBytes(const QString &iniPath)
{
    FileSettingsStorage files;
    // A read error ends up like a missing file, so the callers fall back to their defaults.
    return files.readWhole(iniPath).value_or(QByteArray());
}

QString RosterDirIn(QByteArrayView settings, const QString &defaultDir)
{
    // A blank value would make the roster folder "/" and the results folder "/結果".
    const auto stored = ReadIniValue(settings, DirectorySection, RosterDirKey);
    return WithTrailingSeparator(stored && !TrimControl(*stored).isEmpty() ? *stored : defaultDir);
}

QString ResultsDirIn(QByteArrayView settings)
{
    const auto stored = ReadIniValue(settings, DirectorySection, ResultsDirKey);
    // A blank value counts as none chosen; adding a separator to it would turn it into a folder.
    return stored && !TrimControl(*stored).isEmpty() ? WithTrailingSeparator(*stored) : QString();
}

} // namespace

QString LoadRosterDir(const QString &iniPath, const QString &defaultDir)
{
    return RosterDirIn(SettingsBytes(iniPath), defaultDir);
}

QString LoadResultsDir(const QString &iniPath)
{
    return ResultsDirIn(SettingsBytes(iniPath));
}

void LoadSettings(Session &session, const SettingsLocation &location)
{
    // One reading of the file for both folders.
    const QByteArray settings = SettingsBytes(location.iniPath);
    session.rosterDir = RosterDirIn(settings, location.defaultRosterDir);
    session.resultsDir = ResultsDirIn(settings);
}

std::optional<StorageError> SaveSettings(const Session &session, const SettingsLocation &location)
{
    FileSettingsStorage files;
    // The same storage object does the reading and the replacing, so its lastError() covers a
    // failure in either.
    if (SaveDirectories(location.iniPath, session.rosterDir, session.resultsDir, files))
        return std::nullopt;
    return StorageError{StorageError::Step::Replace, QDir::toNativeSeparators(location.iniPath),
                        files.lastError()};
}
