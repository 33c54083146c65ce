"""Help, web page and mail link in the real program, handed to a stand-in
for the desktop's handler (xdg-open) that records what it receives; with no
handler at all nothing happens and nothing is shown."""

import os
import stat
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import Program, find_windows, wait_for  # noqa: E402

WEB = "https://miltoa.example.org/"
MAIL = ("mailto:miltoa@example.org?subject=%E3%80%8E%E3%83%9F%E3%83%AB%E3%83%88%E3%82%A2%E3%80%8F"
        "Ver%200.5%20%E3%81%AB%E3%81%A4%E3%81%84%E3%81%A6&body=%20&")


class Links(unittest.TestCase):
    def setUp(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X server")
        self.bin = tempfile.mkdtemp(prefix="miltoa-fakebin-")
        self.record = os.path.join(self.bin, "record.txt")

    def start(self, path):
        env = {"PATH": path, "BROWSER": "", "DEFAULT_BROWSER": ""}
        self.program = Program(env=env)
        return self.program.start_identified()

    def tearDown(self):
        self.program.remove()

    def click_everything(self, title):
        p = self.program
        p.click(title, 293 + 24, 102 + 20)  # help
        time.sleep(0.5)
        p.click(title, 293 + 24, 8 + 20)    # About box
        about = p.wait_window("ﾊﾞｰｼﾞｮﾝ情報")
        time.sleep(0.3)
        p.click(about, 8 + 119 + 20, 8 + 78 + 6)  # web address
        time.sleep(0.5)
        p.click(about, 8 + 119 + 20, 8 + 94 + 6)  # mail address
        time.sleep(0.5)
        p.click(about, 111 + 50, 144 + 12)        # OK
        wait_for(lambda: not find_windows("ﾊﾞｰｼﾞｮﾝ情報"), what="the About box closed")

    def test_targets_reach_the_desktop_handler(self):
        handler = os.path.join(self.bin, "xdg-open")
        with open(handler, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{self.record}"\n')
        os.chmod(handler, stat.S_IRWXU)
        title = self.start(self.bin + ":/usr/bin:/bin")
        self.click_everything(title)
        def recorded():
            if not os.path.exists(self.record):
                return None
            with open(self.record) as f:
                lines = f.read().splitlines()
            return lines if len(lines) >= 3 else None
        lines = wait_for(recorded, what="three hand-overs")
        help_url = "file://" + os.path.join(self.program.folder, "miltoa.html")
        self.assertEqual(lines, [help_url, WEB, MAIL])

    def test_without_a_handler_nothing_happens(self):
        title = self.start(self.bin)
        self.click_everything(title)
        time.sleep(0.5)
        self.assertIsNone(self.program.proc.poll())
        self.assertEqual(find_windows("ミルトア"), [title])
        for name in ("ミルトア", "エラー", "ﾊﾞｰｼﾞｮﾝ情報"):
            self.assertLessEqual(len(find_windows(name)), 1)


if __name__ == "__main__":
    unittest.main()
