"""Splits the time from an injected press to mutter's stamp of it, from the
scheduler's events recorded around the desktop bench's press probe
(bench/press_path.sh): for every press, when the injector wrote its call,
when the bus daemon forwarded it, when mutter's D-Bus thread woke mutter's
main loop, and when the main loop sent its first message after that (the
press's event to the window). The stamp the window got (wl_pointer's time,
taken by mutter between its main loop's waking and that message) comes from
the desktop bench's JSON: the probe's, or the program's from its timing
trace."""

import argparse
import json
import os
import re
import statistics

EVENT = re.compile(r"\s*(\S.*?)\s+(\d+)\s+\[(\d+)\]\s+([\d.]+):\s+(\S+)\s*(.*)")


def read_events(path):
    events = []
    with open(path) as f:
        for line in f:
            m = EVENT.match(line)
            if m:
                events.append((float(m.group(4)), m.group(1), int(m.group(2)), m.group(5).rstrip(":"), m.group(6)))
    events.sort()
    return events


def thread_named(pid, name):
    for tid in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{tid}/comm") as f:
            if f.read().strip() == name:
                return int(tid)
    raise SystemExit(f"mutter ({pid}) has no thread named {name}")


def first(events, start, test):
    for i in range(start, len(events)):
        if test(events[i]):
            return i
    return None


def woken(pid):
    pattern = re.compile(rf"\bpid={pid}\b")
    return lambda e: e[3] == "sched:sched_wakeup" and pattern.search(e[4]) is not None


def split(events, presses, injector, bus, mutter, worker):
    rows = []
    for pressed, stamp_error in presses:
        i = first(events, 0, lambda e: e[0] >= pressed - 1e-5 and e[1] == injector and "sendmsg" in e[3])
        if i is None:
            continue
        sent = events[i][0]
        if sent - pressed > 0.005:
            continue
        j = first(events, i + 1, lambda e: e[2] == bus and "sendmsg" in e[3])
        k = j is not None and first(events, j + 1, woken(mutter))
        if not k:
            continue
        waker = events[k][1]
        m = first(events, k + 1, lambda e: e[2] == mutter and "sendmsg" in e[3])
        if m is None or events[m][0] - sent > 0.05:
            continue
        rows.append({"bus": (events[j][0] - sent) * 1000, "worker": (events[k][0] - events[j][0]) * 1000,
                     "main": (events[m][0] - events[k][0]) * 1000, "to_main": (events[k][0] - sent) * 1000,
                     "to_message": (events[m][0] - sent) * 1000, "stamp": stamp_error,
                     "woken_by_worker": waker == "gdbus"})
    return rows


def line(name, values):
    return (f"{name:<58} median {statistics.median(values):5.2f} ms, mean {statistics.mean(values):5.2f}, "
            f"min {min(values):5.2f}, max {max(values):5.2f}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sched", help="perf script output")
    ap.add_argument("presses", help="the desktop bench's JSON of the presses (probe or program)")
    ap.add_argument("--bus", type=int, required=True, help="the session bus daemon's pid")
    ap.add_argument("--mutter", type=int, required=True)
    ap.add_argument("--injector-name", default="press_injector")
    args = ap.parse_args()
    presses = json.load(open(args.presses))["presses"]
    rows = split(read_events(args.sched), presses, args.injector_name, args.bus, args.mutter,
                 thread_named(args.mutter, "gdbus"))
    if not rows:
        raise SystemExit("no press could be followed through the scheduler's events")
    print(f"{len(rows)} of {len(presses)} presses followed from the injector's write to mutter's message to the window:")
    print(line("injector's write -> bus daemon forwards it", [r["bus"] for r in rows]))
    print(line("-> mutter's D-Bus thread wakes mutter's main loop", [r["worker"] for r in rows]))
    print(line("-> main loop's first message out (the press's event)", [r["main"] for r in rows]))
    print(line("injection -> mutter's main loop woken", [r["to_main"] for r in rows]))
    print(line("injection -> the press's event leaves mutter", [r["to_message"] for r in rows]))
    print(line("stamp the window got (wl_pointer's time + 0.5) - injection", [r["stamp"] for r in rows]))
    slow = [r for r in rows if r["worker"] > 1.0]
    print(f"presses whose D-Bus thread took over 1 ms before waking the main loop: {len(slow)}"
          + (f" (they add {sum(r['worker'] for r in slow) / len(rows):.2f} ms to the mean)" if slow else ""))
    print(f"main loop woken by mutter's D-Bus thread: {sum(r['woken_by_worker'] for r in rows)} of {len(rows)}")


if __name__ == "__main__":
    main()
