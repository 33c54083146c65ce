#!/usr/bin/env python3
"""Timing bench: a robot pupil measures how exact ミルトア's trial times are.

It plays a pupil through whole light runs and whole sound runs of the real
program and compares each reported trial time with the truth seen from
outside the program:

- light: the tiger's pixels appearing in the X server's framebuffer, found by
  polling one pixel in the middle of the screen through the X protocol;
- sound: the bird call's first loud samples at the sound server's monitor of
  the null output, timed by the sample clock of the recording stream; or, on
  the bench's sound card (--output card), the first loud frame the card's
  converter takes from the pipe sink's FIFO, at t0 + i/48000;
- press: a mouse press sent through XTest after a chosen delay, timed just before
  the request is written to the X server.

The reported times are read from the results table as a screen reader reads
them, through the accessibility bus. Needs DISPLAY (Xvfb with openbox), the
session and accessibility buses, and a PulseAudio server with a null sink
"out" (bench/timing.sh starts them all); --output card adds the sound card
(a pipe sink "card" drained by a converter of ours, see
tests/e2e/sound_monitor.py) and makes it the default sink.

With --wine, the program is the Windows build in that folder, run under wine
on the same X server (Qt's windows platform) and playing through wine's
PulseAudio driver into the same sinks: the truth is taken the same way.
Wine offers no accessibility bus, so the reported times are read from the
program's results file instead of its table.

usage: timing.py BUILD_DIR [--light N] [--sound N] [--seed S] [--json FILE]
                 [--output null|card] [--pipe-size BYTES] [--card-format s32le|s16le]
                 [--wine WINDOWS_BUILD_DIR]
"""
import argparse
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import driver  # noqa: E402
import test_windows_wine  # noqa: E402
from sound_monitor import Monitor, PipeCard, pactl, sink_latencies, stream_latency_probe  # noqa: E402

def scheduled_waits(trace):
    """The wait before every stimulus (ms), in order, as the program drew it
    (at random), from its MILTOA_TIMING_TRACE file."""
    try:
        with open(trace) as f:
            return [int(line.split()[1]) for line in f if line.startswith("wait-ms ")]
    except OSError:
        return []


def wait_lateness(trace, since_enter):
    """Onset - (Enter sent + scheduled wait) in ms, from (trial, ms from Enter
    sent to the onset) pairs, the trial counted over the program's stimuli;
    empty when the trace does not hold one wait a trial."""
    waits = scheduled_waits(trace)
    if any(trial >= len(waits) for trial, _ in since_enter):
        return []
    return [elapsed - waits[trial] for trial, elapsed in since_enter]


REPORT_HEAD = """Ground truth and its error budget:
- tiger onset: one framebuffer pixel polled through the X protocol; the onset is taken halfway between
  the last reading of the meadow and the first of the tiger (± half a poll, see below, plus the reply's
  delivery to the robot).
- bird onset (null outputs): the null output's monitor, sample i timed as t0 + i/48000 with t0 the lower envelope of
  arrival time minus stream position over the 0.3 s of recording after the onset (derived afresh for
  every onset); sample times come out late by the smallest delivery delay of the recording stream in
  that window (under 1 ms on PulseAudio with 2 ms fragments; on PipeWire, whose blocks are 256 frames,
  up to a few ms), which makes the sound bias look that much more negative. A null sink has no converter:
  it plays by its own clock and renders ahead of it by up to its block (the smallest latency asked of it,
  the monitor's included), and the monitor gets the samples when they are rendered, so this truth comes
  out early by up to that block (a PulseAudio null sink's block is set to 0.5 ms by the monitor's
  recording, its floor; PipeWire's quantum stays as its server sets it).
- bird onset (sound card): the first loud frame i the card's converter takes from the FIFO, timed
  t0 + i/48000 on CLOCK_MONOTONIC: when a listener at the card hears it. The converter takes the frames
  in takes of 0.5 ms at their due times (its wake-ups' lateness does not move the truth as long as the
  frames were in the FIFO; if they were not, that is an underrun, counted and printed below). The sink
  reports the FIFO's fill as its latency, read between the runs and printed below.
- press: the clock read just before the XTest request is written to the X server's socket (writing it
  takes the time printed below); the server handles it within ~0.1 ms.
- reported times are whole milliseconds (the elapsed time rounded once), and the press stamp is a whole
  millisecond: these two alone give an SD of about 0.41 ms.
- the wait start is when Enter is sent to the result window (the first trial of a run is left out), so
  "onset - scheduled wait" includes the key's delivery and the stimulus' own path (painting, audio
  output), not only the timer.
Not seen here: a real display's scan-out and a real mouse's USB and debounce latency."""


def timer_lateness(trace):
    """How late each wait timer fired, as the program saw it (ms), from its
    MILTOA_TIMING_TRACE file."""
    try:
        with open(trace) as f:
            return [int(line.split()[1]) / 1e6 for line in f if line.startswith("wait-late-ns ")]
    except OSError:
        return []


def error_parts(trace, moments, offsets):
    """Every trial's error split in two, from the onsets and press stamps the
    program wrote to its MILTOA_TIMING_TRACE file against the truths: (onset
    error, press error) in ms, program - truth, the truths taken onto the
    program's clock by the trial's offset (s). A trial's error is the press
    error less the onset error. With fewer onsets than presses, a trial ends
    with its press and its onset is None when the program traced none (it
    took the onset later, from its fallback). Empty when the trace does not
    hold one press a trial."""
    try:
        with open(trace) as f:
            lines = [line.split() for line in f]
    except OSError:
        return {"light": [], "sound": []}
    onsets = [int(words[1]) / 1e9 for words in lines if words[0] == "onset-ns"]
    presses = [int(words[1]) / 1e9 for words in lines if words[0] == "press-ns"]
    if len(onsets) == len(presses):
        # One of each a trial (an onset may be traced after its press).
        traced = list(zip(onsets, presses))
    else:
        traced, onset = [], None
        for words in lines:
            if words[0] == "onset-ns":
                onset = int(words[1]) / 1e9
            elif words[0] == "press-ns":
                traced.append((onset, int(words[1]) / 1e9))
                onset = None
    parts = {"light": [], "sound": []}
    if len(traced) != len(moments) or len(offsets) != len(moments):
        return parts
    for (kind, onset, pressed), (program_onset, program_press), offset in zip(moments, traced, offsets):
        onset_error = None if program_onset is None else (program_onset - onset - offset) * 1000
        parts[kind].append((onset_error, (program_press - pressed - offset) * 1000))
    return parts


def program_clock_offset(wine):
    """The program's clock less the bench's time.monotonic() (s). The Linux
    program's steady clock is CLOCK_MONOTONIC; under wine, the program's
    QueryPerformanceCounter is wine's CLOCK_MONOTONIC_RAW, which NTP's slewing
    moves apart from CLOCK_MONOTONIC (by hundreds of ms since boot): read
    between two readings of the bench's clock."""
    if not wine:
        return 0.0
    before = time.monotonic()
    raw = time.clock_gettime(time.CLOCK_MONOTONIC_RAW)
    after = time.monotonic()
    return raw - (before + after) / 2


def pct(values, p):
    ordered = sorted(values)
    k = min(len(ordered) - 1, max(0, int(round(p / 100 * (len(ordered) - 1)))))
    return ordered[k]


class Screen:
    """The X connection the robot sees and acts through."""

    def __init__(self):
        self.d = display.Display()
        s = self.d.screen()
        self.root = s.root
        self.width, self.height = s.width_in_pixels, s.height_in_pixels
        self.cx, self.cy = self.width // 2, self.height // 2
        self.return_key = self.d.keysym_to_keycode(XK.string_to_keysym("Return"))

    def pixel(self):
        return self.root.get_image(self.cx, self.cy, 1, 1, X.ZPixmap, 0xFFFFFFFF).data[:3]

    def press(self, button):
        """Presses and releases a button where the pointer is; returns the
        monotonic time just before the press is written to the X server's
        socket, and how long writing it took."""
        xtest.fake_input(self.d, X.ButtonPress, button)
        # Read before the write: after it, the interpreter may run the
        # recording thread first and read the clock milliseconds late.
        t = time.monotonic()
        self.d.flush()
        took = time.monotonic() - t
        xtest.fake_input(self.d, X.ButtonRelease, button)
        self.d.sync()
        return t, took

    def press_stamp_delay(self, presses=200):
        """How late the X server stamps a press against the moment the robot
        sends it (ms: the stamp taken at the middle of its millisecond less
        the time read before the write), on a window of the robot's own:
        the part of every trial's error that the press stamp brings."""
        window = self.root.create_window(0, 0, 200, 200, 0, X.CopyFromParent, X.InputOutput,
                                         X.CopyFromParent, override_redirect=True,
                                         event_mask=X.ButtonPressMask)
        window.map()
        self.move(100, 100)
        time.sleep(0.5)
        while self.d.pending_events():
            self.d.next_event()
        delays = []
        for i in range(presses):
            xtest.fake_input(self.d, X.ButtonPress, 1)
            t = time.monotonic()
            self.d.flush()
            event = self.d.next_event()
            while event.type != X.ButtonPress:
                event = self.d.next_event()
            xtest.fake_input(self.d, X.ButtonRelease, 1)
            self.d.sync()
            # X stamps are milliseconds modulo 2^32: the difference wrapped
            # into -2^31 .. 2^31.
            delay = (event.time - int(t * 1000)) % 2**32
            delays.append((delay - 2**32 if delay >= 2**31 else delay) + 0.5 - (t * 1000) % 1)
            time.sleep(0.01 + (i % 7) * 0.0013)
        window.destroy()
        self.d.sync()
        return delays

    def move(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()

    def key_return(self):
        xtest.fake_input(self.d, X.KeyPress, self.return_key)
        xtest.fake_input(self.d, X.KeyRelease, self.return_key)
        self.d.sync()


def wine_program(windows_build):
    """The Windows program under wine in a folder of its own, in a wine
    prefix of the bench's, its results written into the folder's 結果."""
    test_windows_wine.WINDOWS_BUILD = windows_build
    prefix = os.path.join(windows_build, "wine-bench")
    # The prefix and the session's own processes first, so that the
    # program's start is not timed against them.
    subprocess.run(test_windows_wine.wine_command(prefix) + ["cmd", "/c", "exit", "0"],
                   stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
    subprocess.run(["wineserver", "-w"], env={**os.environ, "WINEPREFIX": prefix}, timeout=60)
    program = test_windows_wine.WineProgram(prefix)
    results = os.path.join(program.folder, "結果")
    os.mkdir(results)
    with open(program.ini, "wb") as f:
        f.write(f"[Directory]\r\n結果Dir={test_windows_wine.windows_path(results)}\\\r\n".encode("cp932"))
    program.results = results
    return program


class Robot:
    def __init__(self, build, seed, windows_build=None):
        if windows_build:
            self.program = wine_program(windows_build)
            self.trace = os.path.join(self.program.folder, "trace.txt")
        else:
            folder = tempfile.mkdtemp(prefix="miltoa-timing-")
            self.trace = os.path.join(folder, "trace.txt")
            self.program = driver.Program(folder=folder, env={"MILTOA_TIMING_TRACE": self.trace})
        self.wine = bool(windows_build)
        self.screen = Screen()
        self.rng = random.Random(seed)
        self.trials = {"light": [], "sound": []}
        self.since_enter = {"light": [], "sound": []}  # (trial, Enter sent to onset in ms)
        self.lateness = {"light": [], "sound": []}
        self.polls = []  # the pixel poll that saw each tiger (ms)
        self.moments = []  # (kind, true onset, true press) of every trial, in order (s)
        self.parts = {"light": [], "sound": []}  # (onset error, press error) of every trial (ms)
        self.sink_latency = []  # what the server reports for the default sink, between runs (ms)
        self.onset_frames = []  # the card's frame index of every bird onset
        self.sink_name = None  # the default sink while the program runs
        self.card_server = None  # tunnel-card: the server holding the card
        self.card_latency = []  # what that server reports for the card (ms)
        self.press_writes = []  # writing each press to the X server (ms)
        self.clock_offsets = []  # the program's clock less the bench's at every press (s)

    def start(self):
        self.title = self.program.start_identified("robot")
        time.sleep(0.5)

    def dismiss_result(self):
        """Presses Enter in the result window; returns when Enter was sent,
        which is when the next wait starts, give or take its delivery."""
        self.program.wait_window("反応した秒数")
        time.sleep(0.05)
        sent = time.monotonic()
        self.screen.key_return()
        driver.wait_for(lambda: not driver.find_windows("反応した秒数"), 5, 0.002, "the result window closed")
        return sent

    def run(self, kind, monitor):
        name = "光の刺激" if kind == "light" else "音の刺激"
        p = self.program
        p.click(self.title, 160, 26 if kind == "light" else 74)
        wid = p.wait_window(name)
        driver.wait_for(lambda: driver.window_geometry(wid)[2] > self.screen.width * 0.8, 5, 0.05, "maximised")
        _, _, w, h = driver.window_geometry(wid)
        time.sleep(0.5)
        baseline = self.screen.pixel()
        gap = 63 if kind == "light" else 53
        p.click(wid, w // 2, h - gap - 32)  # Start: the first wait begins
        wait_started = None  # not known closely enough to judge the timer
        self.screen.move(self.screen.cx, self.screen.cy)
        truths = []
        for trial in range(5):
            if kind == "light":
                # The meadow first (the result window may still be going),
                # then the first change: the tiger.
                began = time.monotonic()
                while self.screen.pixel() != baseline:
                    if time.monotonic() - began > 1.5:
                        raise TimeoutError("the meadow did not come back")
                # The tiger came between the last reading of the meadow and
                # the first of the tiger: the middle of the two.
                unchanged = time.monotonic()
                while self.screen.pixel() == baseline:
                    unchanged = time.monotonic()
                    if unchanged - began > 10:
                        raise TimeoutError("no tiger")
                changed = time.monotonic()
                self.polls.append((changed - unchanged) * 1000)
                onset = (unchanged + changed) / 2
            else:
                found = monitor.onset_after((wait_started or time.monotonic()) + 1.0, 10)
                if found is None:
                    raise TimeoutError("no bird call")
                onset_index, onset = found
                self.onset_frames.append(onset_index)
            if wait_started is not None:
                self.since_enter[kind].append((len(self.moments), (onset - wait_started) * 1000))
            delay = self.rng.uniform(0.150, 0.450)
            while time.monotonic() < onset + delay:
                pass
            pressed, took = self.screen.press(1)
            self.press_writes.append(took * 1000)
            self.clock_offsets.append(program_clock_offset(self.wine))
            if kind == "sound":
                onset = monitor.sample_time(onset_index)
            truths.append((pressed - onset) * 1000)
            self.moments.append((kind, onset, pressed))
            wait_started = self.dismiss_result()
        p.wait_window("ミルトア")
        # The server's idea of the output's buffer, while the program's
        # stream is connected and no trial is being timed.
        if self.sink_name is None:
            self.sink_name = sink_name()
        for _ in range(5):
            reading = sink_latencies(self.sink_name)
            if reading:
                self.sink_latency.append(reading[0])
            if self.card_server:
                reading = sink_latencies("card", server=self.card_server)
                if reading:
                    self.card_latency.append(reading[0])
        time.sleep(0.3)
        return truths


    def reported_times(self):
        """The last run's five trial times (ms) as the program reported them."""
        if not self.wine:
            row = driver.results_table_cells()[-1]
            return [driver.time_text_ms(t) for t in row[1:6]]
        runs = len(self.trials["light"]) // 5 + len(self.trials["sound"]) // 5 + 1
        rows = driver.wait_for(lambda: (lambda r: r if r and len(r) == runs else None)(
            test_windows_wine.record_rows(self.program.results)), 30, 0.05, "the run in the results file")
        return [int(t) for t in rows[-1][5:10]]

    def collect(self, kind, trials, monitor):
        monitor.listening = kind == "sound"
        runs = (trials + 4) // 5
        for _ in range(runs):
            truths = self.run(kind, monitor)
            reported = self.reported_times()
            self.trials[kind].extend(zip(reported, truths))

    def end(self):
        self.timer_late = timer_lateness(self.trace)
        self.parts = error_parts(self.trace, self.moments, self.clock_offsets)
        self.lateness = {kind: wait_lateness(self.trace, pairs) for kind, pairs in self.since_enter.items()}
        peak = None
        try:
            if self.wine:  # the process started is wine's, not the program
                raise OSError
            with open(f"/proc/{self.program.proc.pid}/status") as f:
                peak = next(int(l.split()[1]) for l in f if l.startswith("VmHWM:")) / 1024
        except OSError:
            pass
        self.program.remove()
        return peak


def summarise(pairs):
    errors = [rep - truth for rep, truth in pairs]
    return {
        "trials": len(errors),
        "bias_ms": statistics.mean(errors),
        "sd_ms": statistics.stdev(errors) if len(errors) > 1 else 0.0,
        "min_ms": min(errors),
        "max_ms": max(errors),
        "p99_ms": pct(errors, 99),
    }


def sink_name():
    try:
        return subprocess.run(["pactl", "get-default-sink"], capture_output=True, text=True).stdout.strip()
    except OSError:
        return "?"


def main():
    sys.setswitchinterval(0.0002)
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--light", type=int, default=100)
    ap.add_argument("--sound", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--json")
    ap.add_argument("--output", choices=("null", "card", "tunnel-card"), default="null")
    ap.add_argument("--card-server", help="tunnel-card: the PulseAudio server (unix:PATH) that holds the card")
    ap.add_argument("--pipe-size", type=int, default=16384)
    ap.add_argument("--card-format", choices=("s32le", "s16le"), default="s32le")
    ap.add_argument("--wine", metavar="WINDOWS_BUILD",
                    help="the Windows build in this folder, run under wine, instead of BUILD's program")
    ap.add_argument("--monitor-latency-frames", type=int,
                    help="null outputs: the latency the monitor's recording asks for (default 2 ms)")
    args = ap.parse_args()

    tunnel = None
    if args.output == "card":
        # Before the program starts: it plays on the default sink.
        monitor = PipeCard(pipe_size=args.pipe_size, sample_format=args.card_format)
    elif args.output == "tunnel-card":
        # The card on a PulseAudio server of its own, reached through the
        # tunnel sink of the environment's server (PipeWire's), made default.
        monitor = PipeCard(pipe_size=args.pipe_size, sample_format=args.card_format, server=args.card_server)
    else:
        monitor = Monitor(latency_frames=args.monitor_latency_frames)
    monitor.start()
    if args.output == "tunnel-card":
        previous = pactl("get-default-sink")
        tunnel = pactl("load-module", "module-tunnel-sink", f"server={args.card_server}",
                       f"sink={monitor.sink_name}", "sink_name=tunnel")
        pactl("set-default-sink", "tunnel")
    # The program and its help come from the build folder given, never
    # from the tests' default one.
    driver.BUILD = os.path.abspath(args.build)
    robot = Robot(driver.BUILD, args.seed, os.path.abspath(args.wine) if args.wine else None)
    if args.output == "tunnel-card":
        robot.card_server = args.card_server
    # What a libpulse stream is told about the default sink, before the
    # program starts (pacat's own 10 ms buffer included).
    probe = stream_latency_probe()
    press_delays = robot.screen.press_stamp_delay()
    try:
        robot.start()
        robot.collect("light", args.light, monitor)
        robot.collect("sound", args.sound, monitor)
    finally:
        peak = robot.end()
        if tunnel:  # before the card: the tunnel goes away with its far end
            try:
                pactl("set-default-sink", previous)
                pactl("unload-module", tunnel)
            except subprocess.CalledProcessError:
                pass
        monitor.stop()

    result = {"peak_rss_mib": peak, "output": args.output, "stream_latency_probe_ms": probe,
              "press_stamp_delay_ms": {"median": statistics.median(press_delays),
                                       "mean": statistics.mean(press_delays), "p99": pct(press_delays, 99)}}
    if robot.card_latency:
        result["card_latency_ms"] = {"median": statistics.median(robot.card_latency),
                                     "min": min(robot.card_latency), "max": max(robot.card_latency)}
    if robot.sink_latency:
        result["sink_latency_ms"] = {"median": statistics.median(robot.sink_latency),
                                     "min": min(robot.sink_latency), "max": max(robot.sink_latency),
                                     "readings": len(robot.sink_latency)}
    if args.output in ("card", "tunnel-card"):
        # Underruns from the first bird call's second before it to the last one.
        frames = robot.onset_frames
        near = [(i, n) for i, n in monitor.xruns
                if frames and min(frames) - 48000 <= i <= max(frames)]
        touched = sum(1 for f in frames if any(f - 48000 <= i <= f for i, _ in monitor.xruns))
        result["card"] = {"pipe_size": monitor.pipe_size, "format": args.card_format,
                          "converter_sched": monitor.sched, "sink_thread": monitor.sink_thread,
                          "stats": monitor.stats,
                          "xruns_during_sound_runs": len(near),
                          "frames_missing_during_sound_runs": sum(n for _, n in near),
                          "onsets_within_1s_after_an_xrun": touched}
    if robot.timer_late:
        result["timer_late_median_ms"] = statistics.median(robot.timer_late)
        result["timer_late_p99_ms"] = pct(robot.timer_late, 99)
        result["timer_late_max_ms"] = max(robot.timer_late)
    for kind in ("light", "sound"):
        if robot.trials[kind]:
            result[kind] = summarise(robot.trials[kind])
            late = robot.lateness[kind]
            if late:
                result[kind]["wait_late_median_ms"] = statistics.median(late)
                result[kind]["wait_late_p99_ms"] = pct(late, 99)
    print(REPORT_HEAD)
    for kind in ("light", "sound"):
        r = result.get(kind)
        if not r:
            continue
        late = (f"onset - scheduled wait: median {r['wait_late_median_ms']:+.2f} ms, p99 {r['wait_late_p99_ms']:+.2f}"
                if "wait_late_median_ms" in r else "onset - scheduled wait: not known (the trace has no wait a trial)")
        print(f"{kind:5s}: {r['trials']} trials; error (reported - true): bias {r['bias_ms']:+.2f} ms, "
              f"SD {r['sd_ms']:.2f}, min {r['min_ms']:+.2f}, max {r['max_ms']:+.2f}, p99 {r['p99_ms']:+.2f}; {late}")
    for kind in ("light", "sound"):
        parts = robot.parts[kind]
        if parts:
            # An onset the program did not trace (taken from its fallback
            # afterwards) is what is left of the trial's error: press error
            # less the error, the latter in whole milliseconds.
            derived = sum(o is None for o, _ in parts)
            parts = [(p - (rep - truth) if o is None else o, p)
                     for (rep, truth), (o, p) in zip(robot.trials[kind], parts)]
            onset_errors = [o for o, _ in parts]
            press_errors = [p for _, p in parts]
            if derived:
                print(f"{kind:5s}: the program traced no onset in {derived} of {len(parts)} trials: their onset part "
                      f"below is the press part less the reported error (with the report's rounding)")
                result[kind]["onsets_derived"] = derived
            result[kind]["onset_error_mean_ms"] = statistics.mean(onset_errors)
            result[kind]["press_error_mean_ms"] = statistics.mean(press_errors)
            # Every trial: reported, true, and the parts, for a look at single trials.
            result[kind]["per_trial_ms"] = [(rep, truth, o, p) for (rep, truth), (o, p)
                                            in zip(robot.trials[kind], parts)]
            print(f"{kind:5s}: the error's parts (program - truth; error = press - onset): onset mean "
                  f"{statistics.mean(onset_errors):+.2f} ms (median {statistics.median(onset_errors):+.2f}, "
                  f"SD {statistics.stdev(onset_errors) if len(parts) > 1 else 0:.2f}), press stamp mean "
                  f"{statistics.mean(press_errors):+.2f} ms (median {statistics.median(press_errors):+.2f}, "
                  f"SD {statistics.stdev(press_errors) if len(parts) > 1 else 0:.2f})")
            r = result[kind]
            if abs(r["bias_ms"]) > 1 or r["sd_ms"] > 1:
                over = [f"{name} {value:+.2f} ms" for name, value in
                        (("onset", statistics.mean(onset_errors)), ("press stamp", statistics.mean(press_errors)))
                        if abs(value) > 1]
                print(f"{kind:5s}: misses |bias| <= 1 ms and SD <= 1 ms (bias {r['bias_ms']:+.2f} ms, SD "
                      f"{r['sd_ms']:.2f}); the parts over 1 ms: {', '.join(over) or 'none alone'}")
    if robot.polls:
        print(f"pixel poll that saw the tiger: median {statistics.median(robot.polls):.3f} ms, "
              f"max {max(robot.polls):.3f}")
    r = result["press_stamp_delay_ms"]
    print(f"press stamp the X server gives, late against the press sent (on a window of the robot's own, before "
          f"the program started): median {r['median']:+.3f} ms, mean {r['mean']:+.3f}, p99 {r['p99']:+.3f}")
    if robot.press_writes:
        print(f"writing a press to the X server: median {statistics.median(robot.press_writes):.3f} ms, "
              f"max {max(robot.press_writes):.3f}")
    if "timer_late_p99_ms" in result:
        print(f"wait timer, late against its due time inside the program: median {result['timer_late_median_ms']:.3f} ms, "
              f"p99 {result['timer_late_p99_ms']:.3f}, max {result['timer_late_max_ms']:.3f} ({len(robot.timer_late)} waits)")
    if "sink_latency_ms" in result:
        r = result["sink_latency_ms"]
        print(f"latency the server reports for the default sink ({robot.sink_name}), between runs: "
              f"median {r['median']:.2f} ms, min {r['min']:.2f}, max {r['max']:.2f} ({r['readings']} readings)")
    if probe is not None:
        print(f"latency a libpulse stream (pacat, 10 ms buffer) reported on the default sink before the program "
              f"started: {probe:.2f} ms (its own buffer included)")
    if "card_latency_ms" in result:
        r = result["card_latency_ms"]
        print(f"latency the card's PulseAudio server reports for the card behind the tunnel, between runs: "
              f"median {r['median']:.2f} ms, min {r['min']:.2f}, max {r['max']:.2f}")
    if "card" in result:
        c = result["card"]
        st = c["stats"]
        print(f"sound card: FIFO of {c['pipe_size']} bytes, {c['format']} 2ch 48000 Hz, the sink's thread at "
              f"{c['sink_thread']}; fill after each take: "
              f"median {st.get('fill_median_ms', 0):.2f} ms, mean {st.get('fill_mean_ms', 0):.2f}, "
              f"min {st.get('fill_min_ms', 0):.2f}, max {st.get('fill_max_ms', 0):.2f}")
        print(f"sound card converter ({c['converter_sched']} scheduling): {st.get('takes', 0):.0f} takes, "
              f"woke late by median {st.get('late_median_us', 0):.0f} us, p99 {st.get('late_p99_us', 0):.0f}, "
              f"max {st.get('late_max_us', 0):.0f}; underruns in all {st.get('xruns', 0):.0f} "
              f"({st.get('missing_frames', 0):.0f} frames, counting the idle sink before and after the program), "
              f"during the sound runs {c['xruns_during_sound_runs']} ({c['frames_missing_during_sound_runs']} frames), "
              f"bird calls within 1 s after one: {c['onsets_within_1s_after_an_xrun']}")
    print(f"peak RSS of the program: {peak:.1f} MiB" if peak else "peak RSS: not read")
    if args.json:
        with open(args.json, "w") as f:
            json.dump(result, f)


if __name__ == "__main__":
    main()
