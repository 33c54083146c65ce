/*
 * Converts folder paths between native and '/' separators, and turns free text into part of a file
 * name.
 */
#include "FolderPath.h"

#include <QDir>

QString WithTrailingSeparator(const QString &folder)
{
    const QString native = QDir::toNativeSeparators(folder);
    const QChar sep = QDir::separator();
    return native.endsWith(sep) ? native : native + sep;
}

QString AbsoluteFolderPath(const QString &base, const QString &typed)
{
    const QString path = QDir::fromNativeSeparators(typed);
    // Without this, an empty entry would resolve to base itself.
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QDir(QDir::fromNativeSeparators(base)).absoluteFilePath(path));
}

QString FileNamePart(const QString &text)
{
    QString part = text;
    // Replaced one for one, so the length stays the same.
    for (QChar &c : part) {
        if (c.unicode() < 32 || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    return part;
}
