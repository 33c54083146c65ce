// A native Wayland window that fills the screen (fullscreen, grey
// shared-memory buffers) and prints every button event it gets with the
// compositor's stamp: "button <time_ms> <state> <monotonic_ns_read_here>".
// It prints "ready" once its first frame has been shown. At every press it
// shows the other of two greys (808080, 909090) and prints the compositor's
// presentation feedback for that frame: "presented <ns> <rrggbb>" (or
// "discarded"). The desktop timing bench presses on it through mutter's
// RemoteDesktop service to learn how far the stamp a native client gets for a
// press lies from the injection, and how far the screencast's frame stamps lie
// from the presentation times mutter reports.
//
//   wayland_press_probe   (WAYLAND_DISPLAY names the compositor)
//
// Needs xdg-shell's and presentation-time's client code from wayland-scanner
// (the bench's script generates it beside this file's build).

#define _GNU_SOURCE
#include "presentation-time-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

// Passed as data to most listeners. All of them run inside the dispatch and roundtrip calls of
// main's thread, so no locking is needed.
struct probe {
    struct wl_display *display;
    struct wl_compositor *compositor;
    struct wl_shm *shm;
    struct xdg_wm_base *wm_base;
    struct wl_seat *seat;
    struct wl_pointer *pointer;
    struct wl_surface *surface;
    struct xdg_surface *xdg_surface;
    struct xdg_toplevel *toplevel;
    struct wp_presentation *presentation;
    // The picture attached at a configure, replaced at the next one; the greys for presses are
    // kept apart from it.
    struct wl_buffer *buffer;
    struct wl_buffer *greys[2];
    // Index into greys of the one shown last. It starts at 0, so the first press switches to index
    // 1 (909090) and differs from the 808080 of the configure buffer.
    int grey;
    // Zero until a configure event gives a size or the fallback is taken.
    int width, height;
    int configured, shown;
};

static int64_t monotonic_ns(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

// Makes a buffer of one grey in anonymous shared memory that the compositor reads through the
// descriptor. Returns NULL when the memory cannot be made or mapped.
static struct wl_buffer *grey_buffer(struct probe *p, int width, int height, int value)
{
    // Four bytes a pixel: 1280x1024 gives a stride of 5120 and a size of 5242880.
    const int stride = width * 4, size = stride * height;
    const int fd = memfd_create("probe", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) < 0)
        return NULL;
    void *data = mmap(NULL, (size_t)size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return NULL;
    }
    // All four bytes of a pixel get the same value, so byte order does not matter: 0x80 reads as
    // colour 808080, and XRGB ignores the top byte.
    memset(data, value, (size_t)size);
    munmap(data, (size_t)size);
    struct wl_shm_pool *pool = wl_shm_create_pool(p->shm, fd, size);
    struct wl_buffer *buffer
        = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and libwayland has duplicated the descriptor for
    // sending, so both handles can be dropped here.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

// A frame callback fires once and is then destroyed. Each configure requests another, so the shown
// flag keeps "ready" from being printed twice; it also lets pointer_button start changing the
// grey.
static void frame_done(void *data, struct wl_callback *callback, uint32_t time)
{
    struct probe *p = data;
    (void)time;
    wl_callback_destroy(callback);
    if (!p->shown) {
        p->shown = 1;
        printf("ready %dx%d\n", p->width, p->height);
        fflush(stdout);
    }
}
static const struct wl_callback_listener frame_listener = {frame_done};

static void wm_base_ping(void *data, struct xdg_wm_base *base, uint32_t serial)
{
    (void)data;
    // The pong must carry the ping's serial, or the compositor may treat the window as not
    // responding.
    xdg_wm_base_pong(base, serial);
}
static const struct xdg_wm_base_listener wm_base_listener = {wm_base_ping};

// Ends a configure sequence: toplevel_configure has already stored the size, and this draws at it.
// The acknowledgement has to come before the commit that answers the configure.
static void xdg_surface_configure(void *data, struct xdg_surface *surface, uint32_t serial)
{
    struct probe *p = data;
    xdg_surface_ack_configure(surface, serial);
    const int w = p->width > 0 ? p->width : 1280, h = p->height > 0 ? p->height : 1024;
    if (p->buffer)
        wl_buffer_destroy(p->buffer);
    p->buffer = grey_buffer(p, w, h, 0x80);
    p->width = w, p->height = h;
    wl_surface_attach(p->surface, p->buffer, 0, 0);
    wl_surface_damage(p->surface, 0, 0, w, h);
    // Requested before the commit, because a frame callback belongs to the surface state that the
    // next commit applies.
    struct wl_callback *callback = wl_surface_frame(p->surface);
    wl_callback_add_listener(callback, &frame_listener, p);
    wl_surface_commit(p->surface);
    p->configured = 1;
}
static const struct xdg_surface_listener xdg_surface_listener = {xdg_surface_configure};

static void toplevel_configure(void *data, struct xdg_toplevel *toplevel, int32_t width, int32_t height,
                               struct wl_array *states)
{
    struct probe *p = data;
    (void)toplevel, (void)states;
    // A zero size leaves the choice to the client, so the earlier size stays, or the fallback of
    // xdg_surface_configure applies.
    if (width > 0 && height > 0)
        p->width = width, p->height = height;
}
static void toplevel_close(void *data, struct xdg_toplevel *toplevel)
{
    (void)data, (void)toplevel;
    exit(0);
}
static const struct xdg_toplevel_listener toplevel_listener
    = {.configure = toplevel_configure, .close = toplevel_close};

// The handlers that do nothing are still needed: libwayland aborts when an event arrives whose
// listener entry is NULL.
static void pointer_enter(void *d, struct wl_pointer *ptr, uint32_t serial, struct wl_surface *s,
                          wl_fixed_t x, wl_fixed_t y)
{
    (void)d, (void)ptr, (void)serial, (void)s, (void)x, (void)y;
}
static void pointer_leave(void *d, struct wl_pointer *ptr, uint32_t serial, struct wl_surface *s)
{
    (void)d, (void)ptr, (void)serial, (void)s;
}
static void pointer_motion(void *d, struct wl_pointer *ptr, uint32_t time, wl_fixed_t x, wl_fixed_t y)
{
    (void)d, (void)ptr, (void)time, (void)x, (void)y;
}
static void feedback_sync_output(void *data, struct wp_presentation_feedback *feedback,
                                 struct wl_output *output)
{
    (void)data, (void)feedback, (void)output;
}
static void feedback_presented(void *data, struct wp_presentation_feedback *feedback, uint32_t tv_sec_hi,
                               uint32_t tv_sec_lo, uint32_t tv_nsec, uint32_t refresh, uint32_t seq_hi,
                               uint32_t seq_lo, uint32_t flags)
{
    (void)refresh, (void)seq_hi, (void)seq_lo, (void)flags;
    // The data pointer here is the grey value itself, not the probe.
    const int value = (int)(intptr_t)data;
    // The seconds arrive as two 32-bit halves. High 0, low 12 and 500 ns give 12000000500.
    const long long ns = (((long long)tv_sec_hi << 32) | tv_sec_lo) * 1000000000LL + tv_nsec;
    printf("presented %lld %02x%02x%02x\n", ns, value, value, value);
    fflush(stdout);
    // A feedback object ends with either presented or discarded, so each of the two handlers
    // destroys it.
    wp_presentation_feedback_destroy(feedback);
}
static void feedback_discarded(void *data, struct wp_presentation_feedback *feedback)
{
    (void)data;
    printf("discarded\n");
    fflush(stdout);
    wp_presentation_feedback_destroy(feedback);
}
static const struct wp_presentation_feedback_listener feedback_listener
    = {.sync_output = feedback_sync_output, .presented = feedback_presented, .discarded = feedback_discarded};

// Prints a line for presses and releases of any button, but redraws on presses only. Before the
// first frame is shown, or without the presentation interface, the line is all that happens.
static void pointer_button(void *d, struct wl_pointer *ptr, uint32_t serial, uint32_t time, uint32_t button,
                           uint32_t state)
{
    struct probe *p = d;
    (void)ptr, (void)serial, (void)button;
    // The clock is read before any drawing, so the work of changing the grey is not part of the
    // printed time.
    printf("button %u %u %lld\n", time, state, (long long)monotonic_ns());
    fflush(stdout);
    if (state != WL_POINTER_BUTTON_STATE_PRESSED || !p->shown || !p->presentation)
        return;
    // The other grey, with the compositor's word on when it was shown.
    p->grey = !p->grey;
    const int value = p->grey ? 0x90 : 0x80;
    // Each grey is made the first time it is needed and then reused, so later presses skip
    // allocating and filling.
    if (!p->greys[p->grey])
        p->greys[p->grey] = grey_buffer(p, p->width, p->height, value);
    wl_surface_attach(p->surface, p->greys[p->grey], 0, 0);
    wl_surface_damage(p->surface, 0, 0, p->width, p->height);
    // Feedback applies to the next commit, so it has to be requested before it.
    struct wp_presentation_feedback *feedback = wp_presentation_feedback(p->presentation, p->surface);
    // The value travels with the feedback, so the line names the right colour even if another
    // press has changed p->grey before the answer arrives.
    wp_presentation_feedback_add_listener(feedback, &feedback_listener, (void *)(intptr_t)value);
    wl_surface_commit(p->surface);
}
static void pointer_axis(void *d, struct wl_pointer *ptr, uint32_t time, uint32_t axis, wl_fixed_t value)
{
    (void)d, (void)ptr, (void)time, (void)axis, (void)value;
}
static const struct wl_pointer_listener pointer_listener = {.enter = pointer_enter,
                                                            .leave = pointer_leave,
                                                            .motion = pointer_motion,
                                                            .button = pointer_button,
                                                            .axis = pointer_axis};

static void seat_capabilities(void *data, struct wl_seat *seat, uint32_t caps)
{
    struct probe *p = data;
    // Capabilities can be announced again; the check avoids a second pointer object, which would
    // print each button event twice.
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !p->pointer) {
        p->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(p->pointer, &pointer_listener, p);
    }
}
static void seat_name(void *data, struct wl_seat *seat, const char *name)
{
    (void)data, (void)seat, (void)name;
}
static const struct wl_seat_listener seat_listener = {seat_capabilities, seat_name};

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version)
{
    struct probe *p = data;
    (void)version;
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        p->compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    else if (strcmp(interface, wp_presentation_interface.name) == 0)
        p->presentation = wl_registry_bind(registry, name, &wp_presentation_interface, 1);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        p->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
        p->wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
        xdg_wm_base_add_listener(p->wm_base, &wm_base_listener, p);
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && !p->seat) {
        // Version 3: no pointer frame events.
        p->seat = wl_registry_bind(registry, name, &wl_seat_interface, 3);
        wl_seat_add_listener(p->seat, &seat_listener, p);
    }
}
static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data, (void)registry, (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(void)
{
    struct probe p = {0};
    p.display = wl_display_connect(NULL);
    if (!p.display) {
        fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(p.display);
    wl_registry_add_listener(registry, &registry_listener, &p);
    wl_display_roundtrip(p.display);
    // The first roundtrip brings the globals and binds them. The second brings the events of the
    // newly bound objects, such as the seat's capabilities, from which the pointer is made.
    wl_display_roundtrip(p.display);
    // The presentation interface is not demanded here; without it, button lines still appear but
    // no greys are swapped.
    if (!p.compositor || !p.shm || !p.wm_base || !p.seat) {
        fprintf(stderr, "the compositor lacks wl_compositor, wl_shm, xdg_wm_base or wl_seat\n");
        return 1;
    }
    p.surface = wl_compositor_create_surface(p.compositor);
    p.xdg_surface = xdg_wm_base_get_xdg_surface(p.wm_base, p.surface);
    xdg_surface_add_listener(p.xdg_surface, &xdg_surface_listener, &p);
    p.toplevel = xdg_surface_get_toplevel(p.xdg_surface);
    xdg_toplevel_add_listener(p.toplevel, &toplevel_listener, &p);
    xdg_toplevel_set_title(p.toplevel, "press probe");
    xdg_toplevel_set_fullscreen(p.toplevel, NULL);
    // xdg-shell wants a first commit without a buffer. The compositor answers with a configure,
    // and xdg_surface_configure attaches the first picture.
    wl_surface_commit(p.surface);
    // Sends pending requests, waits for events and runs the listeners, until the connection fails.
    while (wl_display_dispatch(p.display) != -1) {}
    return 0;
}
