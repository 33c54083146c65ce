#pragma once
// Path texts as the settings and roster rules form them.

#include <QString>

// Appends the platform's folder separator unless the path ends with one.
QString IncludeBackslash(const QString &path);
// Replaces the extension of the file name (from its last '.') or appends one.
QString ChangeFileExt(const QString &path, const QString &ext);
// The folder part of a path, including its final separator.
QString ExtractFilePath(const QString &path);
// A typed folder path made whole: native or '/' separators, a relative path
// read against base (a full path), "." and ".." resolved.
QString AbsoluteFolderPath(const QString &base, const QString &typed);
