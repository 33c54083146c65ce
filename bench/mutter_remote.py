"""The desktop timing bench's hands and eyes on GNOME's compositor (mutter):
input through its RemoteDesktop D-Bus service, the screen through a
ScreenCast of the monitor read by bench/screencast_frames.c.

Both sessions belong to this process's bus connection: mutter ends them when
it goes away."""

import os
import subprocess
import threading
import time

from gi.repository import Gio, GLib

RD_NAME = "org.gnome.Mutter.RemoteDesktop"
RD_PATH = "/org/gnome/Mutter/RemoteDesktop"
SC_NAME = "org.gnome.Mutter.ScreenCast"
SC_PATH = "/org/gnome/Mutter/ScreenCast"

BTN_LEFT = 0x110
KEYSYMS = {"Return": 0xFF0D, "space": 0x20, "BackSpace": 0xFF08}


class Frame:
    __slots__ = ("pts", "arrived", "rgb")

    def __init__(self, pts, arrived, rgb):
        self.pts, self.arrived, self.rgb = pts, arrived, rgb


class Desktop:
    def __init__(self, frames_exe, dump=None, monitor="Meta-0"):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        rd_session = self._call(RD_NAME, RD_PATH, RD_NAME, "CreateSession", None, "(o)")[0]
        self.rd_session = rd_session
        session_id = self._call(RD_NAME, rd_session, "org.freedesktop.DBus.Properties", "Get",
                                GLib.Variant("(ss)", (RD_NAME + ".Session", "SessionId")), "(v)")[0]
        sc_session = self._call(SC_NAME, SC_PATH, SC_NAME, "CreateSession",
                                GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", session_id)},)),
                                "(o)")[0]
        self.stream = self._call(SC_NAME, sc_session, SC_NAME + ".Session", "RecordMonitor",
                                 GLib.Variant("(sa{sv})", (monitor, {"cursor-mode": GLib.Variant("u", 0)})),
                                 "(o)")[0]
        node = []
        sub = self.bus.signal_subscribe(SC_NAME, SC_NAME + ".Stream", "PipeWireStreamAdded", self.stream, None,
                                        Gio.DBusSignalFlags.NONE,
                                        lambda *args: node.append(args[5].unpack()[0]))
        self._call(RD_NAME, rd_session, RD_NAME + ".Session", "Start", None, None)
        ctx = GLib.MainContext.default()
        end = time.monotonic() + 10
        while not node and time.monotonic() < end:
            ctx.iteration(False)
            time.sleep(0.01)
        self.bus.signal_unsubscribe(sub)
        if not node:
            raise RuntimeError("the screencast named no PipeWire stream")
        self.node = node[0]
        self.frames = []  # every frame seen, in order
        self.frames_changed = threading.Condition()
        self.dump = dump
        args = [frames_exe, str(self.node)] + (["--dump", dump] if dump else [])
        self.reader = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.reader_log = []
        threading.Thread(target=self._read_frames, daemon=True).start()
        threading.Thread(target=self._read_log, daemon=True).start()

    def _call(self, name, path, iface, method, params, reply):
        result = self.bus.call_sync(name, path, iface, method, params,
                                    GLib.VariantType(reply) if reply else None,
                                    Gio.DBusCallFlags.NONE, 5000, None)
        return result.unpack() if result is not None else None

    def _read_frames(self):
        for line in self.reader.stdout:
            parts = line.split()
            if len(parts) != 3:
                continue
            frame = Frame(int(parts[0]) / 1e9, int(parts[1]) / 1e9, None if parts[2] == "none" else parts[2])
            with self.frames_changed:
                self.frames.append(frame)
                self.frames_changed.notify_all()

    def _read_log(self):
        for line in self.reader.stderr:
            self.reader_log.append(line.rstrip())

    def wait_frames(self, count, timeout=5.0):
        with self.frames_changed:
            return self.frames_changed.wait_for(lambda: len(self.frames) >= count, timeout)

    def screenshot(self, timeout=2.0):
        """The latest frame as (width, height, rgb bytes), from the reader's
        copy (needs dump)."""
        try:
            before = os.stat(self.dump).st_mtime_ns
        except OSError:
            before = None
        self.reader.send_signal(10)  # SIGUSR1: the latest frame is written
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                if os.stat(self.dump).st_mtime_ns != before:
                    break
            except OSError:
                pass
            time.sleep(0.05)
        with open(self.dump, "rb") as f:
            data = f.read()
        header, _, rest = data.partition(b"\n255\n")
        w, h = map(int, header.split()[1:3])
        return w, h, rest

    # ---- input -----------------------------------------------------------

    def _notify(self, method, signature, values):
        self.bus.call_sync(RD_NAME, self.rd_session, RD_NAME + ".Session", method,
                           GLib.Variant(signature, values), None, Gio.DBusCallFlags.NONE, 5000, None)

    def move(self, x, y):
        self._notify("NotifyPointerMotionAbsolute", "(sdd)", (self.stream, float(x), float(y)))

    def button(self, pressed):
        """Presses or releases the left button; returns the monotonic time
        just before the call was handed to the bus, and how long the call
        took until mutter's reply."""
        params = GLib.Variant("(ib)", (BTN_LEFT, pressed))
        t = time.monotonic()
        self.bus.call_sync(RD_NAME, self.rd_session, RD_NAME + ".Session", "NotifyPointerButton", params, None,
                           Gio.DBusCallFlags.NONE, 5000, None)
        return t, time.monotonic() - t

    def click(self, x, y):
        self.move(x, y)
        time.sleep(0.05)
        self.button(True)
        time.sleep(0.03)
        self.button(False)

    def key(self, name):
        keysym = KEYSYMS[name] if name in KEYSYMS else ord(name)
        self._notify("NotifyKeyboardKeysym", "(ub)", (keysym, True))
        self._notify("NotifyKeyboardKeysym", "(ub)", (keysym, False))

    def type_text(self, text):
        for ch in text:
            self.key(ch)
            time.sleep(0.03)

    def close(self):
        try:
            self._call(RD_NAME, self.rd_session, RD_NAME + ".Session", "Stop", None, None)
        except GLib.Error:
            pass
        self.reader.terminate()
        try:
            self.reader.wait(5)
        except subprocess.TimeoutExpired:
            self.reader.kill()
