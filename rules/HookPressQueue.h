#pragma once
// Presses as a low-level mouse hook (WH_MOUSE_LL) saw them on the way to
// this program's windows: the button and the performance counter read as
// the hook saw it. Each press a window handles is matched to its hook
// press by button, in the order they came. Qt's own stamp on the press
// cannot pair them: on Windows it is Qt's clock when the message was
// handled, not the message's time.

#include <cstdint>
#include <deque>
#include <optional>

struct HookPress {
    int button = 0; // Qt::MouseButton
    std::int64_t qpcTicks = 0;
};

class HookPressQueue
{
public:
    // Presses kept; beyond this, the oldest goes.
    static constexpr std::size_t Capacity = 64;
    // A press reaches the window this soon after the hook saw it, even from
    // a busy window thread; an older one was a press that no response takes
    // (on the Start button, say), and is never a response's stamp.
    static constexpr std::int64_t MaxWaitMs = 1'000;
    // A double click comes from the press just handled, straight after it.
    static constexpr std::int64_t SameEventMs = 20;

    void add(const HookPress &press);
    // The counter's reading for a press of that button the window handles
    // now (the counter read then, at ticksPerSecond): the first press of
    // that button not yet matched and not older than MaxWaitMs; the presses
    // before it are dropped. Where there is none, the press just matched,
    // within SameEventMs, for the double click that the same press gives
    // the window. None when the hook saw no such press.
    std::optional<std::int64_t> match(int button, std::int64_t qpcNowTicks, std::int64_t ticksPerSecond);

private:
    std::deque<HookPress> m_presses; // not yet matched, oldest first
    std::optional<HookPress> m_matched;
    std::int64_t m_matchedAtTicks = 0;
};
