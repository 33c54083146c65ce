#pragma once
// When the display server saw a press and when a picture is on its screen,
// as far as the platform tells: X11 (X11DisplayTiming), Wayland
// (WaylandDisplayTiming), Windows (WindowsDisplayTiming), or none of them
// (PlainDisplayTiming), where the program reads its own clock. One is
// chosen at start (ChooseDisplayTiming in app/PlatformBackends) and serves
// every trial window: what it holds is the connection to the display
// server, not any one window.

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

class DisplayTiming
{
public:
    virtual ~DisplayTiming() = default;

    // Where its times come from, for the log, with why a fallback was taken.
    virtual QString name() const = 0;
    // The same in words for a teacher.
    virtual QString description() const = 0;

    // The press of that button on the monotonic clock from its event's
    // stamp, or none where the platform's stamps are not on that clock.
    virtual std::optional<std::int64_t> pressStampNs(std::uint64_t eventTimestampMs,
                                                     Qt::MouseButton button) const = 0;
    // Puts the widget, as its window now paints its place, on the screen and
    // returns, once it is there, when it was presented on the monotonic clock.
    // None where the server does not tell: then the window has been painted
    // and, as far as the platform can tell, drawn when this returns, and the
    // caller reads the clock.
    virtual std::optional<std::int64_t> showNow(QWidget *widget) = 0;
};
