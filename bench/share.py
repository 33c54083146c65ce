#!/usr/bin/env python3
"""School share benchmark: the program with its roster folder on a Samba
share mounted through gvfs (scripts/share.sh), timed with the server
answering and with it stopped (SIGSTOP):
  - start to the first window (the subject dialog mapped),
  - "表の初期化" to its dialog (mapped),
  - closing (終了, a box about waiting runs answered) to the process's end,
    with a run's delivery under way.
Each is seen from outside (xdotool), on a fresh copy of the program, RUNS
times; a time past CAP seconds is cut there and shown as "> CAP".

usage: share.py BUILD_DIR [RUNS] [CAP_S]   (in the services of scripts/services.sh)
"""
import os
import statistics
import sys
import time
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import driver  # noqa: E402
from share import Share, identify, put_program_on_share, seconds_to_end  # noqa: E402


def seconds_until(predicate, since, cap):
    while time.monotonic() < since + cap:
        if predicate():
            return time.monotonic() - since
        time.sleep(0.005)
    return None


class Bench:
    def __init__(self, share, cap):
        self.share = share
        self.cap = cap

    def program(self):
        program = driver.Program()
        put_program_on_share(program, self.share)
        return program

    def finish(self, program, hung):
        if hung:
            self.share.resume()
        program.remove()

    def first_window(self, hung):
        program = self.program()
        try:
            if hung:
                self.share.hang()
            started = time.monotonic()
            program.start()
            return seconds_until(lambda: driver.find_windows("氏名入力"), started, self.cap)
        finally:
            self.finish(program, hung)

    def clearing(self, hung):
        program = self.program()
        try:
            program.start()
            title = identify(program)
            if hung:
                self.share.hang()
            started = time.monotonic()
            program.click(title, 72 + 80, 104 + 20)
            return seconds_until(lambda: driver.find_windows("氏名入力"), started, self.cap)
        finally:
            self.finish(program, hung)

    def end(self, hung):
        program = self.program()
        try:
            program.start()
            title = identify(program)
            if hung:
                self.share.hang()
            program.given_up_run(title)
            return seconds_to_end(program, program.proc, self.cap)
        finally:
            self.finish(program, hung)


def padded(name, width=40):
    """The name and spaces to the width as a terminal shows it (a Japanese
    character takes two columns)."""
    columns = sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in name)
    return name + " " * max(1, width - columns)


def text(samples, cap):
    done = [s * 1000 for s in samples if s is not None]
    cut = len(samples) - len(done)
    if not done:
        return f"all > {cap:.0f} s"
    figure = f"median {statistics.median(done):8.1f} ms  ({min(done):.1f}–{max(done):.1f})"
    return figure + (f", {cut} of {len(samples)} > {cap:.0f} s" if cut else "")


def main():
    driver.BUILD = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    cap = float(sys.argv[3]) if len(sys.argv) > 3 else 120.0
    share = Share().start()
    try:
        bench = Bench(share, cap)
        rows = []
        for name, measure in (("start to the first window", bench.first_window),
                              ("表の初期化 to its dialog", bench.clearing),
                              ("closing to the end (a run under way)", bench.end)):
            for hung in (False, True):
                samples = [measure(hung) for _ in range(runs)]
                rows.append((name, hung, samples))
                print(f"  {padded(name)}{'hung' if hung else 'answering':9s} {text(samples, cap)}", flush=True)
    finally:
        share.stop()
    print(f"\nSchool share (Samba through gvfs), {runs} runs each, cut at {cap:.0f} s:")
    for name, hung, samples in rows:
        print(f"  {padded(name)}{'hung' if hung else 'answering':9s} {text(samples, cap)}")


if __name__ == "__main__":
    main()
