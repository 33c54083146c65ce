#pragma once
// Presses as a low-level mouse hook (WH_MOUSE_LL) saw them, on the way to
// the window that handles them: the button, the message's time stamp (the
// system's millisecond tick, which the window's press event carries too)
// and the performance counter read as the hook saw it. Each press the
// window handles is matched to its hook press by button and stamp, in the
// order they came.

#include <cstdint>
#include <deque>
#include <optional>

struct HookPress {
    int button = 0;           // Qt::MouseButton
    std::uint32_t tickMs = 0; // the message's time stamp
    std::int64_t qpcTicks = 0;
};

class HookPressQueue
{
public:
    // Presses kept for the window; the hook sees presses on other programs'
    // windows too, which no window of this one handles.
    static constexpr std::size_t Capacity = 64;

    // A press the hook saw; the oldest is dropped beyond the capacity.
    void add(const HookPress &press);
    // The counter's reading for a press the window handles: the first press
    // of that button with that stamp. The presses before it are dropped
    // (handled, or never to be); it stays, for the double click that the
    // same press may give the window next. None when the hook saw no such
    // press.
    std::optional<std::int64_t> match(int button, std::uint32_t tickMs);

private:
    std::deque<HookPress> m_presses;
};
