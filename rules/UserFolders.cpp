/*
 * Asks Qt for both answers: its standard locations name the folders, its file information says
 * whether one is writable.
 */
#include "UserFolders.h"

#include <QFileInfo>
#include <QStandardPaths>

UserFolders TheUserFolders()
{
    return {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)};
}

bool FolderWritable(const QString &folder)
{
    return QFileInfo(folder).isWritable();
}
