#pragma once
// Windows' error codes (GetLastError) as the errno values the rules and the
// teacher's messages know. Plain numbers, so that the table is built and
// tested on every system.

#include <QtGlobal>

// The errno value for a Windows error code: a share that is gone or cannot
// be reached, a full disk, access denied, a file that is missing or already
// there; EIO for a code it does not know, so that it is tried again later
// as a disk that cannot be reached.
int ErrnoFromWindowsError(quint32 code);
