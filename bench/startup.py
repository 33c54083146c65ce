#!/usr/bin/env python3
"""Start-up benchmark: time from starting a program to its first window being
painted on the X server, for ミルトア (the subject entry dialog) and for a bare
Qt window, started the same way; and ミルトア's peak memory.

Runs in the X server given by DISPLAY (no window manager, so windows map at
once where they place themselves: centred on the screen). The paint is seen
from outside: the pixel in the middle of the screen stops being the root
window's black.

usage: startup.py BUILD_DIR [RUNS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display


def first_paint_ms(command, cwd):
    d = display.Display()
    screen = d.screen()
    root = screen.root
    cx, cy = screen.width_in_pixels // 2, screen.height_in_pixels // 2

    def pixel():
        image = root.get_image(cx, cy, 1, 1, X.ZPixmap, 0xFFFFFFFF)
        return image.data[:3]

    black = pixel()
    started = time.monotonic()
    proc = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while pixel() == black:
            if time.monotonic() - started > 20:
                raise TimeoutError(command)
            time.sleep(0.0005)
        elapsed = (time.monotonic() - started) * 1000
        time.sleep(0.3)
        with open(f"/proc/{proc.pid}/status") as f:
            peak_kb = next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))
    finally:
        proc.terminate()
        proc.wait()
        d.close()
    time.sleep(0.2)
    return elapsed, peak_kb


def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    folder = tempfile.mkdtemp(prefix="miltoa-bench-")
    shutil.copy2(os.path.join(build, "miltoa"), folder)
    env_note = "Xvfb, no window manager, " + ("sound server running" if os.environ.get("PULSE_SERVER") or
                                                os.path.exists(os.path.join(os.environ.get("XDG_RUNTIME_DIR", "/nonexistent"), "pulse"))
                                                else "no sound server")
    results = {}
    for name, command in (("ミルトア (subject entry dialog)", [os.path.join(folder, "miltoa")]),
                          ("bare Qt window", [os.path.join(build, "bench", "bench_bare_window")])):
        samples = [first_paint_ms(command, folder) for _ in range(runs)]
        results[name] = samples
    shutil.rmtree(folder, ignore_errors=True)

    print(f"Start to first paint, {runs} runs each ({env_note}):")
    for name, samples in results.items():
        ms = [s[0] for s in samples]
        peak = max(s[1] for s in samples)
        print(f"  {name:34s} median {statistics.median(ms):7.1f} ms   min {min(ms):7.1f}   max {max(ms):7.1f}"
              f"   peak RSS {peak / 1024:6.1f} MiB")


if __name__ == "__main__":
    main()
