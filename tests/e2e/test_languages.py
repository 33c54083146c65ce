"""A run recorded by the program in English is read by the program in
Japanese: a copy started on an English desktop runs one light run, which it
records in the results folder in the stored (Japanese) words; then a copy
started in Japanese over the same folder shows the pupil's light figures in
its class overview, read through the accessibility bus."""

import os
import statistics
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import (Program, delivered_records, find_windows, overview_figures, overview_rows,  # noqa: E402
                    results_table_cells, wait_for, window_geometry)

# A press this long after the stimulus is out: a valid trial (100 to 1000 ms)
# with room for a busy machine.
PRESS_AFTER_S = 0.3


class Languages(unittest.TestCase):
    def setUp(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X server")
        self.english = Program(english=True)

    def tearDown(self):
        self.english.remove()

    def light_run(self, p):
        """One whole light run in the English copy; the times it recorded."""
        title = p.start_identified("smith")
        p.click(title, 160, 26)
        window = p.wait_window(p.text("RunProtocol", "光の刺激"))
        wait_for(lambda: window_geometry(window)[2] > 1000, what="the trial window maximised")
        x, y, w, h = window_geometry(window)
        p.click(window, w // 2, h - 63 - 32)
        result_name = p.text("TrialResultDialog", "反応した秒数")
        for _ in range(5):
            p.next_stimulus()
            time.sleep(PRESS_AFTER_S)
            p.click(window, w // 2, h // 2, button=3)
            result = p.wait_window(result_name)
            time.sleep(0.1)
            p.click(result, 56 + 37, 88 + 12)
            wait_for(lambda: not find_windows(result_name), what="the result window closed")
        p.wait_window(p.text("TitleWindow", "ミルトア"))
        cells = results_table_cells()
        self.assertEqual(cells[0][0], p.text("TableRules", "刺  激"))
        self.assertEqual(cells[1][0], p.text("RunProtocol", "光の刺激"))

        data = delivered_records(p.folder, 2)
        lines = data[3:].decode("utf-8").split("\r\n")
        self.assertTrue(lines[0].startswith("日時,学年,番号,氏名,刺激,1回目(ms)"), lines[0])
        row = lines[1].split(",")
        self.assertEqual(row[1:5], ["２年", "", "smith", "光"])
        self.assertEqual(row[11], "完了")
        return [int(value) for value in row[5:10]]

    def test_an_english_run_in_the_japanese_overview(self):
        times = self.light_run(self.english)
        self.english.end()
        valid = [t for t in times if 100 <= t <= 1000]
        self.assertTrue(valid, times)
        best, figure = min(valid), round(statistics.median(valid))

        japanese = Program(folder=self.english.folder)
        try:
            title = japanese.start_identified("tanaka")
            time.sleep(0.3)
            japanese.click(title, 293 + 24, 196 + 20)
            japanese.wait_window("クラスの結果")

            rows = overview_rows()
            # 学年, 番号, 氏名, 光 最速, 光 中央値, 音 最速, 音 中央値, 測定.
            self.assertEqual([row[:8] for row in rows], [["２年", "", "smith", str(best), str(figure), "", "", "1"]])

            text = overview_figures()
            self.assertIn(f"光：平均 {figure} ms・中央値 {figure} ms（1人）", text)
            self.assertIn("音：記録なし", text)
        finally:
            japanese.end()


if __name__ == "__main__":
    unittest.main()
