#pragma once
// Whether another copy's append to the results folder is under way: an
// append holds the turn alone, every other call waits for it. A copy that
// waited in vain once (an append on a share that hangs for good) waits no
// more. The turn is a ProcessLock, so a copy that ends lets go of it.

#include "app/ProcessLock.h"

class AppendTurn
{
public:
    explicit AppendTurn(const QString &path);
    void take(bool alone);
    void give();

private:
    // Longer than a share's own time limit on a call, which fails it.
    static constexpr int TurnWaitMs = 120000;
    ProcessLock m_lock;
    bool m_gaveUp = false;
};
