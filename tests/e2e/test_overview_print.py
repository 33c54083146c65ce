"""Printing the class overview through a real print server: a class of 30
pupils in the results folder, the overview, its print preview, the print
dialog and the PDF queue. The PDF the print server was given (its spooled
copy of the job) has in its text the report's heading, the light-versus-
sound sentence, every pupil's name and the charts' titles and legends;
the PDF printer's output is not blank. (That output's own text cannot be
read: the queue's PostScript filters turn the fonts into pictures.)"""

import glob
import os
import pwd
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import (Program, app_accessible, find_windows, first_page_of_new_pdf, wait_for, walk,  # noqa: E402
                    xdotool)

HEADER = ("日時,学年,番号,氏名,刺激,1回目(ms),2回目(ms),3回目(ms),4回目(ms),5回目(ms),平均(ms),結果,"
          "フライング回数,100ms未満の回数,コンピューター,バージョン\r\n")
FAMILIES = ["佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺"]
GIVEN = ["花子", "太郎", "結衣", "陽翔", "蓮"]
FULL_WIDTH = str.maketrans("0123456789", "０１２３４５６７８９")


def line(when, number, name, kind, times):
    average = round(sum(times) / 5)
    values = ",".join(str(t) for t in times)
    return f"{when},２年,{number},{name},{kind},{values},{average},完了,0,0,PC-A,Ver 0.5\r\n"


def cups(*args, check=True):
    return subprocess.run(list(args), capture_output=True, text=True, check=check).stdout


def squeezed(text):
    return "".join(text.split()).replace("\u3000", "")


class OverviewPrint(unittest.TestCase):
    def setUp(self):
        if not os.environ.get("DISPLAY") or not os.environ.get("MILTOA_CUPS_DIR"):
            self.skipTest("needs the X server and the print server of scripts/services.sh")
        if not shutil.which("pdftotext"):
            self.skipTest("pdftotext is not installed")
        cups("lpadmin", "-x", "PDF", check=False)
        cups("lpadmin", "-p", "PDF", "-v", "cups-pdf:/", "-E", "-m", "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd")
        cups("lpadmin", "-d", "PDF")
        self.spool = os.path.join(os.environ["MILTOA_CUPS_DIR"], "spool")
        self.spooled_before = set(glob.glob(os.path.join(self.spool, "d*")))
        self.pdf_dir = os.path.join(pwd.getpwuid(os.getuid()).pw_dir, "PDF")
        self.before = set(glob.glob(os.path.join(self.pdf_dir, "*.pdf")))
        self.program = Program()
        os.mkdir(os.path.join(self.program.folder, "結果"))

    def tearDown(self):
        self.program.remove()
        cups("lpadmin", "-x", "PDF", check=False)
        for pdf in set(glob.glob(os.path.join(self.pdf_dir, "*.pdf"))) - self.before:
            os.remove(pdf)

    def write_class(self):
        """30 pupils with a light and a sound run each; one light trial of
        one pupil is a lapse. Returns the names and how many were faster to
        sound."""
        names, lines, sound_faster = [], [], 0
        for i in range(30):
            name = FAMILIES[i % 6] + GIVEN[i // 6]
            light, sound = 240 + 3 * i, 200 + (7 * i) % 80
            light_times = [light + 10 * k for k in range(5)]
            if i == 4:
                light_times[4] = 14440
            lines.append(line("2026-12-14 10:00:00", 1201 + i, name, "光", light_times))
            lines.append(line("2026-12-14 10:30:00", 1201 + i, name, "音", [sound + 10 * k for k in range(5)]))
            names.append(name)
            # A pupil's figure is the median of their valid trials.
            light_valid = sorted(t for t in light_times if t <= 1000)
            light_median = (light_valid[1] + light_valid[2]) / 2 if len(light_valid) == 4 else light_valid[2]
            sound_faster += sound + 20 < light_median
        path = os.path.join(self.program.folder, "結果", "反応時間_2026-12-14_PC-A_a1b2c3.csv")
        with open(path, "wb") as f:
            f.write(b"\xef\xbb\xbf" + (HEADER + "".join(lines)).encode("utf-8"))
        return names, sound_faster

    def click_button(self, window_name, names):
        """Clicks, as the mouse does, the push button with one of the names
        in the window with that title."""
        def find():
            for window in app_accessible():
                if window is not None and window.name == window_name:
                    for node in walk(window):
                        if node.getRoleName() == "push button" and node.name.replace("&", "") in names:
                            return node.queryComponent().getExtents(0)  # screen coordinates
            return None
        box = wait_for(find, 10, 0.2, f"button {names} in {window_name}")
        xdotool("mousemove", box.x + box.width // 2, box.y + box.height // 2)
        xdotool("click", 1)

    def test_the_overview_printed_to_a_pdf(self):
        names, sound_faster = self.write_class()
        p = self.program
        title = p.start_identified()
        time.sleep(0.3)
        p.click(title, 293 + 24, 196 + 20)
        p.wait_window("クラスの結果")
        time.sleep(0.5)

        self.click_button("クラスの結果", ["印刷"])
        p.wait_window("印刷プレビュー", timeout=30)
        time.sleep(0.5)
        self.click_button("印刷プレビュー", ["印刷", "Print"])
        dialog = wait_for(lambda: find_windows("印刷") or find_windows("Print"), 15, 0.2, "the print dialog")
        self.assertTrue(dialog)
        time.sleep(0.5)
        p.key("Return")

        spooled = wait_for(lambda: set(glob.glob(os.path.join(self.spool, "d*"))) - self.spooled_before,
                           timeout=60, what="the job in the print server")
        self.assertEqual(len(spooled), 1, spooled)
        job = spooled.pop()

        def text_of_job():
            result = subprocess.run(["pdftotext", "-layout", job, "-"], capture_output=True, text=True)
            return result.returncode == 0 and squeezed(result.stdout)
        text = wait_for(lambda: (t := text_of_job()) and names[-1] in t and t, 60, 0.5, "the job's text")
        self.assertIn("クラスの結果学年：すべて", text)
        self.assertIn("期間：2026/12/14", text)
        self.assertIn(squeezed(f"音の方が速かった人：{30}人中{sound_faster}人".translate(FULL_WIDTH)), text)
        self.assertIn("1000ms超（見ていなかった）1回", text)
        for name in names:
            self.assertIn(name, text)
        # The charts' titles and every legend entry, whole.
        for chart_text in ["光と音の反応時間（ひとりひとりの中央値）", "ひとりひとりの光と音", "ひとりひとり",
                           "クラスの平均", "光＝音", "音が速い", "光が速い・同じ"]:
            self.assertIn(chart_text, text)
        # The PDF printer made its PDF of the job, with the pages drawn.
        self.assertLess(first_page_of_new_pdf(self.pdf_dir, self.before, p.folder, timeout=90), 0.99)
        # Printing keeps the overview open.
        self.assertTrue(find_windows("クラスの結果"))


if __name__ == "__main__":
    unittest.main()
