"""With the roster folder on a school share whose server is stopped (SIGSTOP;
the folder mounted through gvfs, its calls blocking), the program still
answers at once: "表の初期化", the roster folder chooser, the results folder
chooser and a new start each show their window within a second, and it takes
what is typed within a second more. Each time is measured from the action to
the answer as seen from outside (the window mapped, the typed text read back
through the accessibility bus)."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import app_accessible, find_windows, walk  # noqa: E402
from share import identify, put_program_on_share, ShareTest  # noqa: E402

import pyatspi  # noqa: E402

LIMIT_S = 1.0
# How long a late answer is waited for, to say how late it came.
PATIENCE_S = 10.0


def focused_text():
    for node in walk(app_accessible()):
        if node.getRoleName() in ("text", "entry") and node.getState().contains(pyatspi.STATE_FOCUSED):
            return node.queryText().getText(0, -1)
    return None


class ShareHangAnswers(ShareTest):
    def setUp(self):
        super().setUp()
        put_program_on_share(self.program, self.share)

    def seconds_until(self, predicate, since):
        end = since + PATIENCE_S
        while time.monotonic() < end:
            if predicate():
                return time.monotonic() - since
            time.sleep(0.01)
        return None

    def assert_answers(self, window, action, typed_keys=(), text="1202"):
        """The window appears within the limit of the action; the text typed
        then is in its focused field within the limit."""
        p = self.program
        started = time.monotonic()
        action()
        shown = self.seconds_until(lambda: find_windows(window), started)
        self.assertIsNotNone(shown, f"{window} did not appear within {PATIENCE_S} s")
        self.assertLessEqual(shown, LIMIT_S, f"{window} appeared after {shown:.2f} s")
        typed = time.monotonic()
        if typed_keys:
            p.key(*typed_keys)
        p.type_text(text)
        took = self.seconds_until(lambda: text in (focused_text() or ""), typed)
        self.assertIsNotNone(took, f"{window} did not take the typed text within {PATIENCE_S} s")
        self.assertLessEqual(took, LIMIT_S, f"{window} took the typed text after {took:.2f} s")

    def test_clearing_the_table(self):
        p = self.program
        p.start()
        title = identify(p)
        self.share.hang()
        self.assert_answers("氏名入力", lambda: p.click(title, 72 + 80, 104 + 20))

    def test_choosing_the_roster_folder(self):
        p = self.program
        p.start()
        dialog = p.wait_window("氏名入力")
        self.share.hang()
        self.assert_answers("フォルダーの参照", lambda: p.click(dialog, 184 + 12, 72 + 12), ("ctrl+a",), "abc")

    def test_choosing_the_results_folder(self):
        p = self.program
        p.start()
        title = identify(p)
        self.share.hang()
        self.assert_answers("結果フォルダー設定", lambda: p.click(title, 293 + 24, 149 + 20), ("ctrl+a",), "abc")

    def test_a_new_start(self):
        p = self.program
        self.share.hang()
        self.assert_answers("氏名入力", p.start)


if __name__ == "__main__":
    unittest.main()
