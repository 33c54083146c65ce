#pragma once
// Class rosters: one comma-separated file per grade in the roster folder,
// field 1 the pupil's number and field 3 the name. Files are code page 932,
// or UTF-8 as spreadsheet programs save "CSV UTF-8".

#include "rules/StoredWords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The roster file of a grade text, or none for "その他".
std::optional<QString> RosterFileName(const QString &rosterDir, const QString &gradeText);
// The grades offered whatever the folder holds: "１年", "２年", "３年", "その他".
QStringList GradesAlwaysOffered();
// The grades a pupil is offered: "１年", "２年", "３年", "その他", then every
// other grade whose roster file is in the folder, sorted. Only the folder's
// listing is read, no file.
QStringList OfferedGrades(const QString &rosterDir);
// A regular file of that name exists (a folder, a pipe or a device does not
// count).
bool RosterFileExists(const QString &path);

// Fields 1 to 4 of a line (index 0 unused).
using CsvFieldArray = std::array<QString, 5>;
CsvFieldArray SplitCsvLine(const QString &line);

struct RosterEntry {
    QString number; // field 1 as written
    QString name;   // field 3
};

enum class RosterStatus { Loaded, NotCsv, ReadError };

// Why a roster could not be read; the dialog words it for the teacher.
enum class RosterProblem { None, Missing, NotAFile, NotPermitted, CannotOpen, ReadFailed };

// Why a file is no roster: what its first line holds instead of the three
// fields (number, reading, name) it needs.
enum class RosterFault {
    None,
    EmptyFile,
    EmptyLine,
    NotText,         // zero bytes: a spreadsheet's own file, or UTF-16 text
    Tabs,            // fields apart by tabs, too few commas
    FullWidthCommas, // fields apart by "，", too few commas
    NoComma,
    OneComma,
};

// The first line that makes a file no roster.
struct RosterBadLine {
    std::int32_t number = 0; // counted from 1
    QString text;            // its first 4 KiB, decoded as its bytes show (UTF-8 or code page 932)
    RosterFault fault = RosterFault::None;
};

struct RosterLoad {
    RosterStatus status = RosterStatus::Loaded;
    std::int32_t count = 0;                      // lines with a comma up to the stop point
    std::vector<RosterEntry> entries;            // the entries a typed number can find
    RosterProblem problem = RosterProblem::None; // for ReadError
    QString systemReason;                        // for ReadError: the system's own words, when it gave any
    RosterBadLine badLine;                       // for NotCsv
};

// Reads a roster file. Of several lines with the same number only the first
// can ever be found, and a number text that is not a whole number 1 to 9999
// never matches a typed number: such lines are counted but not kept, so a
// huge file costs no more memory than a class list.
RosterLoad LoadRosterFile(const QString &path);
RosterLoad ParseRoster(const QByteArray &bytes);

// A whole decimal number (sign allowed), else 0.
std::int32_t RosterNumberValue(const QString &text);
// The name of the first entry with that number.
std::optional<QString> LookupName(const std::vector<RosterEntry> &entries, std::int32_t number);

// The value of the four-position number field ('_' or ' ' for an empty
// position): the number its digits spell when no empty position follows a
// digit, else 0.
std::int32_t NumberFieldValue(const QString &positions);
