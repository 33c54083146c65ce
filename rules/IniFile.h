#pragma once
// The settings file: an INI file beside the program that remembers the roster
// folder. Reading and writing work line by line on the raw bytes, so that
// every line the program does not own stays exactly as it was.

#include "rules/StorageError.h"

#include <QByteArray>
#include <QString>

#include <optional>

inline constexpr int IniValueMaxBytes = 2047;
inline constexpr qint64 IniFileMaxBytes = 64 * 1024 * 1024;

// The value of key in section, cut to maxBytes bytes of the file's encoding
// (never inside a character); no value when the section or key is missing.
std::optional<QString> ReadIniValue(QByteArrayView file, const QString &section, const QString &key,
                                    int maxBytes = IniValueMaxBytes);

// The file with key in section set to value, or no value when the value
// cannot be stored without loss (a line break in it, or characters that
// neither the file's encoding nor UTF-8 can hold together with its lines).
std::optional<QByteArray> WriteIniValue(QByteArrayView file, const QString &section, const QString &key,
                                        const QString &value);

// Where the settings and the local copy of the runs live, and which roster
// folder a first start offers. A copy in a folder its user may write (a copy
// in a home folder, the build folder) keeps them beside itself: the
// program's path with ".ini", the folder "<program>-data", and its own
// folder as the roster folder. An installed copy keeps them in the user's
// configuration folder ($XDG_CONFIG_HOME/miltoa/miltoa.ini) and data folder
// ($XDG_DATA_HOME/miltoa) and offers the user's documents folder.
struct SettingsLocation {
    QString iniPath;
    QString defaultRosterDir;
    QString dataDir;
};
SettingsLocation ChooseSettingsLocation(const QString &programPath, bool programFolderWritable,
                                        const QString &configHome, const QString &documentsDir,
                                        const QString &dataHome);
// The location for the running program.
SettingsLocation ProgramSettingsLocation();

// The roster folder stored in iniPath, or defaultDir; always with a final
// separator.
QString LoadRosterDir(const QString &iniPath, const QString &defaultDir);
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

class FileSettingsStorage final : public SettingsStorage
{
public:
    std::optional<QByteArray> readWhole(const QString &path) override;
    bool replace(const QString &path, const QByteArray &bytes) override;
    // The system's errno of the last call that failed.
    int lastError() const { return m_lastError; }

private:
    int m_lastError = 0;
};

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
