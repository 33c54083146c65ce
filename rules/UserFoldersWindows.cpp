#include "rules/UserFolders.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

QString FromEnvironment(const char *name)
{
    const QString folder = qEnvironmentVariable(name);
    // Qt's for both is the local one, should the variable be missing.
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                            : QDir::fromNativeSeparators(folder);
}

} // namespace

UserFolders TheUserFolders()
{
    // The settings roam with the user from computer to computer; the runs'
    // local copy stays on this one.
    return {FromEnvironment("APPDATA"), FromEnvironment("LOCALAPPDATA")};
}

bool FolderWritable(const QString &folder)
{
    // Qt reads only the read-only attribute there, not the folder's access
    // rights (Program Files is "writable" to it): a file made and removed
    // says it.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("miltoa-XXXXXX.tmp")));
    return probe.open();
}
