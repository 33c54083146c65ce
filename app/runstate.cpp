/*
 * Defines the globals that the windows share for a run and sets them back together, RandomState
 * included.
 */
#include "runstate.h"

std::int32_t CurrentRow = 0;
TrialTimeArray TrialTimes{};
QString GradeText;
std::int32_t StudentNo = 0;
QString StudentName;
QString RosterDir;

void ResetRunState()
{
    CurrentRow = 0;
    TrialTimes.fill(0);
    GradeText.clear();
    StudentNo = 0;
    StudentName.clear();
    RosterDir.clear();
    RandomState = 0;
}
