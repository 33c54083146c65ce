/*
 * Defines the categories once; other sources only declare them through the header.
 */
#include "LogCategories.h"

Q_LOGGING_CATEGORY(timingLog, "miltoa.timing")
Q_LOGGING_CATEGORY(soundLog, "miltoa.sound")
