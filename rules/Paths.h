#pragma once
// Path texts as the settings and roster rules form them.

#include <QString>

// A folder as the program holds and stores it: ending with the platform's
// separator, so that a file name can be appended as it is.
QString WithTrailingSeparator(const QString &folder);
// A file or folder beside the program, named like it: the program's path with
// the extension of its name (from the last '.') replaced by suffix, or suffix
// appended.
QString BesideProgram(const QString &programPath, const QString &suffix);
// A typed folder path made whole: native or '/' separators, a relative path
// read against base (a full path), "." and ".." resolved.
QString AbsoluteFolderPath(const QString &base, const QString &typed);
