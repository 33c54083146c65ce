"""Printing the results table through a real print server: first with no
printer (the error box saying what to do, no job), then to a PDF queue (the job with its
title, and a page with the table on it); the Japanese of Qt's buttons and
of the printer setup; a clean end after printing."""

import glob
import os
import pwd
import socket
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import (Program, app_accessible, close_window, find_windows, first_page_of_new_pdf, walk,  # noqa: E402
                    wait_for)


def box_texts():
    texts = []
    for node in walk(app_accessible()):
        if node.getRoleName() == "label" and node.name:
            texts.append(node.name)
    return texts


def button_names(window_name):
    """The names of the push buttons in the window with that title."""
    for node in app_accessible():
        if node is not None and node.name == window_name:
            return [b.name for b in walk(node) if b.getRoleName() == "push button"]
    return []


def cups(*args, check=True):
    return subprocess.run(list(args), capture_output=True, text=True, check=check).stdout


class Printing(unittest.TestCase):
    def setUp(self):
        if not os.environ.get("DISPLAY") or not os.environ.get("MILTOA_CUPS_DIR"):
            self.skipTest("needs the X server and the print server of scripts/services.sh")
        self.cups_dir = os.environ["MILTOA_CUPS_DIR"]
        cups("lpadmin", "-x", "PDF", check=False)
        self.pdf_dir = os.path.join(pwd.getpwuid(os.getuid()).pw_dir, "PDF")
        self.before = set(glob.glob(os.path.join(self.pdf_dir, "*.pdf")))
        self.program = Program()

    def tearDown(self):
        self.program.remove()
        cups("lpadmin", "-x", "PDF", check=False)
        for pdf in set(glob.glob(os.path.join(self.pdf_dir, "*.pdf"))) - self.before:
            os.remove(pdf)

    def print_table(self, title):
        p = self.program
        p.click(title, 173, 152 + 18)
        question = p.wait_window("印刷確認")
        # Qt's standard buttons speak Japanese.
        names = wait_for(lambda: button_names("印刷確認"), what="the question's buttons")
        self.assertTrue(any("はい" in n for n in names), names)
        self.assertTrue(any("いいえ" in n for n in names), names)
        self.assertFalse(any(n.replace("&", "") in ("Yes", "No") for n in names), names)
        time.sleep(0.2)
        p.key("Return")
        wait_for(lambda: not find_windows("印刷確認"), what="the question answered")

    def test_no_printer_then_a_pdf_queue(self):
        p = self.program
        title = p.start_identified()
        p.click(title, 160, 26)
        p.wait_window("光の刺激")
        close_window("光の刺激")
        title = p.wait_window("ミルトア")
        time.sleep(0.3)

        self.print_table(title)
        # The error says in words what to do: the printer button, or the
        # setup's PDF file output as Qt's print dialog names it.
        message = wait_for(lambda: next((t for t in box_texts() if t.startswith("プリンターが設定されていない")), None),
                           what="the no-printer error")
        self.assertIn("（プリンタ設定）", message)
        self.assertIn("「PDF ファイルに出力」", message)
        self.assertNotIn("TNkPrinter", message)
        p.key("Return")
        self.assertEqual(cups("lpstat", "-W", "all", "-o", check=False).strip(), "")

        cups("lpadmin", "-p", "PDF", "-v", "cups-pdf:/", "-E", "-m", "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd")
        cups("lpadmin", "-d", "PDF")
        time.sleep(0.5)
        self.print_table(title)

        job_title = f"ミルトア-{socket.gethostname()}-"
        page_log = os.path.join(self.cups_dir, "log", "page_log")
        wait_for(lambda: os.path.exists(page_log) and job_title in open(page_log, encoding="utf-8").read(),
                 timeout=60, what="the job in the page log")
        # The page is not blank: the heading and the ruled table are on it.
        mean = first_page_of_new_pdf(self.pdf_dir, self.before, p.folder)
        self.assertLess(mean, 0.995)
        self.assertGreater(mean, 0.5)

        # The printer setup dialog chooses a printer and says so, in Japanese.
        p.click(title, 293 + 24, 55 + 20)
        p.wait_window("プリンタ設定")
        names = wait_for(lambda: button_names("プリンタ設定"), what="the setup dialog's buttons")
        self.assertIn("このプリンタを使う", names)
        for english in ("Print", "&Print", "Cancel", "Options >>", "Properties"):
            self.assertNotIn(english, names)
        close_window("プリンタ設定")

        # After printing, 終　　了 ends the program cleanly; the printer goes
        # before the application (the sanitizer build reports anything else).
        title = p.wait_window("ミルトア")
        time.sleep(0.3)
        p.click(title, 160, 200 + 18)
        self.assertEqual(p.proc.wait(15), 0)


if __name__ == "__main__":
    unittest.main()
