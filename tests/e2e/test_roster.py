"""Rosters in the real program: the number field first, the name looked up,
four digits typed after a click into the number field, a new roster folder
chosen in the folder dialog (which shows the current one in view, and reads
a typed relative name against the folder it shows) and remembered as a full
path."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import (Program, app_accessible, close_window, field_text, find_windows, focused_name,  # noqa: E402
                    wait_for, walk, xdotool)

import pyatspi  # noqa: E402


def selected_folder_in_view(name):
    """The folder tree's selected row is that folder and lies inside the
    tree's visible area."""
    for window in app_accessible():
        if window is None or window.name != "フォルダーの参照":
            continue
        for node in walk(window):
            if node.getRoleName() not in ("tree", "tree table"):
                continue
            tree = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            for row in walk(node):
                if row.name == name and row.getState().contains(pyatspi.STATE_SELECTED):
                    cell = row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    middle = cell.y + cell.height // 2
                    return cell.height > 0 and tree.y <= middle <= tree.y + tree.height
    return False


def write_roster(folder, lines, encoding):
    data = "\r\n".join(lines).encode(encoding)
    if encoding == "utf-8":
        data = b"\xef\xbb\xbf" + data
    with open(os.path.join(folder, "２年.dat"), "wb") as f:
        f.write(data)


class Roster(unittest.TestCase):
    def setUp(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X server")
        self.program = Program()
        self.other = os.path.join(self.program.folder, "rosters-2027")
        os.mkdir(self.other)
        write_roster(self.program.folder, ["1201,やまだ,山田太郎", "1202,さとう,佐藤花子"], "cp932")
        write_roster(self.other, ["1201,すずき,鈴木一郎"], "utf-8")

    def tearDown(self):
        self.program.remove()

    def test_lookup_new_folder_and_caption(self):
        p = self.program
        p.start()
        dialog = p.wait_window("氏名入力")
        wait_for(lambda: focused_name() == "４桁番号", what="the number field focused")
        p.type_text("1202")
        wait_for(lambda: field_text("氏名") == "佐藤花子", what="the name looked up")

        # A new roster folder: the roster is read again from there.
        p.click(dialog, 184 + 12, 72 + 12)
        chooser = p.wait_window("フォルダーの参照")
        # The roster folder (the program's) is chosen and in view.
        wait_for(lambda: selected_folder_in_view(os.path.basename(p.folder)), timeout=10,
                 what="the chosen folder in view")
        time.sleep(1.0)
        self.assertTrue(selected_folder_in_view(os.path.basename(p.folder)))
        p.key("ctrl+a")
        # A relative name is read against the folder the dialog shows.
        xdotool("type", "--delay", 10, os.path.basename(self.other))
        time.sleep(0.3)
        p.key("Return")
        wait_for(lambda: not find_windows("フォルダーの参照"), what="the folder dialog closed")
        wait_for(lambda: field_text("氏名") == "", what="the fields emptied")
        p.type_text("1201")
        wait_for(lambda: field_text("氏名") == "鈴木一郎", what="the name from the new roster")
        p.key("Return")
        title = p.wait_window("ミルトア")

        # The first run shows the table with the name; closing it early gives up.
        p.click(title, 160, 26)
        p.wait_window("光の刺激")
        p.wait_window("反応結果 : 氏名　【鈴木一郎】")
        close_window("光の刺激")
        title = p.wait_window("ミルトア")
        time.sleep(0.5)
        p.click(title, 160, 200 + 18)  # 終了
        self.assertEqual(p.proc.wait(10), 0)
        with open(p.ini, "rb") as f:
            text = f.read()
        self.assertIn(("名簿Dir=" + self.other + "/").encode("cp932"), text)

    def test_digits_typed_after_a_click(self):
        """A click leaves the cursor where it lands; the number's positions
        then took the digits from there ("___2"), no name came and OK only
        beeped."""
        p = self.program
        p.start()
        dialog = p.wait_window("氏名入力")
        wait_for(lambda: focused_name() == "４桁番号", what="the number field focused")
        # The number field lies at 160, 8 and is 49 x 24: its right side, then its middle.
        for x, number, name in ((160 + 45, "1202", "佐藤花子"), (160 + 24, "1201", "山田太郎")):
            p.click(dialog, x, 8 + 12)
            p.type_text(number)
            wait_for(lambda: field_text("４桁番号") == number, what=f"{number} in the number field")
            wait_for(lambda: field_text("氏名") == name, what=f"the name of {number}")
        p.key("Return")
        p.wait_window("ミルトア")


if __name__ == "__main__":
    unittest.main()
