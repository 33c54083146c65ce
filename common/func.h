#pragma once
// Rules shared by several parts of the program: the response clock, the
// random waits, time texts, full-width digits, paths and link texts.
// Everything here is plain code on Qt Core so that tests can call it.

#include <QString>

#include <array>
#include <cstdint>

// ---- Response clock -------------------------------------------------------
// Readings are OLE Automation dates (days since 1899-12-30 00:00 local time).
// They come from one monotonic clock anchored once at start-up to the local
// date and time, so a change of the system clock never disturbs a trial.
struct ClockAnchor {
    std::int64_t BaseCount = 0; // monotonic clock at start-up, nanoseconds
    double BaseTime = 0;        // local date and time at start-up
};
extern ClockAnchor ClockBase;

// Reads the monotonic clock, then the local time, into ClockBase.
void AnchorClock();
// The current clock reading. No allocation, one clock call.
double HighResNow();
// Pure form of HighResNow for tests: the reading for a monotonic count.
double ReadingAt(const ClockAnchor &anchor, std::int64_t countNs);
// Local date-time to OLE date and back (whole milliseconds).
double OleDateFromMsSinceEpochLocal(std::int64_t msSinceEpoch);

constexpr std::int64_t MsPerDay = 86'400'000;
// Time of day of a reading in whole milliseconds, 0 .. 86,399,999.
std::int64_t MsOfDay(double reading);
// Elapsed whole milliseconds from onset to press. Equal to the difference of
// the two MsOfDay values, but counts on across local midnight.
std::int32_t TrialTime(double startTime, double clickTime);

// ---- Random waits -----------------------------------------------------------
extern std::uint32_t RandomState; // 0 at every program start
int RandomBelow(int n);
// Milliseconds of the next wait before a stimulus: 2,000 .. 3,990.
int NextWaitMs();

// ---- Times and digits -------------------------------------------------------
using TrialTimeArray = std::array<std::int32_t, 5>;
QString TimeText(std::int32_t ms);
// Mean of the five times, rounded half to even.
std::int32_t RunAverage(const TrialTimeArray &times);
QString RunAverageText(const TrialTimeArray &times);
QString IntToZenkaku(std::int64_t n);
void ClearTimes(TrialTimeArray &times);

// ---- Texts and places -------------------------------------------------------
// Leading and trailing characters of code 32 or less removed (a full-width
// blank stays).
QString TrimControl(const QString &text);

#include <QRect>
// The top-left corner that centres a window of the given outer size over an
// outer rectangle (a window's frame, or a screen's area).
QPoint CenteredOver(const QRect &outer, QSize ownOuter);

// ---- Paths ------------------------------------------------------------------
// Appends the platform's folder separator unless the path ends with one.
QString IncludeBackslash(const QString &path);
// Replaces the extension of the file name (from its last '.') or appends one.
QString ChangeFileExt(const QString &path, const QString &ext);
// The folder part of a path, including its final separator.
QString ExtractFilePath(const QString &path);

// ---- Errors -----------------------------------------------------------------
// The message of the application error box: a full stop is appended when the
// last character sorts after it.
QString ErrorBoxText(const QString &message);

// An error that ends a command and is shown in the application error box.
#include <stdexcept>
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
};

// ---- Links --------------------------------------------------------------------
inline const QString VersionText = QStringLiteral("Ver 0.5");
inline const QString MakerUrl = QStringLiteral("https://miltoa.example.org/");
inline const QString MakerMail = QStringLiteral("miltoa@example.org");

// Removes the document placeholder from a browser command line: the quoted
// "%1" with the byte before it, else "%1" with the byte before it; nothing
// when the placeholder opens the line.
QByteArray RemovePlaceholder(const QByteArray &commandLine);
// The complete mail link text, unencoded: head + subject + body.
QString MailtoText(const QString &mailtoHead, const QString &titleCaption);
