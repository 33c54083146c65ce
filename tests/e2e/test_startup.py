"""Start-up in a real X server: the subject entry dialog first, then the
title menu; Escape does nothing at start, a start cancelled with the
close box ends and writes the settings; clearing the
table; one copy only, also after the first was killed."""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import Program, close_window, find_windows, results_table_cells, wait_for, window_geometry  # noqa: E402


class StartUp(unittest.TestCase):
    def setUp(self):
        self.program = Program()

    def tearDown(self):
        self.program.remove()

    def test_cancelled_start_ends_and_writes_the_settings(self):
        p = self.program
        p.start()
        dialog = p.wait_window("氏名入力")
        self.assertEqual(find_windows("ミルトア"), [])
        # Escape does nothing in a dialog without a Cancel button.
        p.key("Escape")
        time.sleep(1.0)
        self.assertIsNone(p.proc.poll())
        self.assertTrue(find_windows("氏名入力"))
        # Its close box cancels, and the program ends.
        close_window("氏名入力")
        self.assertEqual(p.proc.wait(10), 0)
        with open(p.ini, "rb") as f:
            text = f.read().decode("cp932")
        self.assertIn("[Directory]", text)
        self.assertIn("名簿Dir=" + p.folder + "/", text)

    def test_title_menu_clear_table_and_one_copy(self):
        p = self.program
        title = p.start_identified()

        # "表の初期化": the table appears; the dialog asks again, Cancel keeps the pupil.
        p.click(title, 160, 104 + 18)
        p.wait_window("氏名入力")
        close_window("氏名入力")
        table = p.wait_window("反応結果 : 氏名　【yamada】")
        x, y, w, h = window_geometry(table)
        self.assertEqual((w, h), (710, 54))
        cells = results_table_cells()
        self.assertEqual(cells[0], ["刺  激", "１", "２", "３", "４", "５", "平均"])
        self.assertEqual(len(cells), 2)
        # Its close box does nothing.
        subprocess.run(["wmctrl", "-c", "反応結果 : 氏名　【yamada】"], check=False)
        time.sleep(0.5)
        self.assertTrue(find_windows("反応結果 : 氏名　【yamada】"))

        # A second start hands over and ends at once.
        second = Program(folder=p.folder)
        started = time.monotonic()
        second.start()
        self.assertEqual(second.proc.wait(5), 0)
        self.assertLess(time.monotonic() - started, 1.0)
        self.assertIsNone(p.proc.poll())
        self.assertEqual(len(find_windows("ミルトア")), 1)

        # Killed, the first copy leaves nothing that blocks the next start.
        p.proc.kill()
        p.proc.wait()
        third = Program(folder=p.folder)
        third.start()
        try:
            third.wait_window("氏名入力")
            self.assertIsNone(third.proc.poll())
        finally:
            third.end()


if __name__ == "__main__":
    unittest.main()
