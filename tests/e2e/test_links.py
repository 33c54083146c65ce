"""Help, web page and mail link in the real program, handed to a stand-in
for the desktop's handler (xdg-open) that records what it receives; with no
handler at all the web page and mail links do nothing and show nothing, and
the help opens in the program's own help window."""

import os
import stat
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import Program, app_accessible, close_window, find_windows, wait_for, walk  # noqa: E402

WEB = "https://miltoa.example.org/"
HELP = "ミルトア ヘルプ"
MAIL = ("mailto:miltoa@example.org?subject=%E3%80%8E%E3%83%9F%E3%83%AB%E3%83%88%E3%82%A2%E3%80%8F"
        "Ver%200.5%20%E3%81%AB%E3%81%A4%E3%81%84%E3%81%A6&body=%20&")


class Links(unittest.TestCase):
    def setUp(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X server")
        self.bin = tempfile.mkdtemp(prefix="miltoa-fakebin-")
        self.record = os.path.join(self.bin, "record.txt")

    def start(self, path, **env):
        env = {"PATH": path, "BROWSER": "", "DEFAULT_BROWSER": "", **env}
        self.program = Program(env=env)
        return self.program.start_identified()

    def tearDown(self):
        self.program.remove()

    def click_everything(self, title):
        p = self.program
        p.click(title, 293 + 24, 102 + 20)  # help
        time.sleep(0.5)
        # The program's own help window, when the desktop could not open the
        # help, would cover the title window's commands.
        self.help_windows = find_windows(HELP)
        close_window(HELP)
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
        self.assertEqual(self.help_windows, [])

    def test_without_a_handler_nothing_happens(self):
        title = self.start(self.bin)
        self.click_everything(title)
        time.sleep(0.5)
        self.assertIsNone(self.program.proc.poll())
        self.assertEqual(find_windows("ミルトア"), [title])
        for name in ("ミルトア", "エラー", "ﾊﾞｰｼﾞｮﾝ情報"):
            self.assertLessEqual(len(find_windows(name)), 1)
        self.assertEqual(len(self.help_windows), 1)

    def test_help_opens_in_its_own_window_when_the_desktop_has_no_html_handler(self):
        # The desktop's own xdg-open, with nowhere to find a program for HTML
        # and no browser: it fails, and the program shows the help itself.
        empty = tempfile.mkdtemp(prefix="miltoa-noxdg-", dir=self.bin)
        title = self.start("/usr/bin:/bin", XDG_DATA_HOME=empty, XDG_DATA_DIRS=empty,
                           XDG_CONFIG_HOME=empty, XDG_CONFIG_DIRS=empty, XDG_CURRENT_DESKTOP="",
                           DESKTOP_SESSION="", KDE_FULL_SESSION="", GNOME_DESKTOP_SESSION_ID="")
        self.program.click(title, 293 + 24, 102 + 20)  # help
        self.program.wait_window(HELP)

        def help_text():
            for node in walk(app_accessible()):
                if node.name == "ヘルプの本文":
                    text = node.queryText()
                    return text.getText(0, -1) or None
            return None
        text = wait_for(help_text, what="the help's text on the accessibility bus")
        self.assertIn("何を測るのか", text)
        app = app_accessible()
        windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
        names = [(w.name, w.getRoleName()) for w in windows if w is not None]
        self.assertIn(HELP, [name for name, _ in names], names)
        # The title window stays, and the help closes like any window.
        self.assertEqual(find_windows("ミルトア"), [title])
        close_window(HELP)
        self.assertIsNone(self.program.proc.poll())


if __name__ == "__main__":
    unittest.main()
