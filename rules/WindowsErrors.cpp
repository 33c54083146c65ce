/*
 * Sorts Windows error codes into errno values with a single switch that keeps no state. Codes that
 * mean the same to a caller share a result, and what is not listed ends as EIO. Three of the
 * results come from ErrorNumber, the others from the standard errno names.
 */
#include "WindowsErrors.h"

#include "rules/ErrorNumbers.h"

#include <cerrno>

namespace {

// The codes of winerror.h, by their names there.
enum WindowsError : quint32 {
    // These values are compared with the raw code, so they must stay exactly the system's own
    // numbers.
    Success = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidHandle = 6,
    NotEnoughMemory = 8,
    InvalidDrive = 15,
    NotSameDevice = 17,
    WriteProtect = 19,
    NotReady = 21,
    Crc = 23,
    Seek = 25,
    WriteFault = 29,
    ReadFault = 30,
    GenFailure = 31,
    SharingViolation = 32,
    LockViolation = 33,
    HandleDiskFull = 39,
    RemNotList = 51,
    DupName = 52,
    BadNetPath = 53,
    NetworkBusy = 54,
    DevNotExist = 55,
    UnexpNetErr = 59,
    NetnameDeleted = 64,
    NetworkAccessDenied = 65,
    BadNetName = 67,
    FileExists = 80,
    CannotMake = 82,
    InvalidParameter = 87,
    DiskFull = 112,
    SemTimeout = 121,
    InvalidName = 123,
    DirNotEmpty = 145,
    Busy = 170,
    AlreadyExists = 183,
    FilenameExcedRange = 206,
    Directory = 267,
    OperationAborted = 995,
    IoDevice = 1117,
    DeviceNotConnected = 1167,
    NoNetwork = 1222,
    NetworkUnreachable = 1231,
    HostUnreachable = 1232,
    ConnectionAborted = 1236,
    DiskQuotaExceeded = 1295,
    PrivilegeNotHeld = 1314,
    Timeout = 1460,
    NotConnected = 2250,
};

} // namespace

int ErrnoFromWindowsError(quint32 code)
{
    // The switch is on the plain number, not on the enum, so a code without a name here is valid
    // input and reaches the default.
    switch (code) {
    case Success:
        return 0;
    // A missing drive or a name that cannot exist counts as a missing file too.
    case FileNotFound:
    case PathNotFound:
    case InvalidDrive:
    case InvalidName:
        return ENOENT;
    case Directory:
        return ENOTDIR;
    case FileExists:
    case AlreadyExists:
        return EEXIST;
    // A file that cannot be made is reported like one that may not be opened.
    case AccessDenied:
    case NetworkAccessDenied:
    case CannotMake:
    // A file another program holds open (a spreadsheet that has the record
    // file open) is denied to this one until it lets go.
    case SharingViolation:
    case LockViolation:
        return EACCES;
    // A missing privilege stays apart from denied access: 1314 gives EPERM, 5 gives EACCES.
    case PrivilegeNotHeld:
        return EPERM;
    case WriteProtect:
        return EROFS;
    case DiskFull:
    case HandleDiskFull:
        return ENOSPC;
    // A used-up quota is told apart from a full disk, as the disk itself may still have room.
    case DiskQuotaExceeded:
        return ErrorNumber::QuotaExceeded;
    // The share's server or its name is gone.
    case BadNetPath:
    case BadNetName:
    case RemNotList:
    case DupName:
        return ErrorNumber::HostDown;
    // The share went away while it was used.
    case NetnameDeleted:
    case DevNotExist:
        return ErrorNumber::StaleHandle;
    // The network failures from here on keep a value each, unlike the share's codes above, which
    // are gathered into two.
    case NoNetwork:
        return ENETDOWN;
    case NetworkUnreachable:
        return ENETUNREACH;
    case HostUnreachable:
        return EHOSTUNREACH;
    case ConnectionAborted:
        return ECONNABORTED;
    case NotConnected:
        return ENOTCONN;
    // Windows has two codes for a wait that ran out, 121 and 1460; both end here.
    case SemTimeout:
    case Timeout:
        return ETIMEDOUT;
    case TooManyOpenFiles:
        return EMFILE;
    case NotEnoughMemory:
        return ENOMEM;
    case InvalidHandle:
        return EBADF;
    case NotSameDevice:
        return EXDEV;
    case InvalidParameter:
        return EINVAL;
    case DirNotEmpty:
        return ENOTEMPTY;
    case Busy:
        return EBUSY;
    case FilenameExcedRange:
        return ENAMETOOLONG;
    // A disk that was taken out or fails, a network that fails: tried again.
    case NotReady:
    case Crc:
    case Seek:
    case WriteFault:
    case ReadFault:
    case GenFailure:
    case NetworkBusy:
    case UnexpNetErr:
    case OperationAborted:
    case IoDevice:
    case DeviceNotConnected:
    // The codes named above would come here anyway; the list records that EIO is meant for them. A
    // new code needs a case of its own only if it should give something else.
    default:
        return EIO;
    }
}
