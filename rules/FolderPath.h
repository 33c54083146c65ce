#pragma once
// A folder's path: the form the program holds and stores it in, and a typed
// one made whole; a text made fit to be part of a file's name.

#include <QString>

// A folder as the program holds, stores and shows it: in the platform's own
// separators (a drive letter's or a share's folder with backslashes on
// Windows), ending with one, so that a file name can be appended as it is.
QString WithTrailingSeparator(const QString &folder);
// A typed folder path made whole: native or '/' separators, a relative path
// read against base (a full path), "." and ".." resolved.
QString AbsoluteFolderPath(const QString &base, const QString &typed);
// The text with every character that a file name may not hold on some
// system (control characters, separators, \ : * ? " < > |) made '_'.
QString FileNamePart(const QString &text);
