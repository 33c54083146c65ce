/*
 * Reads a folder through QDir and keeps the entries with the wanted start and end, in the order
 * QDir sorted them.
 */
#include "FolderListing.h"

QFileInfoList FilesNamed(const QString &folder, const QString &prefix, const QString &suffix,
                         QDir::Filters filters, QDir::SortFlags sort)
{
    QFileInfoList named;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(filters, sort)) {
        const QString name = entry.fileName();
        // The length test keeps prefix and suffix from overlapping: "ab" and "bc" must not match
        // "abc".
        if (name.size() >= prefix.size() + suffix.size() && name.startsWith(prefix, Qt::CaseInsensitive)
            && name.endsWith(suffix, Qt::CaseInsensitive))
            named << entry;
    }
    return named;
}
