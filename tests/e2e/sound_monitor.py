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
import os
import subprocess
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


class Monitor(threading.Thread):
    """Records an output's monitor and finds the onsets of loud sound.

    Every block of the recording is kept with its arrival time. A sample's
    time is derived afresh for every onset from the blocks that follow it
    (the lower envelope of arrival time minus stream position over the next
    0.3 s): one offset for a whole run would be wrong on PipeWire, whose
    recording falls behind the real clock in whole-quantum steps."""

    WINDOW = 0.3

    def __init__(self, source="out.monitor"):
        super().__init__(daemon=True)
        self.source = source
        self.proc = subprocess.Popen(
            ["parec", "-d", source, "--raw", "--format=s16le", f"--rate={RATE}", "--channels=1",
             "--latency-msec=2", "--process-time-msec=1"], stdout=subprocess.PIPE, bufsize=0)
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
