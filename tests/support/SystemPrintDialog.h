#pragma once
// Qt's printer setup on Windows is the system's own dialog: it has no Qt
// widgets to read or drive (nor the accept button's text or the PDF file
// entry that the program sets in Qt's widget dialog of other systems).

#include <QSysInfo>

inline bool SystemPrintDialog()
{
    return QSysInfo::productType() == u"windows";
}

inline constexpr const char *SystemPrintDialogSkip
    = "the printer setup is Windows' own dialog, with no Qt widgets to read";
