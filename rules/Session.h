#pragma once
// Everything the program remembers while it runs: the clock, who is
// measured, the roster folder, the results table's contents and the current
// run. main() owns the one session and hands it to the windows.

#include "rules/ResponseClock.h"
#include "rules/ResultsModel.h"
#include "rules/RunState.h"
#include "rules/Subject.h"

#include <QRandomGenerator>
#include <QString>

class Session
{
public:
    // The waits start from the system's random source, once a session: a
    // class that starts the program on every computer must not learn their
    // order.
    Session() { run.waits.setState(QRandomGenerator::system()->generate()); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    SteadyResponseClock clock;
    Subject subject;
    QString rosterDir;  // always ends with the folder separator
    QString resultsDir; // where runs are recorded; empty: "結果" in the roster folder
    ResultsModel results;
    RunState run;
};
