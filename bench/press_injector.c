/* Presses the left button through mutter's RemoteDesktop service from a
 * session of its own, for the desktop bench. Each press or release is one
 * D-Bus call written to the bus socket on this thread right after the clock
 * is read, so the bench's truth for a press is the moment its message
 * leaves, with no worker thread or interpreter in between.
 *
 * stdin: one line "down" or "up" a press or release.
 * stdout: "ready" once the session has started, then for every line read
 * "t SECONDS MS": CLOCK_MONOTONIC just before the call was written, and how
 * long the call took until mutter's reply. */
#include <dbus/dbus.h>

#include <stdio.h>
#include <string.h>
#include <time.h>

#define RD_NAME "org.gnome.Mutter.RemoteDesktop"
#define RD_PATH "/org/gnome/Mutter/RemoteDesktop"
#define BTN_LEFT 0x110

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static DBusMessage *call(DBusConnection *bus, DBusMessage *message)
{
    DBusError error;
    dbus_error_init(&error);
    DBusMessage *reply = dbus_connection_send_with_reply_and_block(bus, message, 5000, &error);
    dbus_message_unref(message);
    if (!reply) {
        fprintf(stderr, "press_injector: %s: %s\n", error.name, error.message);
        dbus_error_free(&error);
    }
    return reply;
}

int main(void)
{
    DBusError error;
    dbus_error_init(&error);
    DBusConnection *bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (!bus) {
        fprintf(stderr, "press_injector: no session bus: %s\n", error.message);
        return 1;
    }
    DBusMessage *reply = call(bus, dbus_message_new_method_call(RD_NAME, RD_PATH, RD_NAME, "CreateSession"));
    const char *path = NULL;
    if (!reply || !dbus_message_get_args(reply, &error, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID))
        return 1;
    char session[256];
    snprintf(session, sizeof session, "%s", path);
    dbus_message_unref(reply);
    reply = call(bus, dbus_message_new_method_call(RD_NAME, session, RD_NAME ".Session", "Start"));
    if (!reply)
        return 1;
    dbus_message_unref(reply);
    printf("ready\n");
    fflush(stdout);

    char line[64];
    while (fgets(line, sizeof line, stdin)) {
        const dbus_int32_t button = BTN_LEFT;
        const dbus_bool_t pressed = strncmp(line, "down", 4) == 0;
        DBusMessage *notify
            = dbus_message_new_method_call(RD_NAME, session, RD_NAME ".Session", "NotifyPointerButton");
        dbus_message_append_args(notify, DBUS_TYPE_INT32, &button, DBUS_TYPE_BOOLEAN, &pressed, DBUS_TYPE_INVALID);
        const double sent = now();
        reply = call(bus, notify);
        const double took = now() - sent;
        if (!reply)
            return 1;
        dbus_message_unref(reply);
        printf("t %.9f %.3f\n", sent, took * 1000);
        fflush(stdout);
    }
    return 0;
}
