#pragma once
// Work the first window would wait for on the window thread, started early on
// threads of its own so that it overlaps the program's own start: the font
// configuration's setup, which the first text needs, and the connection to
// the session bus, which the accessibility bridge waits for when the first
// widget is made (with no session bus, D-Bus starts one through dbus-launch,
// some 10 ms). Each is made once and shared: the window thread later finds it
// ready, or waits for the rest. Where the platform has neither, it does
// nothing.

#include <thread>

class StartupWarmUp
{
public:
    // Starts the font configuration's setup. Made after the helper process
    // was forked, which has to happen while the program is one thread.
    StartupWarmUp();
    ~StartupWarmUp();

    // Once the application exists.
    void connectSessionBus();

private:
    std::thread m_fonts;
    std::thread m_bus;
};
