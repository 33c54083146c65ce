"""Drives the real ミルトア program in an X server as a user would: xdotool
for the mouse and keyboard, the accessibility bus (AT-SPI) to read what the
windows show. Used by the end-to-end tests; needs the services that
scripts/services.sh starts (DISPLAY, the session bus, the sound server)."""

import glob
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import xml.etree.ElementTree as ElementTree

import pyatspi

BUILD = os.environ.get("MILTOA_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
TRANSLATION = os.path.join(os.path.dirname(__file__), "..", "..", "translations", "miltoa_en.ts")


def xdotool(*args, check=True):
    result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True)
    if check and result.returncode != 0:
        raise RuntimeError(f"xdotool {args}: {result.stderr}")
    return result.stdout.strip()


def wait_for(predicate, timeout=10.0, interval=0.05, what="condition"):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise TimeoutError(f"timed out waiting for {what}")


def first_page_of_new_pdf(pdf_dir, before, work_dir, timeout=60):
    """The mean grey (0 black to 1 white) of the first page of the PDF that
    appeared in pdf_dir since `before` (a set of paths), once it is written."""
    new_pdfs = wait_for(lambda: set(glob.glob(os.path.join(pdf_dir, "*.pdf"))) - before, timeout=timeout,
                        what="the PDF printer's output")
    pdf = sorted(new_pdfs)[0]
    wait_for(lambda: os.path.getsize(pdf) > 1000, timeout=30, what="the PDF written")
    time.sleep(1)
    png_base = os.path.join(work_dir, "page")
    subprocess.run(["pdftoppm", "-r", "50", "-gray", "-f", "1", "-l", "1", "-png", pdf, png_base], check=True)
    png = glob.glob(png_base + "*.png")[0]
    return float(subprocess.run(["convert", png, "-format", "%[fx:mean]", "info:"], capture_output=True,
                                text=True, check=True).stdout)


def delivered_records(folder, lines):
    """The bytes of the one record file in the folder's results folder once it
    holds at least `lines` lines (the header's included)."""
    def ready():
        records = glob.glob(os.path.join(folder, "結果", "反応時間_*.csv"))
        if len(records) != 1:
            return None
        with open(records[0], "rb") as f:
            data = f.read()
        return data if data.count(b"\r\n") >= lines else None
    return wait_for(ready, what=f"{lines - 1} run(s) in the results file")


def overview_rows():
    """The class overview's pupils' table, row by row, once it has rows."""
    def rows():
        for node in walk(app_accessible()):
            if node.name == "児童・生徒ごとの結果" and node.getRoleName() in ("table", "tree table"):
                t = node.queryTable()
                return [[t.getAccessibleAt(r, c).name for c in range(t.nColumns)] for r in range(t.nRows)] or None
        return None
    return wait_for(rows, 10, 0.2, "the pupils' table")


def overview_figures():
    """The class overview's line of the class's light and sound figures."""
    def figures():
        for node in walk(app_accessible()):
            if node.getRoleName() == "label" and node.name and node.name.startswith("光："):
                return node.name
        return None
    return wait_for(figures, 10, 0.2, "the class figures")


def time_text_ms(text):
    """ms from a time text as the windows show it: "234m秒", or "1秒　34m秒" for 1034 ms."""
    seconds, _, rest = text.rpartition("秒　")
    return int(seconds or 0) * 1000 + int(rest.rstrip("m秒"))


def english_texts():
    """The English translation's texts by (context, Japanese text); a count's
    text in its singular form."""
    texts = {}
    for context in ElementTree.parse(TRANSLATION).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            forms = [form.text for form in translation.iter("numerusform")]
            texts[(name, message.findtext("source"))] = forms[0] if forms else translation.text
    return texts


def find_windows(name):
    out = xdotool("search", "--onlyvisible", "--name", f"^{name}$", check=False)
    return [w for w in out.split() if w]


def window_geometry(wid):
    out = xdotool("getwindowgeometry", "--shell", wid)
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


class Program:
    """A copy of the program in a folder of its own, so that its settings
    file and help lie beside it as on a pupil's machine. Several copies may
    share a folder, one running at a time."""

    def __init__(self, folder=None, env=None, english=False):
        self.folder = folder or tempfile.mkdtemp(prefix="miltoa-e2e-")
        self.exe = os.path.join(self.folder, "miltoa")
        if not os.path.exists(self.exe):
            shutil.copy2(os.path.join(BUILD, "miltoa"), self.exe)
            for page in ("miltoa.html", "miltoa_en.html"):
                shutil.copy2(os.path.join(BUILD, page), os.path.join(self.folder, page))
        # The program speaks English on an English desktop; these tests read its
        # Japanese texts, whatever the machine's locale, unless a test asks for
        # English (Qt takes the language from the variables: the machine needs
        # no English locale).
        language = ({"LANGUAGE": "en_US:en", "LC_ALL": "en_US.UTF-8"} if english
                    else {"LANGUAGE": "", "LC_ALL": "C.UTF-8"})
        # Its timing trace says when each stimulus is out: the waits are random.
        self.env = {**os.environ, "MILTOA_TIMING_TRACE": os.path.join(self.folder, "trace.txt"), **language,
                    **(env or {})}
        self.stimuli_seen = 0
        self.english = english
        self.texts = english_texts() if english else {}
        self.proc = None

    def text(self, context, japanese):
        """A text of the program (its Japanese text and the context it is
        translated in) as this copy shows it."""
        return self.texts[(context, japanese)] if self.english else japanese

    @property
    def ini(self):
        return os.path.join(self.folder, "miltoa.ini")

    @property
    def journal(self):
        """The local copy of the runs: a copy beside itself keeps a folder per
        computer (a plain host name stays as it is)."""
        return os.path.join(self.folder, "miltoa-data", socket.gethostname(), "runs.csv")

    def stimuli(self):
        """How many stimuli the program has put out: its timing trace writes
        each wait once its stimulus is out."""
        try:
            with open(self.env["MILTOA_TIMING_TRACE"]) as f:
                return sum(line.startswith("wait-ms ") for line in f)
        except FileNotFoundError:
            return 0

    def next_stimulus(self, timeout=15.0):
        """Waits until the program has put out one more stimulus than when this
        was last asked (or the program started)."""
        wait_for(lambda: self.stimuli() > self.stimuli_seen, timeout, 0.02, "the next stimulus")
        self.stimuli_seen += 1

    def start(self):
        self.stimuli_seen = self.stimuli()
        self.proc = subprocess.Popen([self.exe], env=self.env, cwd=self.folder,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self.proc

    def start_identified(self, name="yamada"):
        """Starts the program, types the pupil's name, confirms; returns the
        title window."""
        self.start()
        self.wait_window(self.text("SubjectDialog", "氏名入力"))
        self.type_text(name)
        self.key("Return")
        return self.wait_window(self.text("TitleWindow", "ミルトア"))

    def open_light_window(self, title):
        """Opens a light run from the title window; returns its window, maximised."""
        self.click(title, 160, 26)
        window = self.wait_window("光の刺激")
        wait_for(lambda: window_geometry(window)[2] > 1000, what="the trial window maximised")
        time.sleep(0.5)
        return window

    def press_start(self, light_window):
        x, y, w, h = window_geometry(light_window)
        self.click(light_window, w // 2, h - 63 - 32)

    def given_up_run(self, title):
        """A light run started and closed before its first trial: recorded as
        given up. Returns the title window, back."""
        self.press_start(self.open_light_window(title))
        time.sleep(0.5)
        close_window("光の刺激", timeout=20)
        return self.wait_window("ミルトア")

    def play_run(self, title, command_y, name, stimulus_timeout=15.0):
        """Starts the run at the title menu's command and answers its five
        trials, each some 0.6 s after its stimulus is out (well after the bird
        call's 277 ms, so that the call and the response sound are two bursts);
        the title window once the run is done."""
        self.click(title, 160, command_y)
        window = self.wait_window(name)
        wait_for(lambda: window_geometry(window)[2] > 1000, what="the trial window maximised")
        time.sleep(0.5)
        x, y, w, h = window_geometry(window)
        self.click(window, w // 2, h - 63 - 32 if name == "光の刺激" else h - 53 - 32)
        for _ in range(5):
            self.next_stimulus(timeout=stimulus_timeout)
            time.sleep(0.6)
            self.click(window, w // 2, h // 2, button=3 if name == "光の刺激" else 1)
            result = self.wait_window("反応した秒数")
            time.sleep(0.2)
            self.click(result, 56 + 37, 88 + 12)
            wait_for(lambda: not find_windows("反応した秒数"), what="the result window closed")
        return self.wait_window("ミルトア")

    def play_run_heard(self, title, command_y, name, stimulus_timeout=15.0):
        """play_run with the null sink's monitor recorded meanwhile: the title
        window, and what was heard as 48 kHz mono 16-bit samples."""
        recorded = os.path.join(self.folder, "recorded.raw")
        with open(recorded, "wb") as out:
            recording = subprocess.Popen(
                ["parec", "-d", "out.monitor", "--raw", "--format=s16le", "--rate=48000", "--channels=1",
                 "--latency-msec=20"], stdout=out)
            try:
                title = self.play_run(title, command_y, name, stimulus_timeout)
            finally:
                recording.terminate()
                recording.wait()
        with open(recorded, "rb") as f:
            return title, f.read()

    def wait_window(self, name, timeout=15.0):
        return wait_for(lambda: (find_windows(name) or [None])[0], timeout, what=f"window {name}")

    def click(self, wid, x, y, button=1):
        xdotool("mousemove", "--window", wid, x, y)
        xdotool("click", button)

    def double_click(self, wid, x, y, button=1):
        """Two clicks 120 ms apart: a double click on any desktop."""
        xdotool("mousemove", "--window", wid, x, y)
        xdotool("click", "--repeat", 2, "--delay", 120, button)

    def type_text(self, text):
        xdotool("type", "--delay", 30, text)

    def key(self, *keys):
        xdotool("key", *keys)

    def end(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def remove(self):
        self.end()
        shutil.rmtree(self.folder, ignore_errors=True)


# ---- reading the windows through the accessibility bus -----------------------

def app_accessible(timeout=15.0):
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "miltoa":
                return app
        return None
    return wait_for(find, timeout, 0.2, "the program on the accessibility bus")


def walk(node, depth=0):
    yield node
    if depth > 12:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def results_table_cells(timeout=10.0):
    """The results table's cells as a list of rows of texts."""
    def read():
        app = app_accessible()
        for node in walk(app):
            if node.getRoleName() in ("table", "tree table"):
                table = node.queryTable()
                rows = []
                for r in range(table.nRows):
                    row = []
                    for c in range(table.nColumns):
                        cell = table.getAccessibleAt(r, c)
                        row.append(cell.name if cell is not None else "")
                    rows.append(row)
                return rows
        return None
    return wait_for(read, timeout, 0.2, "the results table")


def field_text(accessible_name, timeout=10.0):
    """The text of the edit field with that accessible name."""
    def read():
        for node in walk(app_accessible()):
            if node.name == accessible_name and node.getRoleName() in ("text", "entry", "password text"):
                text = node.queryText()
                return (text.getText(0, -1),)
        return None
    return wait_for(read, timeout, 0.1, f"field {accessible_name}")[0]


def focused_name():
    for node in walk(app_accessible()):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node.name
    return None


def close_window(name, timeout=10.0):
    """Closes a window as its close box does (through the window manager)."""
    def closed():
        if not find_windows(name):
            return True
        subprocess.run(["wmctrl", "-c", name], capture_output=True)
        time.sleep(0.2)
        return not find_windows(name)
    wait_for(closed, timeout, 0.1, f"window {name} closed")
