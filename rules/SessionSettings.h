#pragma once
// The session's settings in the settings file (miltoa.ini, section
// Directory): the roster folder and the results folder, loaded at start and
// saved when one is chosen.

#include "rules/SettingsLocation.h"
#include "rules/SettingsStorage.h"
#include "rules/StorageError.h"

#include <QString>

#include <optional>

// The roster folder stored in iniPath, or defaultDir; always with a final
// separator.
QString LoadRosterDir(const QString &iniPath, const QString &defaultDir);
// Writes rosterDir into iniPath, keeping every other line. Nothing is
// written unless the whole old file was read; false on any failure, and then
// the old file is untouched.
bool SaveRosterDir(const QString &iniPath, const QString &rosterDir, SettingsStorage &storage);
// The same, and the results folder (key 結果Dir) when one was chosen.
bool SaveDirectories(const QString &iniPath, const QString &rosterDir, const QString &resultsDir,
                     SettingsStorage &storage);
// The results folder stored in iniPath, with a final separator; empty when
// none was chosen.
QString LoadResultsDir(const QString &iniPath);
bool SaveRosterDir(const QString &iniPath, const QString &rosterDir);

class Session;
// Sets the session's roster and results folders from the settings file;
// without a roster folder (or a blank one), the location's default folder.
void LoadSettings(Session &session, const SettingsLocation &location);
// Writes the session's roster and results folders into the settings file,
// both or neither; what failed, if anything.
std::optional<StorageError> SaveSettings(const Session &session, const SettingsLocation &location);
