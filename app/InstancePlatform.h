#pragma once
// What one copy per user needs of the system: InstancePlatformPosix.cpp,
// InstancePlatformWindows.cpp (CMake builds the one).

#include <QString>

// The user this copy runs as, fit to be part of a file's and a socket's name:
// the same for every start by that user, another for every other user (a
// Windows pipe's name is the whole machine's).
QString InstanceUser();
// The user's own folder for the lock files.
QString InstanceFolder();
