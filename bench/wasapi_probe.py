#!/usr/bin/env python3
"""The Windows sound output alone against the sound heard: runs
bench_wasapi_probe (under wine: give the runner before it) while recording
the default sink's monitor of the sound server the environment names, and
prints, for each cue, the onset the program reported against the loud sound's
first sample at the monitor (tests/e2e/sound_monitor.py), then bias, SD, min,
max and the time from the play call to the onset.

The probe's clock is the performance counter; wine reads it from Linux's
CLOCK_MONOTONIC_RAW or CLOCK_MONOTONIC in 100 ns units. Each "clock" line
the probe prints is held against both as it arrives, and the one it fits
(within the pipe's delay) is taken; the monitor's times, on CLOCK_MONOTONIC,
are taken over to it with the two clocks' offset read around each cue.

    bench/wasapi_probe.py [--count N] [--source out.monitor] RUNNER... PROBE.exe
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from sound_monitor import Monitor  # noqa: E402


def clocks_ns():
    raw = time.clock_gettime_ns(time.CLOCK_MONOTONIC_RAW)
    mono = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    return mono, raw


def summary(values):
    p = sorted(values)
    return (f"n={len(p)} bias={statistics.mean(p):+.2f} SD={statistics.pstdev(p):.2f} "
            f"min={p[0]:+.2f} max={p[-1]:+.2f} ms")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--count", type=int, default=20)
    ap.add_argument("--source", default="out.monitor")
    ap.add_argument("command", nargs=argparse.REMAINDER)
    args = ap.parse_args()

    monitor = Monitor(source=args.source)
    monitor.start()
    monitor.listening = True
    time.sleep(0.5)
    probe = subprocess.Popen(args.command + [str(args.count)], stdout=subprocess.PIPE, text=True, bufsize=1)
    fits = {"raw": [], "mono": []}
    cues = []  # (n, reported onset ns on the probe's clock, play ns, CLOCK_MONOTONIC - probe clock guess ns)
    heard = {}
    for line in probe.stdout:
        mono, raw = clocks_ns()
        words = line.split()
        print(line.rstrip(), flush=True)
        if not words:
            continue
        if words[0] == "clock":
            value = int(words[1])
            fits["raw"].append(raw - value)
            fits["mono"].append(mono - value)
        elif words[0] == "cue" and "played=1" in words:
            fields = dict(w.split("=", 1) for w in words[2:])
            if fields["onset-ns"] != "-":
                cues.append((int(words[1]), int(fields["onset-ns"]), int(fields["play-ns"]), mono - raw))
        elif words[0] == "heard":
            heard[int(words[1])] = words[2] == "1"
    probe.wait()
    if not fits["raw"]:
        monitor.stop()
        print("the probe played nothing")
        return 1

    # The clock the probe's readings fit: arriving after them by the pipe's
    # delay, never before.
    clock = min(fits, key=lambda k: max(abs(d) for d in fits[k]))
    delays = [d / 1e6 for d in fits[clock]]
    print(f"probe clock = CLOCK_MONOTONIC{'_RAW' if clock == 'raw' else ''} "
          f"(line arrival after the reading: {min(delays):.3f} to {max(delays):.3f} ms)")

    errors, latencies = [], []
    for n, onset_ns, play_ns, mono_minus_raw in cues:
        to_mono = mono_minus_raw if clock == "raw" else 0
        play_mono = (play_ns + to_mono) / 1e9
        found = monitor.onset_after(play_mono - 0.05, 3.0)
        if found is None:
            print(f"cue {n}: no onset heard")
            continue
        truth = monitor.sample_time(found[0])  # CLOCK_MONOTONIC s
        reported = (onset_ns + to_mono) / 1e9
        errors.append((reported - truth) * 1000)
        latencies.append((truth - play_mono) * 1000)
        print(f"cue {n}: reported - heard {errors[-1]:+.2f} ms, play call to heard {latencies[-1]:.1f} ms, "
              f"heard={heard.get(n)}")
    monitor.stop()
    if errors:
        print("onset error (reported - heard):", summary(errors))
        print("play call to heard:", summary(latencies))
    print(f"cues heard by the program's account: {sum(heard.values())} of {len(heard)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
