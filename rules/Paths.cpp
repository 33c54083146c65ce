/*
 * Forms folder and file path texts with Qt's path classes, without checking that anything exists.
 */
#include "Paths.h"

#include <QDir>
#include <QFileInfo>

QString WithTrailingSeparator(const QString &folder)
{
    const QChar sep = QDir::separator();
    return folder.endsWith(sep) ? folder : folder + sep;
}

QString BesideProgram(const QString &programPath, const QString &suffix)
{
    const QFileInfo program(programPath);
    return QDir(program.path()).filePath(program.completeBaseName() + suffix);
}

QString AbsoluteFolderPath(const QString &base, const QString &typed)
{
    const QString path = QDir::fromNativeSeparators(typed);
    // Returned early, because resolving an empty path against base would give base itself, as if
    // it had been typed.
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QDir(QDir::fromNativeSeparators(base)).absoluteFilePath(path));
}
