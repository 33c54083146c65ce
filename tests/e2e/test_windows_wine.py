"""The Windows program of a cross build under wine, on the same X and sound
servers as the Linux tests, driven as a pupil and a teacher would: a light
run and a sound run with presses through XTest (each stimulus seen in the
timing trace, the bird call heard at the sound server), a pupil looked up in
a roster in code page 932, the settings file in code page 932 read and
written back with its other lines, the records read by this (Linux) build's
class overview, and a results folder on a UNC path and on a drive letter of
wine's drive mapping. Wine offers no accessibility bus: what the program
shows is read from its files, its window titles and the clipboard."""

import array
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import unittest

from Xlib import X, display

sys.path.insert(0, os.path.dirname(__file__))
from driver import (Program, close_window, find_windows, overview_rows, wait_for,  # noqa: E402
                    xdotool)

WINDOWS_BUILD = os.environ.get("MILTOA_WINDOWS_BUILD", "")


def windows_path(path):
    """A Linux path as the Windows program sees it: wine's Z: is /."""
    return "Z:" + path.replace("/", "\\")


def wine_command(prefix):
    """scripts/wine_run.sh as the Windows build runs its tests (Qt's and
    MinGW's DLL folders), in a wine prefix of this test's own; the program
    is not started again when it ends without a word, as it always does."""
    with open(os.path.join(WINDOWS_BUILD, "CMakeCache.txt"), encoding="utf-8") as f:
        line = next(line for line in f if line.startswith("CMAKE_CROSSCOMPILING_EMULATOR:"))
    words = line.split("=", 1)[1].strip().split(";")
    return [f"--prefix={prefix}" if w.startswith("--prefix=") else w for w in words
            if w != "--retry-silent-start"]


def record_rows(folder):
    """The rows of the one record file in the folder, decoded as the program
    wrote it (UTF-8 with its byte order mark, else code page 932)."""
    files = glob.glob(os.path.join(folder, "反応時間_*.csv"))
    if len(files) != 1:
        return None
    with open(files[0], "rb") as f:
        data = f.read()
    text = data[3:].decode("utf-8") if data.startswith(b"\xef\xbb\xbf") else data.decode("cp932")
    lines = text.split("\r\n")
    return [line.split(",") for line in lines[1:] if line] or None


def clipboard(timeout=10.0):
    """The X clipboard's text (wine hands a Windows program's clipboard on)."""
    d = display.Display()
    try:
        window = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        utf8, target = d.intern_atom("UTF8_STRING"), d.intern_atom("MILTOA_CLIPBOARD")
        window.convert_selection(d.intern_atom("CLIPBOARD"), utf8, target, X.CurrentTime)
        d.flush()
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if d.pending_events():
                event = d.next_event()
                if event.type == X.SelectionNotify:
                    if event.property == X.NONE:
                        return None
                    value = window.get_full_property(target, X.AnyPropertyType)
                    return value.value.decode("utf-8") if value else None
            else:
                time.sleep(0.05)
        return None
    finally:
        d.close()


class WineProgram(Program):
    """The Windows program in a folder of its own (its settings file and data
    beside it, as run from a USB stick), started under wine with Qt's windows
    platform on the X server, in Japanese."""

    def __init__(self, prefix):
        self.folder = tempfile.mkdtemp(prefix="miltoa-wine-")
        self.exe = os.path.join(self.folder, "miltoa.exe")
        shutil.copy2(os.path.join(WINDOWS_BUILD, "miltoa.exe"), self.exe)
        for page in ("miltoa.html", "miltoa_en.html"):
            shutil.copy2(os.path.join(WINDOWS_BUILD, page), os.path.join(self.folder, page))
        self.prefix = prefix
        # Wine takes the Windows locale (Japanese) from LANG by its name; its
        # own texts for X (the windows' WM_NAME) follow LC_CTYPE, which must be
        # a locale the C library has, or every Japanese title is "????".
        env = {k: v for k, v in os.environ.items() if k != "LC_ALL"}
        self.env = {**env, "MILTOA_TIMING_TRACE": windows_path(os.path.join(self.folder, "trace.txt")),
                    "LANGUAGE": "", "LANG": "ja_JP.UTF-8", "LC_CTYPE": "C.UTF-8", "QT_QPA_PLATFORM": "windows"}
        self.stimuli_seen = 0
        self.english = False
        self.texts = {}
        self.proc = None
        self.log = os.path.join(self.folder, "wine.log")

    def stimuli(self):
        try:
            with open(os.path.join(self.folder, "trace.txt")) as f:
                return sum(line.startswith("wait-ms ") for line in f)
        except FileNotFoundError:
            return 0

    def start(self):
        self.stimuli_seen = self.stimuli()
        with open(self.log, "ab") as log:
            self.proc = subprocess.Popen(wine_command(self.prefix) + [self.exe], env=self.env, cwd=self.folder,
                                         stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        return self.proc

    def wait_window(self, name, timeout=60.0):
        # Wine's first start in a session starts its own services too.
        try:
            return super().wait_window(name, timeout)
        except TimeoutError:
            shown = [xdotool("getwindowname", w, check=False) for w in find_windows(".*")]
            with open(self.log, errors="replace") as f:
                raise TimeoutError(f"no window {name}; shown: {shown}; the program's output: {f.read()}") from None

    def end(self):
        if self.proc and self.proc.poll() is None:
            subprocess.run(["wineserver", "-k"], env={**os.environ, "WINEPREFIX": self.prefix})
            self.proc.wait(30)

    def quit(self, title):
        """The title window's 終了; the program ends by itself."""
        time.sleep(0.5)
        self.click(title, 160, 200 + 18)
        self.wait_ended()

    def wait_ended(self):
        status = self.proc.wait(30)
        if status != 0:
            with open(self.log, errors="replace") as f:
                raise AssertionError(f"the program ended with {status}: {f.read()}")


def sound_bursts(audio):
    """Where each burst of sound begins in 48 kHz mono samples (s), bursts
    apart by 150 ms of quiet."""
    samples = array.array("h", audio[: len(audio) // 2 * 2])
    starts, quiet = [], 48000
    for i, s in enumerate(samples):
        if abs(s) > 3000:
            if quiet > 48000 * 0.15:
                starts.append(i / 48000)
            quiet = 0
        else:
            quiet += 1
    return starts


@unittest.skipUnless(WINDOWS_BUILD, "needs a Windows build (MILTOA_WINDOWS_BUILD)")
class WindowsUnderWine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Made before a test links folders into its drive mapping (once, some 15 s).
        cls.prefix = os.path.join(WINDOWS_BUILD, "wine-e2e")
        subprocess.run(wine_command(cls.prefix) + ["cmd", "/c", "exit", "0"], stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=300)
        # A program started while that session's server is ending met a page fault.
        subprocess.run(["wineserver", "-w"], env={**os.environ, "WINEPREFIX": cls.prefix}, timeout=60)

    def setUp(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X server")
        self.started = time.monotonic()
        self.program = WineProgram(self.prefix)
        self.linux = None

    def tearDown(self):
        self.program.remove()
        if self.linux:
            self.linux.remove()
        print(f"\n{self.id()}: {time.monotonic() - self.started:.1f} s", file=sys.stderr)

    def test_runs_with_a_cp932_roster_and_settings_read_by_the_linux_overview(self):
        p = self.program
        rosters = os.path.join(p.folder, "名簿")
        os.mkdir(rosters)
        with open(os.path.join(rosters, "２年.dat"), "wb") as f:
            f.write("1201,やまだ,山田太郎\r\n1202,さとう,佐藤花子\r\n".encode("cp932"))
        # The settings file of a school's computer: a comment and a section
        # the program does not own besides its own.
        own = "名簿Dir=" + windows_path(rosters) + "\\"
        others = ["; パソコン室３番の設定", "[印刷]", "用紙=Ａ４　横"]
        with open(p.ini, "wb") as f:
            f.write("\r\n".join([others[0], "[Directory]", own, *others[1:], ""]).encode("cp932"))

        p.start()
        p.wait_window("氏名入力")
        time.sleep(1.0)
        p.type_text("1202")
        # The name looked up is not readable without accessibility: it is
        # read from the title the table gets at the first run.
        time.sleep(0.5)
        p.key("Return")
        title = p.wait_window("ミルトア")
        time.sleep(0.5)

        title = p.play_run(title, 26, "光の刺激", stimulus_timeout=30)
        p.wait_window("反応結果 : 氏名　【佐藤花子】")
        title, heard = p.play_run_heard(title, 74, "音の刺激", stimulus_timeout=30)
        bursts = sound_bursts(heard)
        # The bird call and the response sound of each trial, through wine's PulseAudio.
        self.assertGreaterEqual(len(bursts), 10, "bird calls and responses reached the sound server")
        # For information: the gaps between the calls' onsets in the trace and at the server.
        with open(os.path.join(p.folder, "trace.txt")) as f:
            onsets = [int(line.split()[1]) / 1e9 for line in f if line.startswith("onset-ns ")][-5:]
        if len(bursts) == 10:
            gaps = [(round((b - a) * 1000), round((d - c) * 1000))
                    for a, b, c, d in zip(onsets, onsets[1:], bursts[::2], bursts[2::2])]
            print(f"\ngaps between bird calls, trace vs. server (ms): {gaps}", file=sys.stderr)

        results = os.path.join(rosters, "結果")
        rows = wait_for(lambda: (lambda r: r if r and len(r) == 2 else None)(record_rows(results)), timeout=30,
                        what="both runs in the results file")
        self.assertEqual([row[4] for row in rows], ["光", "音"])
        for row in rows:
            self.assertEqual(row[1:4], ["２年", "1202", "佐藤花子"])
            self.assertEqual(row[11], "完了")
            self.assertTrue(all(150 <= int(t) <= 3000 for t in row[5:10]), row)

        p.quit(title)
        with open(p.ini, "rb") as f:
            data = f.read()
        self.assertFalse(data.startswith(b"\xef\xbb\xbf"))
        lines = data.decode("cp932").splitlines()
        for line in [own, *others]:
            self.assertIn(line, lines)

        # The Linux program's class overview reads the folder the Windows
        # program wrote into.
        self.linux = Program()
        with open(self.linux.ini, "wb") as f:
            f.write(f"[Directory]\r\n結果Dir={results}/\r\n".encode("cp932"))
        linux_title = self.linux.start_identified()
        time.sleep(0.3)
        self.linux.click(linux_title, 293 + 24, 196 + 20)
        self.linux.wait_window("クラスの結果")
        (pupil,) = overview_rows()
        light, sound = ([int(t) for t in row[5:10]] for row in rows)
        self.assertEqual(pupil[:3], ["２年", "1202", "佐藤花子"])
        self.assertEqual(pupil[3:7], [str(min(light)), str(statistics.median(light)),
                                      str(min(sound)), str(statistics.median(sound))])
        close_window("クラスの結果")

    def choose_results_folder(self, title, typed):
        p = self.program
        p.click(title, 293 + 24, 149 + 20)
        p.wait_window("結果フォルダー設定")
        time.sleep(1.0)
        p.key("ctrl+a")
        p.type_text(typed)
        time.sleep(0.3)
        p.key("Return")
        wait_for(lambda: not find_windows("結果フォルダー設定"), what="the folder dialog closed")

    def shown_results_folder(self, title):
        """The folder the folder dialog shows, copied from its field."""
        p = self.program
        p.click(title, 293 + 24, 149 + 20)
        p.wait_window("結果フォルダー設定")
        time.sleep(1.0)
        p.key("ctrl+a")
        p.key("ctrl+c")
        time.sleep(0.5)
        shown = clipboard()
        p.key("Escape")
        wait_for(lambda: not find_windows("結果フォルダー設定"), what="the folder dialog closed")
        return shown

    def test_results_folders_on_a_unc_path_and_a_drive_letter(self):
        # Wine maps \\server\share\ to dosdevices/unc/server/share and a drive
        # letter to dosdevices/x:, each a link to a folder.
        p = self.program
        share = os.path.join(p.folder, "share")
        stick = os.path.join(p.folder, "stick")
        for folder in (os.path.join(share, "class-2-1"), os.path.join(stick, "class-2-2")):
            os.makedirs(folder)
        unc = os.path.join(self.prefix, "dosdevices", "unc", "miltoa-server")
        drive = os.path.join(self.prefix, "dosdevices", "m:")
        for link, target in ((os.path.join(unc, "share"), share), (drive, stick)):
            os.makedirs(os.path.dirname(link), exist_ok=True)
            if os.path.lexists(link):
                os.remove(link)
            os.symlink(target, link)
            self.addCleanup(os.remove, link)

        p.start()
        p.wait_window("氏名入力")
        time.sleep(1.0)
        p.type_text("yamada")
        p.key("Return")
        title = p.wait_window("ミルトア")
        time.sleep(0.5)
        for typed, shown, folder in (("//miltoa-server/share/class-2-1", r"\\miltoa-server\share\class-2-1",
                                      os.path.join(share, "class-2-1")),
                                     ("M:/class-2-2", r"M:\class-2-2", os.path.join(stick, "class-2-2"))):
            with self.subTest(shown):
                self.choose_results_folder(title, typed)
                title = p.given_up_run(title)
                rows = wait_for(lambda: record_rows(folder), timeout=30, what=f"the run in {folder}")
                self.assertEqual((rows[0][3], rows[0][4], rows[0][11]), ("yamada", "光", "リタイア"))
                self.assertEqual(self.shown_results_folder(title), shown)
        p.quit(title)
        with open(p.ini, "rb") as f:
            self.assertIn("結果Dir=M:\\class-2-2\\".encode("cp932"), f.read())


if __name__ == "__main__":
    unittest.main()
