#pragma once
// Texts tidied before use: what a pupil typed or a file held, without the
// control characters around it, and a message ready for the error box.

#include <QString>

// Leading and trailing characters of code 32 or less removed (a full-width
// blank stays).
QString TrimControl(const QString &text);
// A name or grade as one line: a line break (CR LF, CR, LF, NEL, the line and
// paragraph separators) and a tab become one space, every other control
// character (C0, DEL, C1) is dropped. A pasted spreadsheet cell keeps its
// words apart and cannot break a line of the records.
QString OneLine(const QString &text);
// The message of the application error box: a full stop is appended when the
// last character sorts after it.
QString ErrorBoxText(const QString &message);
