/*
 * Turns Wayland's press stamps and frame reports into moments on the program's monotonic clock.
 * The constructor borrows Qt's connection, gives its own objects a separate event queue and uses
 * two round trips to find the presentation interface and its clock. From then on showNow paints a
 * widget and asks presented for the onset; with no onset it falls back to a plain round trip and
 * returns nothing. Listener callbacks run only while that queue is dispatched, and hand their
 * results back through the object or a FeedbackState on the waiting function's stack.
 */
#include "WaylandDisplayTiming.h"

#include "common/LogCategories.h"
#include "rules/ResponseClock.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include "presentation-time-client-protocol.h"
#include <wayland-client.h>

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstring>

static_assert(MonotonicClockId == CLOCK_MONOTONIC);

namespace {

// A frame is presented within a refresh or two; a compositor that has not
// answered after many (a window being unmapped, say) leaves it to the caller.
constexpr std::int64_t FeedbackLimitNs = 250'000'000;

// Three outcomes: not answered, answered with presented set, and answered with the feedback left
// as constructed, which is how a discarded frame reads.
struct FeedbackState {
    bool answered = false;
    PresentationFeedback feedback;
};

void OnGlobal(void *data, wl_registry *registry, std::uint32_t name, const char *interface,
              std::uint32_t version)
{
    static_cast<WaylandDisplayTiming *>(data)->announced(registry, name, interface, version);
}

// Empty but needed: libwayland aborts the program when an event arrives for a null listener entry.
void OnGlobalRemove(void *, wl_registry *, std::uint32_t) {}

const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

void OnClockId(void *data, wp_presentation *, std::uint32_t clockId)
{
    static_cast<WaylandDisplayTiming *>(data)->clockIs(clockId);
}

const wp_presentation_listener PresentationListener = {OnClockId};

void OnSyncOutput(void *, struct wp_presentation_feedback *, wl_output *) {}

// The protocol splits the 64-bit seconds into two 32-bit halves; they are stored as they come and
// converted in presented, once the clock is known.
void OnPresented(void *data, struct wp_presentation_feedback *, std::uint32_t secondsHigh,
                 std::uint32_t secondsLow, std::uint32_t nanoseconds, std::uint32_t, std::uint32_t,
                 std::uint32_t, std::uint32_t)
{
    auto *state = static_cast<FeedbackState *>(data);
    state->answered = true;
    state->feedback = {true, secondsHigh, secondsLow, nanoseconds};
}

void OnDiscarded(void *data, struct wp_presentation_feedback *)
{
    static_cast<FeedbackState *>(data)->answered = true;
}

const wp_presentation_feedback_listener FeedbackListener = {OnSyncOutput, OnPresented, OnDiscarded};

} // namespace

WaylandDisplayTiming::WaylandDisplayTiming()
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!native)
        return;
    m_display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    if (!m_display)
        return;
    // The registry inherits its queue from the proxy that creates it, so it is made through a
    // wrapper already set to m_queue. Setting the queue afterwards would leave a gap in which Qt's
    // dispatching could take the first events.
    m_queue = wl_display_create_queue(m_display);
    auto *display = static_cast<wl_display *>(wl_proxy_create_wrapper(m_display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(display), m_queue);
    m_registry = wl_display_get_registry(display);
    wl_proxy_wrapper_destroy(display);
    wl_registry_add_listener(m_registry, &RegistryListener, this);
    // The globals, then the presentation clock's name.
    roundTrip();
    // The bind request goes out while the first round trip dispatches the globals, so the clock's
    // number can arrive only during a second one.
    if (m_presentation)
        roundTrip();
    if (!m_presentation)
        qCInfo(timingLog) << "the compositor offers no presentation times; light onsets from the clock";
}

// Proxies go before the queue they are attached to. The display belongs to Qt and stays connected.
WaylandDisplayTiming::~WaylandDisplayTiming()
{
    if (m_presentation)
        wp_presentation_destroy(m_presentation);
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_queue)
        wl_event_queue_destroy(m_queue);
}

void WaylandDisplayTiming::announced(wl_registry *registry, std::uint32_t name, const char *interface,
                                     std::uint32_t)
{
    // Only the first matching global is bound; a second would overwrite the pointer and leak the
    // proxy.
    if (m_presentation || std::strcmp(interface, wp_presentation_interface.name) != 0)
        return;
    m_presentation
        = static_cast<wp_presentation *>(wl_registry_bind(registry, name, &wp_presentation_interface, 1));
    wp_presentation_add_listener(m_presentation, &PresentationListener, this);
}

// Blocks until the compositor has handled the requests sent so far, and dispatches m_queue
// meanwhile: announced and clockIs are called from in here.
void WaylandDisplayTiming::roundTrip()
{
    if (wl_display_roundtrip_queue(m_display, m_queue) < 0)
        qCInfo(timingLog) << "round trip to the compositor failed";
}

std::optional<std::int64_t> WaylandDisplayTiming::pressStampNs(std::uint64_t eventTimestampMs,
                                                               Qt::MouseButton) const
{
    // wl_pointer's time, as Qt passes it on: the compositor's monotonic clock
    // in whole milliseconds, 32 bits wide, as on X11.
    if (!m_display)
        return std::nullopt;
    // The cast keeps the low 32 bits, which wrap about every 49.7 days: 4294967301 becomes 5. The
    // current time is passed along because the stamp alone is ambiguous.
    return EventStampToMonotonicNs(static_cast<std::uint32_t>(eventTimestampMs), MonotonicNs());
}

std::optional<std::int64_t> WaylandDisplayTiming::showNow(QWidget *widget)
{
    if (m_presentation)
        if (const std::optional<std::int64_t> onset = presented(widget))
            return onset;
    // Painted and committed (again, if the feedback failed: that changes no
    // pixel); once the compositor answers a request sent after the commit,
    // it has the frame.
    widget->repaint();
    if (m_display)
        roundTrip();
    return std::nullopt;
}

// Asks for feedback on the surface's next commit, has Qt paint and commit the
// window, and waits on the program's own queue for the compositor's answer.
std::optional<std::int64_t> WaylandDisplayTiming::presented(QWidget *widget)
{
    // The surface belongs to the top-level window, and windowHandle is null until that window has
    // been created natively.
    QWindow *window = widget->window()->windowHandle();
    auto *surface = window
        ? static_cast<wl_surface *>(
            QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window))
        : nullptr;
    if (!surface) {
        qCInfo(timingLog, "the window has no Wayland surface yet; light onset from the clock");
        return std::nullopt;
    }
    // The listener writes to this local, so the feedback proxy must be destroyed before the
    // function returns.
    FeedbackState state;
    // Must precede the repaint: feedback covers the next commit, so asked later it would tell of
    // another frame.
    struct wp_presentation_feedback *feedback = wp_presentation_feedback(m_presentation, surface);
    wp_presentation_feedback_add_listener(feedback, &FeedbackListener, &state);
    widget->repaint();

    const std::int64_t committedNs = MonotonicNs();
    const std::int64_t giveUpNs = committedNs + FeedbackLimitNs;
    bool failed = false;
    while (!state.answered && !failed) {
        // Reads alongside Qt's own reader: whichever reads sorts the events
        // into their queues, and Qt's stay for Qt.
        while (wl_display_prepare_read_queue(m_display, m_queue) != 0)
            wl_display_dispatch_queue_pending(m_display, m_queue);
        // The dispatching above may have delivered the answer. A prepared read must be cancelled
        // or carried out, or other threads reading this connection would wait for it.
        if (state.answered) {
            wl_display_cancel_read(m_display);
            break;
        }
        // Requests still buffered here would never reach the compositor, and the poll would wait
        // for nothing.
        wl_display_flush(m_display);
        const std::int64_t leftNs = giveUpNs - MonotonicNs();
        if (leftNs <= 0) {
            wl_display_cancel_read(m_display);
            break;
        }
        pollfd socket{wl_display_get_fd(m_display), POLLIN, 0};
        // Rounded up and capped at 10 ms: 250,000,000 ns left gives 251, so 10; 400,000 ns gives
        // 1, never a zero that would spin.
        const int timeoutMs = int(std::min<std::int64_t>(leftNs / 1'000'000 + 1, 10));
        if (poll(&socket, 1, timeoutMs) > 0) {
            // Reading ends the prepared read even when it fails, so only the other branch cancels.
            if (wl_display_read_events(m_display) < 0)
                failed = true;
        } else {
            wl_display_cancel_read(m_display);
        }
        // Sorting events into queues calls no listener; this dispatch is what runs OnPresented or
        // OnDiscarded.
        if (!failed && wl_display_dispatch_queue_pending(m_display, m_queue) < 0)
            failed = true;
    }
    // Reached on every way out of the loop; after this, a late answer no longer touches state.
    wp_presentation_feedback_destroy(feedback);
    if (!state.answered) {
        if (failed)
            qCInfo(timingLog, "the connection to the compositor failed; light onset from the clock");
        else
            qCInfo(timingLog, "the compositor did not report the frame in time; light onset from the clock");
        return std::nullopt;
    }
    if (!state.feedback.presented) {
        qCInfo(timingLog, "the compositor discarded the frame; light onset from the clock");
        return std::nullopt;
    }
    const std::optional<std::int64_t> onset
        = PresentationFeedbackToMonotonicNs(state.feedback, m_clockId, MonotonicNs());
    if (!onset)
        qCInfo(
            timingLog,
            "presentation time not on the monotonic clock (clock %u) or not recent; light onset from the clock",
            m_clockId);
    else
        qCDebug(timingLog, "frame presented %.3f ms after its commit", double(*onset - committedNs) / 1e6);
    return onset;
}

QString WaylandDisplayTiming::name() const
{
    if (m_presentation)
        return QStringLiteral("Wayland presentation feedback");
    return QStringLiteral("Wayland round trip (the compositor offers no presentation times)");
}

QString WaylandDisplayTiming::description() const
{
    if (m_presentation)
        return QCoreApplication::translate("DisplayTiming",
                                           "Wayland 提示時刻（画面に出た時刻をコンポジターが知らせます）");
    return QCoreApplication::translate("DisplayTiming",
                                       "Wayland（コンポジターが受け取ったのを確かめた時刻）");
}
