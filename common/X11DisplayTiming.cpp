#include "X11DisplayTiming.h"

#include "common/LogCategories.h"
#include "rules/ResponseClock.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <xcb/present.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply> ReplyPtr<Reply> own(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// The frame is uploaded as 32-bit pixels 0x00RRGGBB in the machine's byte
// order (QImage::Format_RGB32): true for the 24-bit true-colour windows of
// almost every X server; any other window takes the round-trip path.
bool TakesRgb32Pixels(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const bool machineIsLittleEndian = std::endian::native == std::endian::little;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != machineIsLittleEndian)
        return false;
    const auto attributes = own(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes)
        return false;
    bool thirtyTwoBits = false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format))
        if (format.data->depth == 24)
            thirtyTwoBits = format.data->bits_per_pixel == 32;
    if (!thirtyTwoBits)
        return false;
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem;
             xcb_depth_next(&depth)) {
            if (depth.data->depth != 24)
                continue;
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
                 xcb_visualtype_next(&visual))
                if (visual.data->visual_id == attributes->visual)
                    return visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR
                        && visual.data->red_mask == 0xFF0000 && visual.data->green_mask == 0xFF00
                        && visual.data->blue_mask == 0xFF;
        }
    return false;
}

// The widget's part of its window as the window paints it now, and where it
// lies in the window in device pixels.
struct WindowPart {
    QImage image;
    QPoint origin;
    std::uint8_t depth = 0;
};

std::optional<WindowPart> RenderedPart(xcb_connection_t *connection, QWidget *widget, const char *&whyNot)
{
    QWidget *window = widget->window();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto geometry = own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry || geometry->depth != 24 || !TakesRgb32Pixels(connection, id)) {
        whyNot = "the window does not take 32-bit RGB pixels";
        return std::nullopt;
    }
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const qreal ratio = window->devicePixelRatioF();
    WindowPart part{window->grab(area).toImage().convertToFormat(QImage::Format_RGB32),
                    (QPointF(area.topLeft()) * ratio).toPoint(), geometry->depth};
    if (part.image.isNull() || part.origin.x() < 0 || part.origin.y() < 0
        || part.origin.x() + part.image.width() > geometry->width
        || part.origin.y() + part.image.height() > geometry->height) {
        whyNot = "the picture could not be rendered into the window";
        return std::nullopt;
    }
    return part;
}

// A pixmap on the server holding the part's pixels.
xcb_pixmap_t UploadedPixmap(xcb_connection_t *connection, xcb_window_t window, const WindowPart &part)
{
    const auto width = std::uint16_t(part.image.width());
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, part.depth, pixmap, window, width, std::uint16_t(part.image.height()));
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    // In bands well below any server's request size limit.
    const int bytesPerLine = int(part.image.bytesPerLine());
    const int rowsPerBand = std::max(1, 65536 / bytesPerLine);
    for (int y = 0; y < part.image.height(); y += rowsPerBand) {
        const int rows = std::min(rowsPerBand, part.image.height() - y);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width, std::uint16_t(rows), 0,
                      std::int16_t(y), 0, part.depth, std::uint32_t(rows * bytesPerLine),
                      part.image.constScanLine(y));
    }
    xcb_free_gc(connection, gc);
    return pixmap;
}

// Presents the pixmap at origin in the window, frees it, and waits for the
// server's report of the refresh that showed it.
std::optional<std::int64_t> PresentedTime(xcb_connection_t *connection, xcb_window_t window,
                                          xcb_pixmap_t pixmap, QPoint origin, const char *&whyNot)
{
    const std::uint32_t events = xcb_generate_id(connection);
    xcb_present_select_input(connection, events, window, XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
    xcb_special_event_t *completions
        = xcb_register_for_special_xge(connection, &xcb_present_id, events, nullptr);
    if (!completions) {
        xcb_free_pixmap(connection, pixmap);
        xcb_present_select_input(connection, events, window, 0);
        whyNot = "the X server's Present events could not be received";
        return std::nullopt;
    }
    constexpr std::uint32_t Serial = 1;
    xcb_present_pixmap(connection, window, pixmap, Serial, XCB_NONE, XCB_NONE, std::int16_t(origin.x()),
                       std::int16_t(origin.y()), XCB_NONE, XCB_NONE, XCB_NONE, XCB_PRESENT_OPTION_NONE, 0, 0,
                       0, 0, nullptr);
    xcb_free_pixmap(connection, pixmap);
    xcb_flush(connection);

    // A refresh comes within a frame; a server that has not answered after
    // many frames (a window being unmapped, say) leaves it to the caller.
    std::optional<std::int64_t> presented;
    whyNot = "the X server did not report the frame within 250 ms";
    const std::int64_t giveUpNs = MonotonicNs() + 250'000'000;
    for (bool answered = false;
         !answered && MonotonicNs() < giveUpNs && !xcb_connection_has_error(connection);) {
        xcb_generic_event_t *event = xcb_poll_for_special_event(connection, completions);
        if (!event) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        const auto *complete = reinterpret_cast<const xcb_present_complete_notify_event_t *>(event);
        if (complete->event_type == XCB_PRESENT_COMPLETE_NOTIFY
            && complete->kind == XCB_PRESENT_COMPLETE_KIND_PIXMAP && complete->serial == Serial) {
            answered = true;
            if (complete->mode == XCB_PRESENT_COMPLETE_MODE_SKIP)
                whyNot = "the X server skipped the frame";
            else if (!(presented = PresentationStampToMonotonicNs(complete->ust, MonotonicNs())))
                whyNot = "the X server reported a time that is not on the monotonic clock";
        }
        std::free(event);
    }
    xcb_present_select_input(connection, events, window, 0);
    xcb_unregister_for_special_event(connection, completions);
    xcb_flush(connection);
    return presented;
}

} // namespace

X11DisplayTiming::X11DisplayTiming()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    auto *connection = x11->connection();
    m_x11Connection = connection;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_present_id);
    m_canPresent = extension && extension->present;
}

std::optional<std::int64_t> X11DisplayTiming::pressStampNs(std::uint64_t eventTimestampMs,
                                                           Qt::MouseButton) const
{
    // Without the server's connection the stamps are not known to be its
    // clock; the protocol then reads the clock when it handles the press.
    if (!m_x11Connection)
        return std::nullopt;
    return EventStampToMonotonicNs(static_cast<std::uint32_t>(eventTimestampMs), MonotonicNs());
}

std::optional<std::int64_t> X11DisplayTiming::showNow(QWidget *widget)
{
    if (m_canPresent) {
        const char *whyNot = "";
        if (const std::optional<std::int64_t> presented = present(widget, whyNot))
            return presented;
        qCInfo(timingLog, "%s; light onset after a round trip to the X server", whyNot);
    }
    widget->repaint();
    if (!m_x11Connection)
        return std::nullopt;
    // The picture has been put to the server; when the reply to a request
    // sent after it arrives, the server has drawn it.
    auto *connection = static_cast<xcb_connection_t *>(m_x11Connection);
    xcb_flush(connection);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return std::nullopt;
}

// The widget's part of its window, rendered here, goes to the server as a
// pixmap that it copies onto the window at its next refresh and reports with
// that refresh's time. Qt's own painting of the same picture follows later
// and changes no pixel.
std::optional<std::int64_t> X11DisplayTiming::present(QWidget *widget, const char *&whyNot) const
{
    auto *connection = static_cast<xcb_connection_t *>(m_x11Connection);
    const auto window = static_cast<xcb_window_t>(widget->window()->winId());
    const std::optional<WindowPart> part = RenderedPart(connection, widget, whyNot);
    if (!part)
        return std::nullopt;
    return PresentedTime(connection, window, UploadedPixmap(connection, window, *part), part->origin, whyNot);
}

QString X11DisplayTiming::name() const
{
    if (m_canPresent)
        return QStringLiteral("X11 Present");
    if (m_x11Connection)
        return QStringLiteral("X11 round trip (the server has no Present extension)");
    return QStringLiteral("the program's clock (no X11 connection)");
}

QString X11DisplayTiming::description() const
{
    if (m_canPresent)
        return QCoreApplication::translate("DisplayTiming",
                                           "X11 Present 拡張（画面に出た時刻を X サーバーが知らせます）");
    if (m_x11Connection)
        return QCoreApplication::translate("DisplayTiming", "X11（X サーバーが描き終えたのを確かめた時刻）");
    return QCoreApplication::translate("DisplayTiming", "このコンピューターの時計");
}
