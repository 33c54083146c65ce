#pragma once
// The files of a folder whose names begin and end as given.

#include <QDir>
#include <QFileInfoList>

// The entries of folder (as QDir::entryInfoList takes filters and sort)
// whose names begin with prefix and end with suffix, letter case aside.
// Matched by hand, not with QDir's name filters, which are regular
// expressions: the folders are read on threads of their own, and a regular
// expression used on a thread leaves a thread_local of Qt's there whose
// destructor MinGW's runtime runs after the thread's storage is gone (a
// crash as the thread ends, a hang as the program ends).
QFileInfoList FilesNamed(const QString &folder, const QString &prefix, const QString &suffix,
                         QDir::Filters filters, QDir::SortFlags sort = QDir::NoSort);
