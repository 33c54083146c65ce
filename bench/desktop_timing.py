#!/usr/bin/env python3
"""Desktop timing bench: a robot pupil measures ミルトア's light times on
GNOME's compositor (mutter, headless, one virtual 1280x1024 monitor), with
the program running through Xwayland or natively on Wayland.

The truth is what a person would see and when the press really reached the
compositor:

- tiger onset: the pts of the first frame of mutter's own screencast of the
  monitor whose middle pixel shows the tiger rather than the meadow (mutter
  stamps each frame on CLOCK_MONOTONIC when it paints it; frames come only
  when the screen changed, at most 60 a second), read by
  bench/screencast_frames.c;
- press: the monotonic clock read just before the button press is handed to
  mutter's RemoteDesktop service on the session bus.

The reported times are read from the results table through the
accessibility bus. Through Xwayland the bench also sees the X server's stamp
of each press (XInput 2 raw events on the root window, the same stamp the
program's press event carries), so it splits the error into the press's
part and the onset's part.

usage: desktop_timing.py BUILD_DIR FRAMES_EXE --setup xwayland|wayland
                         [--light N] [--seed S] [--json FILE]
       desktop_timing.py --compare SETUP RUN1.json RUN2.json
"""
import argparse
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
sys.path.insert(0, os.path.dirname(__file__))
import driver  # noqa: E402
from mutter_remote import Desktop  # noqa: E402
from timing import error_parts, pct, timer_lateness, wait_lateness  # noqa: E402

MONITOR_W, MONITOR_H = 1280, 1024
START_GAP = 63  # the light window's Start button: its bottom above the window's bottom
START_HEIGHT = 65


def stats(values):
    return {
        "n": len(values),
        "mean_ms": statistics.mean(values),
        "median_ms": statistics.median(values),
        "sd_ms": statistics.stdev(values) if len(values) > 1 else 0.0,
        "min_ms": min(values),
        "max_ms": max(values),
        "p99_ms": pct(values, 99),
    }


# ---- windows, through the accessibility bus ---------------------------------

def showing_window(name):
    """The program's top-level window of that name that is on the screen."""
    try:
        app = driver.app_accessible()
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is None or w.name != name:
                continue
            state = w.getState()
            if state.contains(pyatspi.STATE_SHOWING) or state.contains(pyatspi.STATE_VISIBLE):
                e = w.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if e.width > 0 and e.height > 0:
                    return w
    except GLib.Error:
        pass  # a window went away while it was being read
    return None


def wait_window(name, timeout=15.0, interval=0.05):
    return driver.wait_for(lambda: showing_window(name), timeout, interval, f"window {name}")


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


class XPressStamps:
    """The X server's stamps of button presses (XInput 2 raw events on the
    root window of Xwayland), with the time each was read here."""

    def __init__(self):
        from Xlib import display
        from Xlib.ext import xinput
        self.d = display.Display()
        self.d.xinput_query_version()
        self.d.screen().root.xinput_select_events([(xinput.AllMasterDevices, xinput.RawButtonPressMask)])
        self.d.flush()
        self.raw = xinput.RawButtonPress
        self.stamps = []  # (read here, X time in ms)
        self.lock = threading.Lock()
        threading.Thread(target=self._loop, daemon=True).start()

    def _loop(self):
        while True:
            e = self.d.next_event()
            if getattr(e, "evtype", None) == self.raw and isinstance(getattr(e, "data", None), (bytes, bytearray)):
                stamp = int.from_bytes(e.data[2:6], "little")
                with self.lock:
                    self.stamps.append((time.monotonic(), stamp))

    def after(self, t, timeout=1.0):
        """The X time (ms) of the first press read after t."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            with self.lock:
                for read, stamp in self.stamps:
                    if read >= t:
                        return stamp
            time.sleep(0.005)
        return None


class XFocus:
    """The name of the X window that has the keyboard (Xwayland)."""

    def __init__(self):
        from Xlib import X, display
        self.d = display.Display()
        self.none = (X.NONE, X.PointerRoot)
        self.utf8 = self.d.intern_atom("UTF8_STRING")
        self.net_wm_name = self.d.intern_atom("_NET_WM_NAME")

    def name(self):
        w = self.d.get_input_focus().focus
        for _ in range(4):
            if isinstance(w, int) or w in self.none:
                return None
            prop = w.get_full_property(self.net_wm_name, self.utf8)
            if prop is not None:
                return prop.value.decode("utf-8", "replace")
            w = w.query_tree().parent
        return None


class PressInjector:
    """Presses through bench/press_injector.c: a RemoteDesktop session of its
    own whose calls are written to the bus on its own thread right after its
    clock read, instead of through Python's GDBus and its worker thread."""

    def __init__(self, exe):
        self.proc = subprocess.Popen([exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        if self.proc.stdout.readline().strip() != "ready":
            raise RuntimeError("the press injector did not start its session")

    def button(self, pressed):
        """As Desktop.button: the time the call left, and how long it took."""
        self.proc.stdin.write("down\n" if pressed else "up\n")
        self.proc.stdin.flush()
        words = self.proc.stdout.readline().split()
        return float(words[1]), float(words[2]) / 1000

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(5)


def presser(desktop, injector_exe):
    """What the trial presses go through: the injector when given."""
    return PressInjector(injector_exe) if injector_exe else desktop


class Robot:
    def __init__(self, build, frames_exe, setup, seed, injector_exe=None):
        self.setup = setup
        folder = tempfile.mkdtemp(prefix="miltoa-desktop-timing-")
        self.trace = os.path.join(folder, "trace.txt")
        self.dump = os.path.join(folder, "screen.ppm")
        # Screenshots (a copy of every frame in the reader) only where the
        # windows have to be found on the screen.
        self.desktop = Desktop(frames_exe, dump=self.dump if setup == "wayland" else None)
        self.presser = presser(self.desktop, injector_exe)
        self.program = driver.Program(folder=folder)
        env = dict(os.environ, MILTOA_TIMING_TRACE=self.trace)
        for key in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM"):
            env.pop(key, None)
        if setup == "xwayland":
            env.update(DISPLAY=os.environ["XWAYLAND_DISPLAY"], XAUTHORITY=os.environ["XWAYLAND_AUTHORITY"],
                       QT_QPA_PLATFORM="xcb")
        else:
            env.update(WAYLAND_DISPLAY=os.environ["WAYLAND_NAME"], QT_QPA_PLATFORM="wayland")
        self.program.env = env
        self.x_stamps = None
        if setup == "xwayland":
            os.environ["DISPLAY"] = os.environ["XWAYLAND_DISPLAY"]
            os.environ["XAUTHORITY"] = os.environ["XWAYLAND_AUTHORITY"]
            self.x_stamps = XPressStamps()
            self.x_focus = XFocus()
        self.rng = random.Random(seed)
        self.pairs = []  # (reported, true) per trial
        self.press_errors = []  # program's press stamp - injection (ms), through Xwayland
        self.split = []  # (error, press error) per trial where both are known
        self.moments = []  # (kind, tiger frame pts, injection) per trial, for the trace split
        self.parts = []
        self.since_enter = []  # (trial, Enter sent to the tiger's frame in ms)
        self.lateness = []  # onset - (Enter sent + scheduled wait) (ms)
        self.press_calls = []  # the press's D-Bus call until mutter's reply (ms)
        self.seen_after = []  # the tiger's frame arrived here after its pts (ms)
        self.gap_before = []  # the tiger's frame after the frame before it (ms)
        self.events = []  # (time, what) for the frames log
        self.ok_clicks = 0  # result windows without the keyboard, closed by a click on OK

    # -- helpers --

    def screenshot(self):
        # The reader keeps a copy of the latest frame and writes it.
        for _ in range(3):
            try:
                return self.desktop.screenshot()
            except (OSError, ValueError):
                time.sleep(0.2)
        raise RuntimeError("no screenshot")

    def find_colour(self, rgb, box=(152, 37)):
        """The middle of the box-sized place with the most pixels of that
        exact colour on the screen (each title command is one colour)."""
        w, h, data = self.screenshot()
        needle = bytes(rgb)
        cell = 8
        counts = {}
        i = data.find(needle)
        while i >= 0:
            if i % 3 == 0:
                key = (i // 3 % w // cell, i // 3 // w // cell)
                counts[key] = counts.get(key, 0) + 1
            i = data.find(needle, i + 1)
        if not counts:
            raise RuntimeError(f"colour {rgb} not on the screen")
        bw, bh = box[0] // cell, box[1] // cell

        def inside(cx, cy):
            return sum(counts.get((cx + dx, cy + dy), 0) for dx in range(bw) for dy in range(bh))

        best = max(((cx - dx, cy - dy) for cx, cy in counts for dx in range(bw) for dy in range(bh)),
                   key=lambda c: inside(*c))
        return best[0] * cell + box[0] // 2, best[1] * cell + box[1] // 2

    def start(self):
        self.desktop.wait_frames(1, 5)
        # The program's timing log says where each onset came from.
        self.log_path = os.path.join(self.program.folder, "program.log")
        self.program.env["QT_LOGGING_RULES"] = "miltoa.timing.debug=true"
        with open(self.log_path, "w") as log:
            self.program.proc = subprocess.Popen([self.program.exe], env=self.program.env, cwd=self.program.folder,
                                                 stdout=subprocess.DEVNULL, stderr=log)
        wait_window("氏名入力", 20)
        time.sleep(0.7)
        self.desktop.type_text("robot")
        self.desktop.key("Return")
        wait_window("ミルトア")

    def open_light_run(self):
        def maximised():
            w = showing_window("光の刺激")
            return w if w and extents(w)[2] > MONITOR_W * 0.8 else None

        trial = None
        for attempt in range(3):
            title = wait_window("ミルトア")
            self.settle()
            if self.setup == "xwayland":
                x, y, _, _ = extents(title)
                at = (x + 160, y + 26)
            else:
                # Natively the compositor places the window and the program
                # does not learn where: find the command by its colour.
                at = self.find_colour((255, 255, 0))
            self.desktop.click(*at)
            try:
                trial = driver.wait_for(maximised, 5, 0.1, "the light window, maximised")
                break
            except TimeoutError:
                print(f"the light command at {at} did not open the light window", file=sys.stderr)
        if trial is None:
            raise TimeoutError("no light window")
        x, y, w, h = extents(trial)
        if self.setup == "wayland":
            # Window-relative extents: maximised, with the decoration's
            # border left, right and below and its title bar above.
            border = (MONITOR_W - w) // 2
            x, y = border, MONITOR_H - border - h
        return x, y, w, h

    def dismiss_result(self):
        """Presses Enter in the result window once it has the keyboard;
        returns when Enter was sent, which is when the next wait starts,
        give or take its delivery."""
        # Polled gently: the program answers the accessibility bus on its
        # window thread.
        def active():
            # Natively the window says it is shown before the compositor
            # has given it the keyboard; Qt on X11 does not say it is
            # active, there the X server's input focus tells.
            w = showing_window("反応した秒数")
            if w is None:
                return None
            if self.setup == "wayland":
                return w if w.getState().contains(pyatspi.STATE_ACTIVE) else None
            return w if self.x_focus.name() == "反応した秒数" else None

        try:
            dialog = driver.wait_for(lambda: showing_window("反応した秒数"), 10, 0.05, "the result window")
        except TimeoutError:
            app = driver.app_accessible()
            shown = [app.getChildAtIndex(i).name for i in range(app.childCount)
                     if app.getChildAtIndex(i).getState().contains(pyatspi.STATE_SHOWING)]
            print(f"no result window; on the screen: {shown}", file=sys.stderr)
            raise
        try:
            driver.wait_for(active, 2 if self.setup == "xwayland" else 10, 0.05, "the result window, with the keyboard")
        except TimeoutError:
            # mutter sometimes keeps the keyboard on the trial window (its
            # focus stealing prevention): click OK as a pupil would.
            ok = next((n for n in driver.walk(dialog) if n.getRoleName() == "push button"), None)
            if ok is None:
                raise
            x, y, w, h = extents(ok)
            self.desktop.move(x + w // 2, y + h // 2)
            time.sleep(0.05)
            sent, _ = self.desktop.button(True)
            self.desktop.button(False)
            self.ok_clicks += 1
            driver.wait_for(lambda: not showing_window("反応した秒数"), 5, 0.05, "the result window closed")
            self.desktop.move(MONITOR_W // 2, MONITOR_H // 2)
            return sent
        time.sleep(0.05)
        for _ in range(3):
            sent = time.monotonic()
            self.desktop.key("Return")
            try:
                driver.wait_for(lambda: not showing_window("反応した秒数"), 5, 0.05, "the result window closed")
                return sent
            except TimeoutError:
                print("Enter did not close the result window; again", file=sys.stderr)
                driver.wait_for(active, 5, 0.05, "the result window, with the keyboard")
        raise TimeoutError("the result window stays")

    def tiger(self, after, baseline):
        """The first frame showing the tiger: the first change after the
        first frame painted after `after` (the Start click, the Enter that
        closed the result window) that shows the meadow. Through Xwayland
        the result window lies over the middle of the screen."""
        frames = self.desktop.frames
        cond = self.desktop.frames_changed

        def meadow():
            return next((k for k in range(len(frames)) if frames[k].pts >= after and frames[k].rgb == baseline),
                        None)

        with cond:
            if not cond.wait_for(lambda: meadow() is not None, 5):
                raise TimeoutError("the meadow did not come back")
            i = meadow()

            def changed():
                return next((k for k in range(i + 1, len(frames))
                             if frames[k].rgb is not None and frames[k].rgb != baseline), None)

            if not cond.wait_for(lambda: changed() is not None, 10):
                raise TimeoutError("no tiger")
            k = changed()
            return k, frames[k], frames[k - 1]

    def settle(self, quiet=0.7, timeout=15):
        """Waits until no frame has come for a while (the compositor's
        frames come well after the windows say they are shown); returns the
        middle pixel then."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            n = len(self.desktop.frames)
            time.sleep(quiet)
            if len(self.desktop.frames) == n and self.desktop.frames[-1].rgb is not None:
                return self.desktop.frames[-1].rgb
        raise TimeoutError("the screen did not settle")

    def run(self):
        x, y, w, h = self.open_light_run()
        baseline = self.settle()
        clicked = time.monotonic()
        self.desktop.click(x + w // 2, y + h - START_GAP - START_HEIGHT // 2)  # Start: the first wait begins
        self.desktop.move(MONITOR_W // 2, MONITOR_H // 2)
        wait_started = None  # not known closely enough to judge the timer
        after = clicked
        truths, press_errors = [], []
        for _ in range(5):
            k, frame, before = self.tiger(after, baseline)
            onset = frame.pts
            self.seen_after.append((frame.arrived - frame.pts) * 1000)
            self.gap_before.append((frame.pts - before.pts) * 1000)
            if wait_started is not None:
                self.since_enter.append((len(self.moments), (onset - wait_started) * 1000))
            delay = self.rng.uniform(0.150, 0.450)
            while time.monotonic() < onset + delay - 0.003:
                time.sleep(0.001)
            while time.monotonic() < onset + delay:
                pass
            pressed, took = self.presser.button(True)
            self.presser.button(False)
            self.press_calls.append(took * 1000)
            truths.append((pressed - onset) * 1000)
            self.moments.append(("light", onset, pressed))
            self.events.append((pressed, f"press, tiger frame pts {onset:.6f}"))
            press_error = None
            if self.x_stamps:
                stamp = self.x_stamps.after(pressed)
                if stamp is not None:
                    # The program's stamp: the X time's millisecond, at its middle.
                    ms_now = int(time.monotonic() * 1000)
                    age = (ms_now - stamp) % 2**32
                    press_error = ((ms_now - age) + 0.5) - pressed * 1000
            press_errors.append(press_error)
            wait_started = after = self.dismiss_result()
        wait_window("ミルトア")
        time.sleep(0.3)
        return truths, press_errors

    def collect(self, trials):
        for _ in range((trials + 4) // 5):
            truths, press_errors = self.run()
            row = driver.results_table_cells()[-1]
            reported = [driver.time_text_ms(t) for t in row[1:6]]
            for rep, truth, pe in zip(reported, truths, press_errors):
                self.pairs.append((rep, truth))
                if pe is not None:
                    self.press_errors.append(pe)
                    self.split.append((rep - truth, pe))

    def onset_sources(self):
        """How many light onsets the program's timing log says came from the
        clock rather than the display server, and its presentation lines."""
        try:
            with open(self.log_path, errors="replace") as f:
                lines = f.read().splitlines()
        except (OSError, AttributeError):
            return None
        return {"from_clock": sum("onset from the clock" in l for l in lines),
                "presented_after_commit_ms": [float(l.split("presented ")[1].split(" ms")[0])
                                              for l in lines if "frame presented" in l and " ms after" in l]}

    def end(self):
        self.timer_late = timer_lateness(self.trace)
        # The Linux program's steady clock is the bench's CLOCK_MONOTONIC,
        # as mutter's frame times are: no offset between them.
        self.parts = error_parts(self.trace, self.moments, [0.0] * len(self.moments))["light"]
        self.lateness = wait_lateness(self.trace, self.since_enter)
        self.sources = self.onset_sources()
        self.program.remove()
        if self.presser is not self.desktop:
            self.presser.close()
        self.desktop.close()


def press_probe(frames_exe, probe_exe, presses, seed, injector_exe=None):
    """Presses on a native Wayland window of the bench's own and compares
    the stamp each press carries (wl_pointer's time, mutter's clock when it
    handled the injected press, whole ms) with the injection: what a native
    program that takes that stamp (as its middle millisecond) is off by."""
    desktop = Desktop(frames_exe)
    pressing = presser(desktop, injector_exe)
    env = dict(os.environ, WAYLAND_DISPLAY=os.environ["WAYLAND_NAME"])
    env.pop("DISPLAY", None)
    probe = subprocess.Popen([probe_exe], env=env, stdout=subprocess.PIPE, text=True)
    lines = []
    threading.Thread(target=lambda: [lines.append((time.monotonic(), l.split())) for l in probe.stdout],
                     daemon=True).start()
    rng = random.Random(seed)
    errors, calls, pts_lag, stamped = [], [], [], []
    try:
        driver.wait_for(lambda: any(l[0] == "ready" for _, l in lines), 10, 0.05, "the probe's window")
        time.sleep(1.0)
        desktop.move(MONITOR_W // 2, MONITOR_H // 2)
        time.sleep(0.3)
        for _ in range(presses):
            seen = len(lines)
            pressed, took = pressing.button(True)
            pressing.button(False)
            calls.append(took * 1000)
            press = driver.wait_for(lambda: next((l for _, l in lines[seen:] if l[0] == "button" and l[2] == "1"),
                                                 None), 2, 0.002, "the probe's press")
            stamp = int(press[1])
            ms_now = int(time.monotonic() * 1000)
            age = (ms_now - stamp) % 2**32
            errors.append((ms_now - age) + 0.5 - pressed * 1000)
            stamped.append((pressed, errors[-1]))
            # The probe shows the other grey at each press: mutter's
            # presentation time for it against the screencast frame's pts.
            shown = driver.wait_for(lambda: next((l for _, l in lines[seen:] if l[0] in ("presented", "discarded")),
                                                 None), 2, 0.002, "the probe's presentation feedback")
            if shown[0] == "presented":
                presented = int(shown[1]) / 1e9
                with desktop.frames_changed:
                    desktop.frames_changed.wait_for(
                        lambda: any(f.pts >= pressed and f.rgb == shown[2] for f in desktop.frames), 2)
                    frame = next((f for f in desktop.frames if f.pts >= pressed and f.rgb == shown[2]), None)
                if frame is not None:
                    pts_lag.append((frame.pts - presented) * 1000)
            time.sleep(rng.uniform(0.1, 0.2))
    finally:
        probe.terminate()
        probe.wait(5)
        if pressing is not desktop:
            pressing.close()
        desktop.close()
    result = {"press": stats(errors), "press_call": stats(calls), "presses": stamped}
    if pts_lag:
        result["pts_after_presented"] = stats(pts_lag)
    return result


REPORT_HEAD = """Ground truth and its error budget:
- tiger onset: the pts of the first frame of mutter's screencast of the monitor whose middle pixel shows the
  tiger. mutter takes it on CLOCK_MONOTONIC when it has painted the frame; on a virtual monitor there is no
  scan-out, so that paint is the presentation. The press probe below compares it with mutter's own
  presentation time (wp_presentation) of whole-screen frames of a window of the bench's. Frames come only
  when the screen changed, at most 60 a second; a frame closer than 16.7 ms to the one before would be held
  back and stamped late, so the gap to the frame before the tiger is printed (seconds of still meadow: no
  frame held back); a frame mutter could not hand over would show as a tiger seen only at a later change.
- press: the clock read just before the press is written to the session bus for mutter's RemoteDesktop
  service (by bench/press_injector.c on its own thread; with DESKTOP_PRESSES=gdbus, before Python's GDBus
  hands it to its worker thread, which writes it some time later); the bus daemon and mutter's handling
  follow. Through Xwayland the program's stamp of the press is seen
  (XInput 2 raw events) and so the press error; natively the probe measures wl_pointer's stamp, the one a
  native program takes, on a window of the bench's.
- reported times are whole milliseconds (rounded once), and the press stamp is a whole millisecond: these
  two alone give an SD of about 0.41 ms.
Not seen here: a real monitor's scan-out and refresh, a real mouse's USB and debounce latency."""


def report(result, setup):
    print(f"== {setup}")
    r = result["light"]
    print(f"light: {r['n']} trials; error (reported - true): bias {r['mean_ms']:+.2f} ms, SD {r['sd_ms']:.2f}, "
          f"min {r['min_ms']:+.2f}, max {r['max_ms']:+.2f}, p99 {r['p99_ms']:+.2f}, median {r['median_ms']:+.2f}")
    if "press" in result:
        p, o = result["press"], result["onset"]
        print(f"press error (program's press stamp - injection; the X server's stamp + 0.5 ms): "
              f"mean {p['mean_ms']:+.2f} ms, SD {p['sd_ms']:.2f}, min {p['min_ms']:+.2f}, max {p['max_ms']:+.2f}")
        print(f"onset error (program's onset - first frame with the tiger = press error - error): "
              f"mean {o['mean_ms']:+.2f} ms, SD {o['sd_ms']:.2f}, min {o['min_ms']:+.2f}, max {o['max_ms']:+.2f}")
    else:
        print("press error: not seen from outside natively. A program that takes wl_pointer's stamp gets mutter's "
              "clock when it handled the call (whole ms, taken as its middle): between -0.5 ms and the call's time "
              "until mutter's reply (below) + 0.5 ms; one without reads its own clock when it handles the press")
    if "program_onset" in result:
        o, p = result["program_onset"], result["program_press"]
        print(f"from the program's timing trace: its onset - the first frame with the tiger: mean {o['mean_ms']:+.2f} ms, "
              f"SD {o['sd_ms']:.2f}, min {o['min_ms']:+.2f}, max {o['max_ms']:+.2f}; its press stamp - the "
              f"injection: mean {p['mean_ms']:+.2f} ms, SD {p['sd_ms']:.2f}, min {p['min_ms']:+.2f}, "
              f"max {p['max_ms']:+.2f}")
    if "wait_late" in result:
        print(f"onset - scheduled wait (from Enter sent): median {result['wait_late']['median_ms']:+.2f} ms, "
              f"p99 {result['wait_late']['p99_ms']:+.2f}")
    print(f"tiger frame: arrived here {result['seen_after']['median_ms']:.1f} ms after its pts (median, max "
          f"{result['seen_after']['max_ms']:.1f}); frame before it at least {result['gap_before']['min_ms']:.0f} ms "
          f"earlier")
    if "presented_after_commit" not in result and not result.get("onsets_from_clock"):
        print("program's timing log: nothing about light onsets")
    elif "onsets_from_clock" in result:
        line = f"program's timing log: {result['onsets_from_clock']} light onsets from its own clock"
        if "presented_after_commit" in result:
            p = result["presented_after_commit"]
            line += (f"; {p['n']} from presentation feedback, presented {p['median_ms']:.2f} ms after the commit "
                     f"(median, max {p['max_ms']:.2f})")
        print(line)
    if result.get("ok_clicks"):
        print(f"result windows the compositor gave no keyboard, closed with a click on OK: {result['ok_clicks']}")
    print(f"press call until mutter's reply: median {result['press_call']['median_ms']:.2f} ms, "
          f"max {result['press_call']['max_ms']:.2f}")
    if "timer_late" in result:
        t = result["timer_late"]
        print(f"wait timer, late against its due time inside the program: median {t['median_ms']:.3f} ms, "
              f"p99 {t['p99_ms']:.3f}, max {t['max_ms']:.3f} ({t['n']} waits)")


def compare(setup, a_path, b_path, probe_path=None):
    a, b = (json.load(open(f)) for f in (a_path, b_path))
    d = abs(a["light"]["mean_ms"] - b["light"]["mean_ms"])
    verdict = "agree" if d <= 0.5 else "DISAGREE (the machine was not quiet, or the error is not steady: see SD)"
    print(f"{setup} light: bias {a['light']['mean_ms']:+.2f} ms vs {b['light']['mean_ms']:+.2f} ms, "
          f"difference {d:.2f} ms: {verdict}")
    if all("program_press" in r for r in (a, b)):
        # The program's own trace splits the bias into its onset and its
        # press stamp, trial by trial.
        onset = (a["program_onset"]["mean_ms"] + b["program_onset"]["mean_ms"]) / 2
        press = (a["program_press"]["mean_ms"] + b["program_press"]["mean_ms"]) / 2
        print(f"{setup} light: from the program's timing trace, its onset - the first frame with the tiger "
              f"{onset:+.2f} ms, its press stamp - the injection {press:+.2f} ms (both runs)")
    if setup == "wayland" and probe_path and os.path.exists(probe_path):
        probe = json.load(open(probe_path))["press"]["mean_ms"]
        print(f"{setup}: the same stamp on the bench's own window (the probe): {probe:+.2f} ms after the injection")


def main():
    sys.setswitchinterval(0.0002)
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?")
    ap.add_argument("frames_exe", nargs="?")
    ap.add_argument("--setup", choices=("xwayland", "wayland"))
    ap.add_argument("--light", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--json")
    ap.add_argument("--frames-log", help="write every screencast frame (pts, arrival, colour) to this file")
    ap.add_argument("--compare", nargs=3, metavar=("SETUP", "RUN1", "RUN2"))
    ap.add_argument("--probe-json", help="with --compare: the native press probe's figures")
    ap.add_argument("--head", action="store_true", help="print the truth's error budget")
    ap.add_argument("--press-probe", metavar="EXE", help="only press on this native window N times (--light)")
    ap.add_argument("--injector", metavar="EXE",
                    help="press through bench/press_injector.c rather than Python's GDBus")
    args = ap.parse_args()
    if args.head:
        print(REPORT_HEAD)
        return
    if args.press_probe:
        r = press_probe(os.path.abspath(args.frames_exe), os.path.abspath(args.press_probe), args.light, args.seed,
                        args.injector)
        p, c = r["press"], r["press_call"]
        print(f"native press stamp (wl_pointer's time + 0.5 ms) - injection, {p['n']} presses on the bench's own "
              f"window: mean {p['mean_ms']:+.2f} ms, SD {p['sd_ms']:.2f}, min {p['min_ms']:+.2f}, "
              f"max {p['max_ms']:+.2f}; call until mutter's reply: median {c['median_ms']:.2f} ms, "
              f"max {c['max_ms']:.2f}")
        if "pts_after_presented" in r:
            q = r["pts_after_presented"]
            print(f"screencast frame pts - mutter's presentation time of the same frame (wp_presentation, whole "
                  f"screen changed), {q['n']} frames: mean {q['mean_ms']:+.3f} ms, SD {q['sd_ms']:.3f}, "
                  f"min {q['min_ms']:+.3f}, max {q['max_ms']:+.3f}")
        if args.json:
            with open(args.json, "w") as f:
                json.dump(r, f)
        return
    if args.compare:
        compare(*args.compare, args.probe_json)
        return

    driver.BUILD = os.path.abspath(args.build)
    robot = Robot(driver.BUILD, os.path.abspath(args.frames_exe), args.setup, args.seed, args.injector)
    try:
        robot.start()
        robot.collect(args.light)
    finally:
        robot.end()
        if args.frames_log:
            with open(args.frames_log, "w") as f:
                for fr in robot.desktop.frames:
                    f.write(f"{fr.pts:.6f} {fr.arrived:.6f} {fr.rgb}\n")
                for t in robot.events:
                    f.write(f"# {t[0]:.6f} {t[1]}\n")

    result = {"light": stats([rep - truth for rep, truth in robot.pairs]),
              "seen_after": stats(robot.seen_after), "gap_before": stats(robot.gap_before),
              "press_call": stats(robot.press_calls)}
    if robot.split:
        result["press"] = stats([pe for _, pe in robot.split])
        result["onset"] = stats([pe - err for err, pe in robot.split])
    if robot.parts:
        result["program_onset"] = stats([onset for onset, _ in robot.parts])
        result["program_press"] = stats([press for _, press in robot.parts])
        result["presses"] = [(pressed, press) for (_, _, pressed), (_, press) in zip(robot.moments, robot.parts)]
    if robot.lateness:
        result["wait_late"] = stats(robot.lateness)
    if robot.timer_late:
        result["timer_late"] = stats(robot.timer_late)
    result["ok_clicks"] = robot.ok_clicks
    if robot.sources is not None:
        result["onsets_from_clock"] = robot.sources["from_clock"]
        if robot.sources["presented_after_commit_ms"]:
            result["presented_after_commit"] = stats(robot.sources["presented_after_commit_ms"])
    report(result, args.setup)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(result, f)


if __name__ == "__main__":
    main()
