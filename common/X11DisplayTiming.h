#pragma once
// X11 (and XWayland): input events carry the server's stamp in milliseconds
// on the monotonic clock, and a frame handed over through the Present
// extension is reported back with the time of the refresh that put it on the
// screen. Under a compositing window manager that time is when the X server
// copied the frame, which the compositor shows up to a frame later.

#include "common/DisplayTiming.h"

class X11DisplayTiming final : public DisplayTiming
{
public:
    X11DisplayTiming();

    std::optional<std::int64_t> pressStampNs(std::uint64_t eventTimestampMs,
                                             Qt::MouseButton button) const override;
    // Where the server cannot present, the window is sent, and one round
    // trip later drawn.
    std::optional<std::int64_t> showNow(QWidget *widget) override;
    QString name() const override;
    QString description() const override;

private:
    // The frame's presented time, or none with why not.
    std::optional<std::int64_t> present(QWidget *widget, const char *&whyNot) const;

    void *m_x11Connection = nullptr; // the X server's connection, on X11
    bool m_canPresent = false;       // the server has the Present extension
};
