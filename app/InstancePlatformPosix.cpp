/*
 * Tells users apart by their numeric ID and uses the temporary folder when Qt reports no runtime
 * folder.
 */
#include "InstancePlatform.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

QString InstanceUser()
{
    return QString::number(::getuid());
}

QString InstanceFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}
