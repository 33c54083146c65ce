/*
 * Answers folder and roster questions from the disk at each call, keeping nothing between calls.
 */
#include "DiskFolderAccess.h"

#include <QFileInfo>

bool DiskFolderAccess::isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QStringList DiskFolderAccess::offeredGrades(const QString &rosterDir)
{
    return OfferedGrades(rosterDir);
}

std::optional<RosterLoad> DiskFolderAccess::readRoster(const QString &file)
{
    // No value means no such file.
    if (!RosterFileExists(file))
        return std::nullopt;
    return LoadRosterFile(file);
}
