#pragma once
// The user's own folders an installed copy keeps its settings and data in,
// and whether a copy may write its own folder: UserFolders.cpp (the XDG
// folders), UserFoldersWindows.cpp (CMake builds the one).

#include <QString>

struct UserFolders {
    QString config; // the settings' folder, as $XDG_CONFIG_HOME or %APPDATA%
    QString data;   // the data's, as $XDG_DATA_HOME or %LOCALAPPDATA%
};
UserFolders TheUserFolders();
// Whether this user may make files in the folder.
bool FolderWritable(const QString &folder);
