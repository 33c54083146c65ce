#pragma once
// Wayland: a press carries the compositor's stamp (wl_pointer's time, whole
// milliseconds on its monotonic clock), and the compositor reports when a
// committed frame was presented (presentation-time, wp_presentation). The
// program talks to the compositor on an event queue of its own, so Qt's own
// dispatching never sees these objects.

#include "common/DisplayTiming.h"

struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wp_presentation;

class WaylandDisplayTiming final : public DisplayTiming
{
public:
    WaylandDisplayTiming();
    ~WaylandDisplayTiming() override;
    WaylandDisplayTiming(const WaylandDisplayTiming &) = delete;
    WaylandDisplayTiming &operator=(const WaylandDisplayTiming &) = delete;

    std::optional<std::int64_t> pressStampNs(std::uint64_t eventTimestampMs,
                                             Qt::MouseButton button) const override;
    // Where the compositor does not report the frame, it has received it,
    // one round trip later, when this returns.
    std::optional<std::int64_t> showNow(QWidget *widget) override;
    QString name() const override;
    QString description() const override;

    // Registry and presentation events; only the protocol's listeners call these.
    void announced(wl_registry *registry, std::uint32_t name, const char *interface, std::uint32_t version);
    void clockIs(std::uint32_t clockId) { m_clockId = clockId; }

private:
    std::optional<std::int64_t> presented(QWidget *widget);
    void roundTrip();

    wl_display *m_display = nullptr;
    wl_event_queue *m_queue = nullptr;
    wl_registry *m_registry = nullptr;
    wp_presentation *m_presentation = nullptr;
    std::uint32_t m_clockId = ~std::uint32_t(0); // none told yet
};
