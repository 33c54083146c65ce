"""A whole light run and a whole sound run of the real program, with mouse
presses injected as a pupil would make them; the times are read back from
the results table through the accessibility bus, and the bird call is heard
at the sound server."""

import array
import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import (Program, close_window, delivered_records, find_windows, results_table_cells,  # noqa: E402
                    time_text_ms, wait_for, window_geometry)

TIME_TEXT = re.compile(r"^(\d+秒　)?\d+m秒$")


class Runs(unittest.TestCase):
    def setUp(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X server")
        self.program = Program()

    def tearDown(self):
        self.program.remove()

    def test_light_then_sound_run(self):
        p = self.program
        title = p.start_identified()

        p.play_run(title, 26, "光の刺激")
        _, audio = p.play_run_heard(title, 74, "音の刺激")

        # A third run, given up before its first trial.
        title = p.wait_window("ミルトア")
        time.sleep(0.3)
        p.click(title, 160, 26)
        p.wait_window("光の刺激")
        time.sleep(0.5)
        close_window("光の刺激")
        p.wait_window("ミルトア")

        cells = results_table_cells()
        self.assertEqual(len(cells), 4)
        self.assertEqual(cells[3][0], "光の刺激")
        self.assertEqual(cells[3][6], "リタイア")
        for row, stimulus in ((1, "光の刺激"), (2, "音の刺激")):
            self.assertEqual(cells[row][0], stimulus)
            times = cells[row][1:7]
            for text in times:
                self.assertRegex(text, TIME_TEXT)
            ms = [time_text_ms(t) for t in times[:5]]
            self.assertTrue(all(150 <= t <= 3000 for t in ms), ms)

        # The two runs are delivered to the day's results file in the roster folder; the third,
        # closed before its start, is not recorded.
        data = delivered_records(p.folder, 3)
        self.assertTrue(data.startswith(b"\xef\xbb\xbf"))
        lines = data[3:].decode("utf-8").split("\r\n")
        self.assertTrue(lines[0].startswith("日時,学年,番号,氏名,刺激"))
        rows = [line.split(",") for line in lines[1:] if line]
        self.assertEqual([row[4] for row in rows], ["光", "音"])
        for row, table_row in zip(rows, (1, 2)):
            self.assertEqual(row[3], "yamada")
            self.assertEqual(row[11], "完了")
            reported = [time_text_ms(t) for t in cells[table_row][1:7]]
            self.assertEqual([int(v) for v in row[5:11]], reported)

        # Each trial is heard twice: the bird call when the wait ends, then the
        # response sound some 350 ms later. Count the bursts of sound.
        samples = array.array("h", audio[: len(audio) // 2 * 2])
        bursts, quiet = 0, 48000
        for s in samples:
            if abs(s) > 3000:
                if quiet > 48000 * 0.15:
                    bursts += 1
                quiet = 0
            else:
                quiet += 1
        self.assertGreaterEqual(bursts, 10, f"bird calls and responses reached the sound server ({bursts} bursts, {len(samples)} samples)")

    def test_double_clicks_on_start_and_ok_are_single_clicks(self):
        """A pupil double-clicks "Start !" and the result window's OK: each second
        click lands on the trial window as its wait begins, and the run goes on
        without a false start."""
        p = self.program
        title = p.start_identified()
        p.click(title, 160, 26)
        window = p.wait_window("光の刺激")
        wait_for(lambda: window_geometry(window)[2] > 1000, what="the trial window maximised")
        x, y, w, h = window_geometry(window)
        time.sleep(0.3)
        p.double_click(window, w // 2, h - 63 - 32)
        for trial in range(5):
            p.next_stimulus()
            time.sleep(0.3)
            p.click(window, w // 2, h // 2)
            result = p.wait_window("反応した秒数")
            time.sleep(0.1)
            # The fifth OK closes the run: a second click there would fall on the title window.
            if trial < 4:
                p.double_click(result, 56 + 37, 88 + 12)
            else:
                p.click(result, 56 + 37, 88 + 12)
            wait_for(lambda: not find_windows("反応した秒数"), what="the result window closed")
        p.wait_window("ミルトア")
        self.assertEqual(find_windows("光の刺激"), [])

        cells = results_table_cells()
        for text in cells[1][1:7]:
            self.assertRegex(text, TIME_TEXT)
        lines = delivered_records(p.folder, 2)[3:].decode("utf-8").split("\r\n")
        header, row = lines[0].split(","), lines[1].split(",")
        self.assertEqual(row[header.index("結果")], "完了")
        self.assertEqual(row[header.index("フライング回数")], "0")
        self.assertEqual(p.stimuli(), 5)


if __name__ == "__main__":
    unittest.main()
