#pragma once
// When the display server saw a press and when a picture is on its screen,
// as far as the platform tells. On X11 (and XWayland) input events carry the
// server's stamp in milliseconds on the monotonic clock, and a round trip to
// the server returns once it has drawn what the program sent before. Other
// platforms give neither; there the program reads its own clock.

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
    // Paints the widget now and returns once the display server has it on
    // its screen (X11: sent, and one round trip later drawn).
    void showNow(QWidget *widget) const;

private:
    void *m_x11Connection = nullptr; // the X server's connection, on X11
};
