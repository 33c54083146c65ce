"""Hearing the program's sound from outside it.

Monitor records a sound server's monitor of an output (by default the null
output "out") and finds where loud sound begins; the pulse server is the one
the environment names (PULSE_SERVER, XDG_RUNTIME_DIR), as for any client.

A sound begins at the first sample above 2000 in magnitude after at least
100 ms of quiet. Onsets are found in blocks of 1 ms: the onset is the first
loud sample of the first loud block after 100 ms of quiet blocks.

Interface (shared by the timing bench and the end-to-end tests):
    m = Monitor(source="out.monitor"); m.start()
    m.listening = True              # scan for onsets (off: only drain)
    index, arrival = m.onset_after(t, timeout)   # or None
    t_index = m.sample_time(index)  # CLOCK_MONOTONIC seconds
    m.stop()
"""
import array
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

RATE = 48000
LOUD = 2000
QUIET_BEFORE = 0.1  # seconds of quiet before an onset
BLOCK = RATE // 1000  # 1 ms


def wait_for(predicate, timeout, interval, what):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if predicate():
            return
        time.sleep(interval)
    raise TimeoutError(f"timed out waiting for {what}")


class OnsetScanner:
    """Finds onsets in a stream of 16-bit samples (one channel)."""

    def __init__(self):
        self.quiet = RATE  # the stream begins after plenty of quiet
        self.onsets = []
        self.pending = None  # scan_stream: samples short of a whole block
        self.pending_index = 0

    def scan(self, values, first_index):
        # In blocks of 1 ms, with the loops in C.
        for start in range(0, len(values), BLOCK):
            block = values[start:start + BLOCK]
            if max(block) > LOUD or min(block) < -LOUD:
                if self.quiet > RATE * QUIET_BEFORE:
                    first = next(i for i, v in enumerate(block) if abs(v) > LOUD)
                    self.onsets.append(first_index + start + first)
                self.quiet = 0
            else:
                self.quiet += len(block)

    def scan_stream(self, values, first_index):
        """As scan, in blocks of 1 ms counted from sample 0 of the stream,
        however the samples come."""
        if self.pending is None or len(self.pending) == 0:
            self.pending = array.array("h", values)
            self.pending_index = first_index
        else:
            self.pending.extend(values)
        whole = len(self.pending) // BLOCK * BLOCK
        if whole:
            self.scan(memoryview(self.pending)[:whole], self.pending_index)
            self.pending = self.pending[whole:]
            self.pending_index += whole


class Monitor(threading.Thread):
    """Records an output's monitor and finds the onsets of loud sound.

    Every block of the recording is kept with its arrival time. A sample's
    time is derived afresh for every onset from the blocks that follow it
    (the lower envelope of arrival time minus stream position over the next
    0.3 s): one offset for a whole run would be wrong on PipeWire, whose
    recording falls behind the real clock in whole-quantum steps."""

    WINDOW = 0.3

    def __init__(self, source="out.monitor", latency_frames=None):
        super().__init__(daemon=True)
        self.source = source
        # A null sink renders ahead of its own clock by as much as the
        # smallest latency asked of it (the monitor's included) and hands the
        # monitor what it rendered: latency_frames bounds that lead.
        latency = f"--latency={2 * latency_frames}" if latency_frames else "--latency-msec=2"
        self.proc = subprocess.Popen(
            ["parec", "-d", source, "--raw", "--format=s16le", f"--rate={RATE}", "--channels=1",
             latency, "--process-time-msec=1"], stdout=subprocess.PIPE, bufsize=0)
        self.lock = threading.Lock()
        self.samples_seen = 0
        self.blocks = []  # (arrival, samples seen after the block)
        self.scanner = OnsetScanner()
        self.running = True
        # Off during light runs: the stream is then only drained, so that this
        # thread never keeps a pixel poller waiting for the interpreter.
        self.listening = False

    @property
    def onsets(self):
        return self.scanner.onsets

    def run(self):
        fd = self.proc.stdout.fileno()
        pending = b""
        while self.running:
            chunk = os.read(fd, 4096)
            now = time.monotonic()
            if not chunk:
                break
            pending += chunk
            usable = len(pending) // 2 * 2
            data, pending = pending[:usable], pending[usable:]
            values = memoryview(data).cast("h")
            with self.lock:
                if self.listening:
                    self.scanner.scan(values, self.samples_seen)
                self.samples_seen += len(values)
                self.blocks.append((now, self.samples_seen))
                if len(self.blocks) > 20000:
                    del self.blocks[:10000]

    def onset_after(self, t, timeout):
        """The first onset whose block arrived after t: its sample index and
        the block's arrival, a first estimate to time a press from."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            with self.lock:
                for index in self.scanner.onsets:
                    arrival = next((a for a, seen in self.blocks if seen > index), None)
                    if arrival is not None and arrival > t:
                        return index, arrival
            time.sleep(0.0005)
        return None

    def sample_time(self, index, timeout=5.0):
        """The time of sample index, from the blocks of the next 0.3 s."""
        last = index + int(self.WINDOW * RATE)
        wait_for(lambda: self.samples_seen > last, timeout, 0.01, "the recording after the onset")
        with self.lock:
            near = [(a, seen) for a, seen in self.blocks if index < seen <= last]
        t0 = min(a - seen / RATE for a, seen in near)
        return t0 + index / RATE

    def stop(self):
        self.running = False
        self.proc.terminate()


# ---------------------------------------------------------------------------
# A sound card of our own: PulseAudio's pipe sink writes into a FIFO whose
# size we set, and a reader process takes the frames out of it at exactly
# RATE frames per second of CLOCK_MONOTONIC, as a card's converter would.
# The sink reports the bytes waiting in the FIFO (and any it has rendered but
# not yet written) as its latency, as a card driver reports its buffer.

F_SETPIPE_SZ = 1031
CLOCK_MONOTONIC = 1
TIMER_ABSTIME = 1
SAMPLE_BYTES = {"s16le": 2, "s32le": 4}


def _reader_main(fifo, pipe_size, take, sample_format):
    """The card's converter, in a process of its own (two channels).

    Frame i is taken at t0 + i/RATE, in takes of `take` frames, each take at
    the time of its first frame; t0 is when the first frames arrive. A take
    that finds fewer frames than it needs plays silence for the rest (an
    underrun: the frames that come later play later). Prints lines:
      ready PIPE_SIZE SCHED     the FIFO is open and sized
      t0 NS                     frame 0 is taken at NS (CLOCK_MONOTONIC ns)
      onset INDEX               loud sound begins at frame INDEX
      xrun INDEX FRAMES         from frame INDEX on, FRAMES frames were missing
      stats KEY VALUE ...       on SIGTERM: how the takes went
    """
    import ctypes
    import fcntl
    import select
    import signal
    import termios

    libc = ctypes.CDLL(None, use_errno=True)

    class Timespec(ctypes.Structure):
        _fields_ = [("tv_sec", ctypes.c_long), ("tv_nsec", ctypes.c_long)]

    ts = Timespec()
    ts_ref = ctypes.byref(ts)

    def sleep_until(ns):
        ts.tv_sec, ts.tv_nsec = divmod(ns, 1_000_000_000)
        while libc.clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, ts_ref, None) != 0:
            pass

    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    try:
        os.sched_setscheduler(0, os.SCHED_FIFO, os.sched_param(10))
        sched = "fifo"
    except (OSError, AttributeError):
        sched = "other"

    fd = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    size = fcntl.fcntl(fd, F_SETPIPE_SZ, pipe_size)
    out = sys.stdout

    def say(line):
        out.write(line + "\n")
        out.flush()

    say(f"ready {size} {sched}")
    sample_bytes = SAMPLE_BYTES[sample_format]
    frame_bytes = 2 * sample_bytes
    code = "h" if sample_bytes == 2 else "i"
    shift = 0 if sample_bytes == 2 else 16
    want = take * frame_bytes
    while not stop:  # the converter runs from the first frames on
        if select.select([fd], [], [], 0.1)[0]:
            break
    t0 = time.monotonic_ns()
    say(f"t0 {t0}")

    scanner = OnsetScanner()
    reported = 0
    fill = array.array("i", [0])
    fills = array.array("I")  # bytes left in the FIFO after each full take
    late = array.array("I")  # how late each take woke (us)
    takes = xruns = missing_total = 0
    missing = 0  # frames missing in the current underrun
    missing_from = 0
    carry = b""
    k = 0
    while not stop:
        due = t0 + (k * take * 1_000_000_000) // RATE
        sleep_until(due)
        late.append(min((time.monotonic_ns() - due) // 1000, 2**32 - 1))
        try:
            data = carry + os.read(fd, want - len(carry))
        except BlockingIOError:
            data = carry
        usable = len(data) // frame_bytes * frame_bytes
        data, carry = data[:usable], data[usable:]
        frames = usable // frame_bytes
        index = k * take
        values = memoryview(data).cast(code)
        mono = array.array("h", ((values[i] + values[i + 1]) >> (1 + shift) for i in range(0, len(values), 2)))
        if frames < take:
            if missing == 0:
                missing_from = index + frames
                xruns += 1
            missing += take - frames
            missing_total += take - frames
            mono.extend([0] * (take - frames))  # the card plays silence
        else:
            if missing:
                say(f"xrun {missing_from} {missing}")
                missing = 0
            fcntl.ioctl(fd, termios.FIONREAD, fill)
            fills.append(fill[0])
        scanner.scan_stream(mono, index)
        while reported < len(scanner.onsets):
            say(f"onset {scanner.onsets[reported]}")
            reported += 1
        k += 1
        takes += 1
    if missing:
        say(f"xrun {missing_from} {missing}")

    def q(values, p):
        ordered = sorted(values)
        return ordered[min(len(ordered) - 1, int(p / 100 * (len(ordered) - 1)))] if ordered else 0

    ms = 1000 / (RATE * frame_bytes)
    say(f"stats takes {takes} take_frames {take} xruns {xruns} missing_frames {missing_total} "
        f"late_median_us {q(late, 50)} late_p99_us {q(late, 99)} late_max_us {max(late, default=0)} "
        f"fill_min_ms {min(fills, default=0) * ms:.3f} fill_median_ms {q(fills, 50) * ms:.3f} "
        f"fill_mean_ms {(sum(fills) / len(fills) if fills else 0) * ms:.3f} "
        f"fill_max_ms {max(fills, default=0) * ms:.3f}")


def pactl(*args, server=None):
    """pactl on the server the environment names, or on server."""
    env = dict(os.environ, PULSE_SERVER=server) if server else None
    return subprocess.run(["pactl", *args], check=True, capture_output=True, text=True, env=env).stdout.strip()


def sink_latencies(sink=None, server=None):
    """The latency the server reports for a sink (default: the default
    sink) now, as `pactl list sinks` shows it: (latency, configured) in ms."""
    sink = sink or pactl("get-default-sink", server=server)
    name = None
    for line in pactl("list", "sinks", server=server).splitlines():
        line = line.strip()
        if line.startswith("Name: "):
            name = line[6:]
        elif line.startswith("Latency: ") and name == sink:
            # "Latency: 50166 usec, configured 21333 usec"
            words = line.replace(",", "").split()
            return int(words[1]) / 1000, int(words[4]) / 1000
    return None


def stream_latency_probe(seconds=2.0, buffer_ms=10):
    """Plays silence on the default sink with pacat (a libpulse client asking
    for a buffer of buffer_ms) and returns the median of the latencies it
    reports in its last second (ms): the stream's own buffer plus what the
    server reports for the sink to a client, or None."""
    try:
        with open("/dev/zero", "rb") as silence:
            proc = subprocess.run(
                ["timeout", str(seconds), "pacat", "-v", "--raw", "--format=s16le", f"--rate={RATE}",
                 "--channels=2", f"--latency-msec={buffer_ms}"], stdin=silence, capture_output=True, text=True)
    except OSError:
        return None
    values = [int(v) / 1000 for v in re.findall(r"Latency: (\d+) usec", proc.stderr)]
    values = values[len(values) // 2:]
    if not values:
        return None
    values.sort()
    return values[len(values) // 2]


class PipeCard(threading.Thread):
    """A sound card with a real buffer: a pipe sink "card" on the PulseAudio
    server the environment names, made the default sink, and the converter
    process above draining its FIFO at RATE frames per second.

    The time of frame i is when the converter takes it, t0 + i/RATE: what a
    listener at the card would hear. Onsets follow the same rule as
    Monitor's. Same interface as Monitor (listening is ignored: the
    converter always listens, in its own process)."""

    def __init__(self, pipe_size=16384, sample_format="s32le", sink_name="card", take=24,
                 make_default=True, server=None):
        super().__init__(daemon=True)
        self.server = server  # a PulseAudio server address; None: the environment's
        self.pipe_size = pipe_size
        self.sample_format = sample_format
        self.sink_name = sink_name
        self.take = take
        self.make_default = make_default
        self.listening = False
        self.lock = threading.Lock()
        self.t0_ns = None
        self.onsets = []
        self.xruns = []  # (first frame index, frames missing)
        self.stats = {}
        self.ready = threading.Event()
        self.started_t0 = threading.Event()
        self.folder = None
        self.module = None
        self.previous_default = None
        self.proc = None
        self.sink_thread = None
        self.sched = None

    def start(self):
        self.folder = tempfile.mkdtemp(prefix="miltoa-card-")
        fifo = os.path.join(self.folder, "card.fifo")
        os.mkfifo(fifo)
        # The converter opens the FIFO and sizes it before the sink writes.
        self.proc = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), "pipe-card-reader", fifo, str(self.pipe_size),
             str(self.take), self.sample_format], stdout=subprocess.PIPE, text=True, bufsize=1)
        super().start()
        if not self.ready.wait(10):
            raise RuntimeError("the card's converter did not start")
        sinks = pactl("list", "sinks", "short", server=self.server).splitlines()
        if any(line.split()[1:2] == [self.sink_name] for line in sinks):
            raise RuntimeError(f"a sink {self.sink_name} is there already")
        self.module = pactl("load-module", "module-pipe-sink", f"file={fifo}", f"sink_name={self.sink_name}",
                            f"format={self.sample_format}", f"rate={RATE}", "channels=2", server=self.server)
        self.sink_thread = self._make_sink_thread_realtime(self.server)
        if self.make_default:
            self.previous_default = pactl("get-default-sink", server=self.server)
            pactl("set-default-sink", self.sink_name, server=self.server)

    @staticmethod
    def _make_sink_thread_realtime(server):
        """PulseAudio runs its cards' threads (ALSA) at a realtime priority,
        but leaves the pipe sink's thread at a normal one, where a busy
        machine keeps it from refilling the FIFO: the card then runs dry.
        This card's thread gets the ALSA cards' priority (SCHED_RR 5).
        Returns what was done, for the report."""
        if server and server.startswith("unix:"):
            runtime = os.path.dirname(server[5:])
        else:
            runtime = os.environ.get("PULSE_RUNTIME_PATH") or os.path.join(os.environ.get("XDG_RUNTIME_DIR", ""),
                                                                          "pulse")
        try:
            with open(os.path.join(runtime, "pid")) as f:
                pid = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            return "normal priority (no PulseAudio pid file)"
        done = []
        for tid in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{tid}/comm") as f:
                    if f.read().strip() != "pipe-sink":
                        continue
                if os.sched_getscheduler(int(tid)) == os.SCHED_OTHER:
                    os.sched_setscheduler(int(tid), os.SCHED_RR, os.sched_param(5))
                done.append(tid)
            except OSError as e:
                return f"normal priority ({e})"
        return "SCHED_RR 5" if done else "normal priority (thread not found)"

    def run(self):
        for line in self.proc.stdout:
            words = line.split()
            if not words:
                continue
            with self.lock:
                if words[0] == "ready":
                    self.pipe_size = int(words[1])
                    self.sched = words[2]
                    self.ready.set()
                elif words[0] == "t0":
                    self.t0_ns = int(words[1])
                    self.started_t0.set()
                elif words[0] == "onset":
                    self.onsets.append(int(words[1]))
                elif words[0] == "xrun":
                    self.xruns.append((int(words[1]), int(words[2])))
                elif words[0] == "stats":
                    self.stats = {k: float(v) for k, v in zip(words[1::2], words[2::2])}

    def frame_time(self, index):
        return self.t0_ns / 1e9 + index / RATE

    def onset_after(self, t, timeout):
        """The first onset the card played after t: its frame index and time."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            with self.lock:
                if self.t0_ns is not None:
                    for index in self.onsets:
                        if self.frame_time(index) > t:
                            return index, self.frame_time(index)
            time.sleep(0.0005)
        return None

    def sample_time(self, index, timeout=5.0):
        """When the card played frame index (CLOCK_MONOTONIC seconds)."""
        return self.frame_time(index)

    def xruns_between(self, first, last):
        with self.lock:
            return [(i, n) for i, n in self.xruns if first <= i <= last]

    def stop(self):
        # The converter first, so that its figures end where the run ends.
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        if self.is_alive():
            self.join(5)
        if self.module:
            try:
                if self.previous_default:
                    pactl("set-default-sink", self.previous_default, server=self.server)
                pactl("unload-module", self.module, server=self.server)
            except (subprocess.CalledProcessError, OSError):
                pass
            self.module = None
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
            self.folder = None


if __name__ == "__main__":
    if len(sys.argv) == 6 and sys.argv[1] == "pipe-card-reader":
        _reader_main(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
    else:
        sys.exit("usage: sound_monitor.py pipe-card-reader FIFO PIPE_SIZE TAKE_FRAMES s16le|s32le")
