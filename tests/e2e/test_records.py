"""The record of runs in the real program: a window closed before its first
start writes nothing; a run made while the results folder's share is gone
waits in the local journal (the title window counts it), survives the
program being killed, and reaches the chosen folder, still remembered, at
the next start."""

import glob
import os
import re
import shutil
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import Program, app_accessible, close_window, find_windows, wait_for, walk, window_geometry, xdotool  # noqa: E402

import pyatspi  # noqa: E402


def pending_text():
    """The title window's count of runs waiting, or None while it is hidden."""
    for node in walk(app_accessible()):
        if node.name.startswith("未送信の記録") and node.getState().contains(pyatspi.STATE_SHOWING):
            return node.name
    return None


def record_rows(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data.startswith(b"\xef\xbb\xbf"), path
    lines = data[3:].decode("utf-8").split("\r\n")
    return lines[0].split(","), [line.split(",") for line in lines[1:] if line]


class Records(unittest.TestCase):
    def setUp(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X server")
        self.program = Program()
        self.share = os.path.join(self.program.folder, "share")
        self.results = os.path.join(self.share, "class-3-1")
        os.makedirs(self.results)

    def tearDown(self):
        self.program.remove()

    def journal_rows(self):
        path = self.program.journal
        return record_rows(path)[1] if os.path.exists(path) else []

    def test_unstarted_window_then_a_run_killed_and_delivered_at_the_next_start(self):
        p = self.program
        title = p.start_identified()

        # Opened and closed without a start: given up in the table, not recorded.
        p.open_light_window(title)
        close_window("光の刺激", timeout=20)
        title = p.wait_window("ミルトア")
        time.sleep(1.0)
        self.assertEqual(self.journal_rows(), [])
        self.assertEqual(glob.glob(os.path.join(p.folder, "結果", "*.csv")), [])

        # The results folder is chosen, and is in the settings at once.
        p.click(title, 293 + 24, 149 + 20)
        p.wait_window("結果フォルダー設定")
        time.sleep(1.0)
        p.key("ctrl+a")
        xdotool("type", "--delay", 10, self.results)
        time.sleep(0.3)
        p.key("Return")
        wait_for(lambda: not find_windows("結果フォルダー設定"), what="the folder dialog closed")
        entry = "結果Dir=" + self.results + "/"

        def remembered():
            if not os.path.exists(p.ini):
                return False
            with open(p.ini, "rb") as f:
                data = f.read()
            return entry.encode("cp932") in data or entry.encode("utf-8") in data
        wait_for(remembered, what="the results folder in the settings file")

        # The share goes away; a run is started and given up.
        shutil.rmtree(self.share)
        window = p.open_light_window(title)
        x, y, w, h = window_geometry(window)
        p.click(window, w // 2, h - 63 - 32)
        time.sleep(0.5)
        close_window("光の刺激", timeout=20)
        # The teacher is told once, in a box over the title window.
        wait_for(lambda: len(find_windows("ミルトア")) == 2, what="the message about the results folder")
        time.sleep(0.3)
        p.key("Return")
        wait_for(lambda: len(find_windows("ミルトア")) == 1, what="the message closed")
        self.assertEqual(wait_for(pending_text, what="the count of runs waiting"), "未送信の記録：１件")
        rows = self.journal_rows()
        self.assertEqual(len(rows), 1)
        self.assertFalse(os.path.exists(self.share), "the share's missing folder was made again")

        # Killed; the share comes back; the next start delivers the run there.
        p.proc.send_signal(signal.SIGKILL)
        p.proc.wait(10)
        os.makedirs(self.share)
        p.start()
        p.wait_window("氏名入力")
        files = wait_for(lambda: glob.glob(os.path.join(self.results, "反応時間_*.csv")), timeout=15,
                         what="the run delivered")
        self.assertEqual(len(files), 1, files)
        self.assertRegex(os.path.basename(files[0]), r"^反応時間_\d{4}-\d\d-\d\d_.+_[0-9a-z]{6}\.csv$")
        header, delivered = wait_for(lambda: (lambda r: r if r[1] else None)(record_rows(files[0])),
                                     what="the run's row")
        self.assertEqual(header[-1], "記録ID")
        self.assertEqual(delivered, rows)
        row = delivered[0]
        self.assertEqual((row[3], row[4], row[11]), ("yamada", "光", "リタイア"))
        self.assertRegex(row[-1], re.compile(r"^[0-9a-f]{16}$"))
        close_window("氏名入力")
        self.assertEqual(p.proc.wait(10), 0)


if __name__ == "__main__":
    unittest.main()
