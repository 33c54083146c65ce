#pragma once
// The log's categories, one per concern; QT_LOGGING_RULES turns them on
// (for example "miltoa.timing=true;miltoa.sound=true").

#include <QLoggingCategory>

// Light onsets and press stamps: which path the display's times come from.
Q_DECLARE_LOGGING_CATEGORY(timingLog)
// The sound output: which one plays, and when it is lost or back.
Q_DECLARE_LOGGING_CATEGORY(soundLog)
