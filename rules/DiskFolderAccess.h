#pragma once
// The folders as the file system has them.

#include "rules/FolderAccess.h"

class DiskFolderAccess final : public FolderAccess
{
public:
    bool isFolder(const QString &path) override;
    QStringList offeredGrades(const QString &rosterDir) override;
    std::optional<RosterLoad> readRoster(const QString &file) override;
};
