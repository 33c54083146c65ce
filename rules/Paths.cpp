#include "Paths.h"

#include <QDir>

QString IncludeBackslash(const QString &path)
{
    const QChar sep = QDir::separator();
    return path.endsWith(sep) ? path : path + sep;
}

QString ChangeFileExt(const QString &path, const QString &ext)
{
    const qsizetype nameStart = path.lastIndexOf(QDir::separator()) + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot >= nameStart && dot >= 0)
        return path.left(dot) + ext;
    return path + ext;
}

QString ExtractFilePath(const QString &path)
{
    return path.left(path.lastIndexOf(QDir::separator()) + 1);
}

QString AbsoluteFolderPath(const QString &base, const QString &typed)
{
    const QString path = QDir::fromNativeSeparators(typed);
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QDir(QDir::fromNativeSeparators(base)).absoluteFilePath(path));
}
