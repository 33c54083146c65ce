"""A light run of the real program as a native Wayland client of GNOME's
compositor (mutter, headless, started by the test): the name is typed and
the trial window pressed through the compositor's remote desktop input, the
buttons pressed through the accessibility bus, and the times read back from
the results table. The tiger's onsets must come from the compositor's
presentation feedback."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import Program, app_accessible, results_table_cells, time_text_ms, wait_for, walk  # noqa: E402

TRIALS = 5
TIME_TEXT = re.compile(r"^(\d+秒　)?\d+m秒$")
SCREEN = (1280, 1024)
TITLE_SIZE = (350, 248)
LIGHT_COMMAND = (88 + 76, 8 + 18)  # the middle of 光の刺激 in the title window
BTN_LEFT = 0x110
XK_RETURN = 0xFF0D


class Mutter:
    """mutter, headless with one virtual monitor, on a bus and a runtime
    folder of its own; new windows centred, so that the test knows where
    the title window is."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="miltoa-mutter-")
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        settings = os.path.join(self.folder, "config", "glib-2.0", "settings")
        os.makedirs(settings)
        with open(os.path.join(settings, "keyfile"), "w") as f:
            f.write("[org/gnome/mutter]\ncenter-new-windows=true\n")
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.bus.stdout.readline().strip()
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, DBUS_SESSION_BUS_ADDRESS=self.address,
                   GSETTINGS_BACKEND="keyfile", XDG_CONFIG_HOME=os.path.join(self.folder, "config"))
        env.pop("DISPLAY", None)
        self.log = open(os.path.join(self.folder, "mutter.log"), "w")
        self.proc = subprocess.Popen(
            ["mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor", "%dx%d" % SCREEN,
             "--wayland-display=wayland-miltoa"], env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.socket = os.path.join(runtime, "wayland-miltoa")
        wait_for(lambda: os.path.exists(self.socket) or self.proc.poll() is not None, 20, 0.1,
                 "mutter's socket")
        if self.proc.poll() is not None:
            raise RuntimeError("mutter ended: " + self.log_text())

    def log_text(self):
        with open(self.log.name) as f:
            return f.read()[-3000:]

    def stop(self):
        for proc in (self.proc, self.bus):
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.log.close()
        self.bus.stdout.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class RemoteInput:
    """Keys and pointer through mutter's remote desktop D-Bus interface: the
    events go through the compositor as a real device's would."""

    SESSION = "org.gnome.Mutter.RemoteDesktop.Session"

    def __init__(self, address):
        from gi.repository import Gio, GLib
        self.GLib = GLib
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        wait_for(lambda: self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                   "NameHasOwner", ("s", ("org.gnome.Mutter.RemoteDesktop",)))[0],
                 20, 0.1, "mutter's remote desktop service")
        self.session = self.call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                                 "org.gnome.Mutter.RemoteDesktop", "CreateSession")[0]
        self.session_call("Start")

    def call(self, name, path, interface, method, args=None):
        parameters = self.GLib.Variant("(%s)" % args[0], args[1]) if args else None
        return self.bus.call_sync(name, path, interface, method, parameters, None, 0, 5000, None).unpack()

    def session_call(self, method, args=None):
        return self.call("org.gnome.Mutter.RemoteDesktop", self.session, self.SESSION, method, args)

    def key(self, keysym):
        for pressed in (True, False):
            self.session_call("NotifyKeyboardKeysym", ("ub", (keysym, pressed)))

    def type_text(self, text):
        for c in text:
            self.key(ord(c))
            time.sleep(0.03)

    def click(self, x, y, button=BTN_LEFT):
        # Relative motion only (absolute needs a screen cast): into the top
        # left corner first, where the pointer stops, then to the point.
        self.session_call("NotifyPointerMotionRelative", ("dd", (-10 * SCREEN[0], -10 * SCREEN[1])))
        self.session_call("NotifyPointerMotionRelative", ("dd", (float(x), float(y))))
        for pressed in (True, False):
            self.session_call("NotifyPointerButton", ("ib", (button, pressed)))

    def stop(self):
        try:
            self.session_call("Stop")
        except Exception:
            pass
        self.bus.close_sync(None)


def window(name):
    app = app_accessible()
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and child.name == name:
            return child
    return None


def wait_window(name, timeout=15.0):
    return wait_for(lambda: window(name), timeout, 0.1, f"window {name}")


def press_button(parent, name):
    for node in walk(parent):
        if node.name == name and node.getRoleName() == "push button":
            node.queryAction().doAction(0)
            return
    raise AssertionError(f"no button {name}")


class NativeWayland(unittest.TestCase):
    def setUp(self):
        if not shutil.which("mutter"):
            self.skipTest("needs mutter (scripts/setup.sh installs it)")
        self.mutter = Mutter()
        self.addCleanup(self.mutter.stop)
        self.input = RemoteInput(self.mutter.address)
        self.addCleanup(self.input.stop)
        self.program = Program()
        self.addCleanup(self.program.remove)

    def test_light_run(self):
        p = self.program
        env = dict(p.env, WAYLAND_DISPLAY=self.mutter.socket, QT_LOGGING_RULES="miltoa.timing=true",
                   # Without Qt's own title bar the window is exactly its widget, so
                   # the test knows where the centred title window's commands are.
                   QT_WAYLAND_DISABLE_WINDOWDECORATION="1")
        env.pop("DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)
        log_path = os.path.join(p.folder, "stderr.log")
        with open(log_path, "w") as log:
            p.proc = subprocess.Popen([p.exe], env=env, cwd=p.folder, stdout=subprocess.DEVNULL, stderr=log)

        wait_window("氏名入力")
        time.sleep(0.5)
        self.input.type_text("yamada")
        self.input.key(XK_RETURN)
        wait_window("ミルトア")
        # The window is on the bus before the compositor shows it: click
        # again until the trial window opens.
        left, top = ((s - t) // 2 for s, t in zip(SCREEN, TITLE_SIZE))
        for _ in range(5):
            time.sleep(0.5)
            self.input.click(left + LIGHT_COMMAND[0], top + LIGHT_COMMAND[1])
            try:
                trial = wait_window("光の刺激", 3)
                break
            except TimeoutError:
                pass
        else:
            self.fail("the title window's 光の刺激 did not open the trial window")
        time.sleep(1.0)
        press_button(trial, "Start !")
        for _ in range(TRIALS):
            p.next_stimulus()
            time.sleep(0.6)
            # The trial window fills the screen.
            self.input.click(SCREEN[0] // 2, SCREEN[1] // 2)
            result = wait_window("反応した秒数")
            time.sleep(0.1)
            press_button(result, "OK")
            wait_for(lambda: not window("反応した秒数"), 10, 0.1, "the result window closed")
        wait_for(lambda: not window("光の刺激"), 10, 0.1, "the trial window closed")

        cells = results_table_cells()
        self.assertEqual(cells[1][0], "光の刺激")
        times = cells[1][1:7]
        for text in times:
            self.assertRegex(text, TIME_TEXT)
        ms = [time_text_ms(t) for t in times[:5]]
        self.assertTrue(all(150 <= t <= 3000 for t in ms), ms)

        p.end()
        with open(log_path) as f:
            log = f.read()
        self.assertIn("miltoa.timing: chosen: Wayland presentation feedback\n", log)
        self.assertNotIn("from the clock", log)
        self.assertEqual(log.count("frame presented"), TRIALS, log)


if __name__ == "__main__":
    unittest.main()
