#pragma once
// What the program asks of a folder the teacher chose, which may lie on a
// school share that stops answering. Behind one seam so that tests can hold
// the calls as a hung share does; FolderCalls makes them off the window
// thread.

#include "rules/Roster.h"

#include <QString>
#include <QStringList>

#include <optional>

class FolderAccess
{
public:
    virtual ~FolderAccess() = default;
    // Each may be called from any thread, several at once.
    virtual bool isFolder(const QString &path) = 0;
    // OfferedGrades of the folder.
    virtual QStringList offeredGrades(const QString &rosterDir) = 0;
    // The roster file read; none when no regular file has that name.
    virtual std::optional<RosterLoad> readRoster(const QString &file) = 0;
};
