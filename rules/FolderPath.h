#pragma once
// A folder's path: the form the program holds and stores it in, and a typed
// one made whole.

#include <QString>

// A folder as the program holds and stores it: ending with the platform's
// separator, so that a file name can be appended as it is.
QString WithTrailingSeparator(const QString &folder);
// A typed folder path made whole: native or '/' separators, a relative path
// read against base (a full path), "." and ".." resolved.
QString AbsoluteFolderPath(const QString &base, const QString &typed);
