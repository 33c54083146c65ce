#pragma once
// The files and folders named like the program beside it: the settings file,
// the data folder and the help of a copy run from a folder of its own.

#include <QString>

// A file or folder beside the program, named like it: the program's path with
// the extension of its name (from the last '.') replaced by suffix, or suffix
// appended.
QString BesideProgram(const QString &programPath, const QString &suffix);
