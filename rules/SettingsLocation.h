#pragma once
// Where the program keeps its settings and its data, by where it was put.

#include <QString>

// Where the settings and the local copy of the runs live, and which roster
// folder a first start offers. A copy in a folder its user may write (a copy
// in a home folder, the build folder) keeps them beside itself: the
// program's path with ".ini", the folder "<program>-data", and its own
// folder as the roster folder. An installed copy keeps them in the user's
// configuration folder ($XDG_CONFIG_HOME/miltoa/miltoa.ini; on Windows
// %APPDATA%\miltoa\miltoa.ini) and data folder ($XDG_DATA_HOME/miltoa;
// %LOCALAPPDATA%\miltoa) and offers the user's documents folder.
//
// A copy beside itself may lie on a share that several computers run at
// once: its data folder is then "<program>-data/<computer>", one for each
// computer, and "<program>-data" itself is where earlier versions kept the
// one journal of them all (formerDataDir), which the first computer takes.
struct SettingsLocation {
    QString iniPath;
    QString defaultRosterDir;
    QString dataDir;
    QString formerDataDir; // empty where there is none
};
SettingsLocation ChooseSettingsLocation(const QString &programPath, bool programFolderWritable,
                                        const QString &configHome, const QString &documentsDir,
                                        const QString &dataHome, const QString &hostName);
// The computer's own folder beside the program, named from its host name:
// one name in the folder whatever the name holds (no separators, no "." or
// "..", no character or name that Windows or a share refuses).
QString ComputerFolderName(const QString &hostName);
// The location for the running program.
SettingsLocation ProgramSettingsLocation();
