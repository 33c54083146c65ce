#pragma once
// When the display server saw a press and when a picture is on its screen,
// as far as the platform tells. On X11 (and XWayland) input events carry the
// server's stamp in milliseconds on the monotonic clock, and a frame handed
// over through the Present extension is reported back with the time of the
// refresh that put it on the screen. Other platforms give neither; there the
// program reads its own clock.

#include <cstdint>
#include <optional>

class QWidget;

class DisplayTiming
{
public:
    DisplayTiming();

    // The press on the monotonic clock from its event's stamp, or none where
    // the platform's stamps are not on that clock.
    std::optional<std::int64_t> pressStampNs(std::uint64_t eventTimestampMs) const;
    // Puts the widget, as its window now paints its place, on the screen and
    // returns, once it is there, when it was presented on the monotonic clock. None
    // where the server does not tell: then the window has been painted and
    // the server has drawn it (X11: sent, and one round trip later drawn)
    // when this returns, and the caller reads the clock.
    std::optional<std::int64_t> showNow(QWidget *widget) const;

private:
    std::optional<std::int64_t> present(QWidget *widget) const;

    void *m_x11Connection = nullptr; // the X server's connection, on X11
    bool m_canPresent = false;       // the server has the Present extension
};
