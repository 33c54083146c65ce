#include "DisplayTiming.h"

#include "rules/ResponseClock.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

DisplayTiming::DisplayTiming()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        m_x11Connection = x11->connection();
}

std::optional<std::int64_t> DisplayTiming::pressStampNs(std::uint64_t eventTimestampMs) const
{
    // Only X11's stamps are the server's monotonic clock; elsewhere (Wayland
    // natively, the offscreen platform, synthetic events) the protocol falls
    // back to reading the clock when it handles the press.
    if (!m_x11Connection)
        return std::nullopt;
    return EventStampToMonotonicNs(static_cast<std::uint32_t>(eventTimestampMs), MonotonicNs());
}

void DisplayTiming::showNow(QWidget *widget) const
{
    widget->repaint();
    if (!m_x11Connection)
        return;
    // The picture has been put to the server; when the reply to a request
    // sent after it arrives, the server has drawn it.
    auto *connection = static_cast<xcb_connection_t *>(m_x11Connection);
    xcb_flush(connection);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}
