"""A results folder that hangs, then fails while the next pupil's run is
under way: no box opens over the trial (it would take the pupil's press
while the wait ran on beneath it, and time the press after it from a tiger
long gone); every trial of the run is timed as usual, and the teacher is
told once the title window is back.

The hang and the failure are real: the day's results file is replaced by a
named pipe, whose opening blocks the delivery's thread until this test opens
its other end; writing into it then succeeds, and its fsync fails (EINVAL)."""

import errno
import glob
import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import (Program, app_accessible, find_windows, results_table_cells,  # noqa: E402
                    time_text_ms, wait_for, walk, window_geometry)

# After the longest wait (3.99 s), so that every press answers a tiger.
PRESS_AFTER_S = 4.4


class ShareFailsDuringRun(unittest.TestCase):
    def setUp(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X server")
        self.program = Program()
        self.pipe_end = None

    def tearDown(self):
        self.program.remove()
        if self.pipe_end is not None:
            os.close(self.pipe_end)

    def let_the_pipe_fail(self, pipe):
        """Lets every opening of the pipe by the delivery through: this end
        is held open for reading, and a writer opened and closed again and
        again wakes each read the delivery waits in."""
        self.pipe_end = os.open(pipe, os.O_RDONLY | os.O_NONBLOCK)
        end = time.monotonic() + 2.0
        while time.monotonic() < end:
            try:
                os.close(os.open(pipe, os.O_WRONLY | os.O_NONBLOCK))
            except OSError as error:
                if error.errno != errno.ENXIO:
                    raise
            time.sleep(0.02)

    def test_no_box_over_a_run_and_every_trial_timed(self):
        p = self.program
        title = p.start_identified()
        results = os.path.join(p.folder, "結果")

        # A first run reaches the results folder, making the day's file.
        title = p.given_up_run(title)
        files = wait_for(lambda: glob.glob(os.path.join(results, "反応時間_*.csv")), what="the day's file")
        self.assertEqual(len(files), 1, files)
        record = files[0]
        # The share starts to hang: the day's file cannot be opened.
        os.rename(record, os.path.join(p.folder, "saved.csv"))
        os.mkfifo(record)

        # The next run's delivery hangs in the results folder.
        title = p.given_up_run(title)
        time.sleep(1.0)

        # The next pupil's run: during its first wait the share fails.
        window = p.open_light_window(title)
        p.press_start(window)
        started = time.monotonic()
        self.let_the_pipe_fail(record)
        time.sleep(0.5)
        self.assertEqual(find_windows("ミルトア"), [], "a box opened over the trial window")

        x, y, w, h = window_geometry(window)
        for trial in range(5):
            time.sleep(max(0.0, started + PRESS_AFTER_S - time.monotonic()))
            p.click(window, w // 2, h // 2)
            result = p.wait_window("反応した秒数", timeout=5)
            self.assertEqual(find_windows("ミルトア"), [], "a box opened over the trial window")
            time.sleep(0.2)
            p.click(result, 56 + 37, 88 + 12)
            wait_for(lambda: not find_windows("反応した秒数"), what="the result window closed")
            started = time.monotonic()

        # The menu is back, and the failure is said over it, once.
        wait_for(lambda: len(find_windows("ミルトア")) == 2, timeout=15, what="the box about the results folder")
        said = [node.name for node in walk(app_accessible())
                if node.getRoleName() == "label" and node.name and "送れません" in node.name]
        self.assertTrue(any(results in text for text in said), said)
        p.key("Return")
        wait_for(lambda: len(find_windows("ミルトア")) == 1, what="the box closed")

        cells = results_table_cells()
        self.assertEqual(len(cells), 4)
        row = cells[3]
        self.assertEqual(row[0], "光の刺激")
        times = [time_text_ms(text) for text in row[1:7]]
        # Each press came 0.4 to 2.4 s after its tiger; none is missing or
        # timed from a stimulus before it.
        self.assertTrue(all(300 <= t <= 2600 for t in times[:5]), times)
        self.assertRegex(row[6], re.compile(r"^(\d+秒　)?\d+m秒$"))


if __name__ == "__main__":
    unittest.main()
