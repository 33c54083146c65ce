"""Sound runs when the sound server fails, on a sound server of the test's
own (PulseAudio, and PipeWire with its PulseAudio service): the server is
killed during a wait, the trial is not counted and the trial window says so;
the server comes back, the window says the sound works again, and the run
goes on from the same trial to five times that match a robot pupil's presses
timed from the bird call heard at the server. And a machine where PipeWire
runs with neither its PulseAudio service nor an output: the program starts
at once, light runs work, a sound run says it cannot be measured."""

import glob
import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import pyatspi  # noqa: E402
from driver import (Program, app_accessible, close_window, find_windows, results_table_cells, time_text_ms, wait_for,  # noqa: E402
                    walk, window_geometry)
from private_sound import Mouse, SoundServer  # noqa: E402
from sound_monitor import Monitor  # noqa: E402

TIME_TEXT = re.compile(r"^(\d+秒　)?\d+m秒$")
NOT_PLAYED = "鳥の声を再生できませんでした"
SOUND_BACK = "音が出るようになりました"
NO_SOUND = "音の刺激は測定できません"
# The pupil answers this long after the bird call reaches the output.
ANSWER_AFTER = 0.200
# How far the program's time may be from the press minus the heard onset.
TOLERANCE_MS = 30
# How often a trial may be done again when a call failed on a busy machine.
RETRIES = 3


def shown_labels(window_name, role="label"):
    """The texts of the labels (or other widgets of that role) on show in the
    program's window of that name, read through the accessibility bus."""
    texts = []
    app = app_accessible()
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == window_name:
            for node in walk(window):
                if node.getRoleName() == role and node.getState().contains(pyatspi.STATE_SHOWING):
                    texts.append(node.name or "")
    return texts


def wait_label(window_name, part, timeout):
    """The text of the label on show in that window that contains part."""
    def find():
        return next((t for t in shown_labels(window_name) if part in t), None)
    try:
        return wait_for(find, timeout, 0.2, f"a label with {part} in {window_name}")
    except TimeoutError:
        raise AssertionError(f"no label with {part} in {window_name} within {timeout} s; "
                             f"labels on show: {shown_labels(window_name)}") from None


def day_records(folder):
    """The runs in the day's record file: lists of fields."""
    records = glob.glob(os.path.join(folder, "結果", "反応時間_*.csv"))
    rows = []
    for path in records:
        with open(path, "rb") as f:
            data = f.read()
        lines = data[3:].decode("utf-8").split("\r\n")
        rows += [line.split(",") for line in lines[1:] if line]
    return rows


class SoundServerFails(unittest.TestCase):
    def setUp(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X server")
        self.server = None
        self.program = None
        self.monitor = None
        self.mouse = None
        self.retried = []  # trials not counted although the server was up

    def tearDown(self):
        self.stop_listening()
        if self.mouse is not None:
            self.mouse.close()
        if self.program is not None:
            self.program.remove()
        if self.server is not None:
            self.server.remove()

    def stop_listening(self):
        if self.monitor is not None:
            self.monitor.stop()
            # Its recorder is gone (or going) with the server: reap it.
            proc = getattr(self.monitor, "proc", None)
            if proc is not None:
                proc.wait()
                proc.stdout.close()
            self.monitor.join(5)
            self.monitor = None

    def listen(self):
        """Records the private server's output from now on."""
        self.stop_listening()
        with self.server.as_default():
            self.monitor = Monitor("out.monitor")
        self.monitor.start()
        self.monitor.listening = True
        time.sleep(0.3)

    def not_counted(self):
        """The trial window's text when it says a trial was not counted."""
        return next((t for t in shown_labels("音の刺激") if NOT_PLAYED in t), None)

    def sound_trial(self, waited_since, expected_trial):
        """Answers one bird call: presses ANSWER_AFTER after it is heard,
        checks the trial's number, closes the result window. Returns the
        true reaction time (ms) and when the result window was closed (the
        next wait begins).

        On a busy machine the output may still fail a call (it broke off,
        its onset is unknown): the trial is then not counted, and the pupil
        presses Start and does the same trial again, a few times at most."""
        for attempt in range(1 + RETRIES):
            if attempt:
                print(f"\ntrial {expected_trial} not counted, again: {reason!r}", file=sys.stderr)
                self.retried.append((expected_trial, reason))
                wait_label("音の刺激", SOUND_BACK, 30)
                waited_since = self.press_start()
            found, reason = None, None
            end = time.monotonic() + 30
            while found is None and reason is None and time.monotonic() < end:
                found = self.monitor.onset_after(waited_since + 1.0, 0.3)
                if found is None:
                    reason = self.not_counted()
            if reason is not None:
                continue
            if found is None:
                self.fail(f"no bird call heard for trial {expected_trial}; the trial window shows "
                          f"{shown_labels('音の刺激')}")
            index, arrival = found
            while time.monotonic() < arrival + ANSWER_AFTER:
                time.sleep(0.0005)
            pressed = self.mouse.press(1)
            truth = (pressed - self.monitor.sample_time(index)) * 1000

            def answered():
                return (find_windows("反応した秒数") or [None])[0] or self.not_counted()
            result = wait_for(answered, 30, 0.1, f"the result of trial {expected_trial}")
            if NOT_PLAYED in result:
                reason = result
                continue
            texts = wait_for(lambda: [t for t in shown_labels("反応した秒数") if "回目" in t], 10, 0.2,
                             "the result window's trial number")
            self.assertEqual(texts[0], f"第{chr(ord('０') + expected_trial)}回目")
            time.sleep(0.1)
            self.program.click(result, 56 + 37, 88 + 12)
            closed = time.monotonic()
            wait_for(lambda: not find_windows("反応した秒数"), 10, 0.02, "the result window closed")
            self.mouse.move(*self.centre)
            return truth, closed
        self.fail(f"trial {expected_trial} not counted {1 + RETRIES} times: {self.retried}")

    def press_start(self):
        """Presses Start; returns when (the wait begins)."""
        x, y, w, h = window_geometry(self.window)
        self.program.click(self.window, w // 2, h - 53 - 32)
        started = time.monotonic()
        self.mouse.move(*self.centre)
        wait_for(lambda: not any(NOT_PLAYED in t or SOUND_BACK in t for t in shown_labels("音の刺激")), 10, 0.1,
                 "the trial window's text hidden")
        return started

    def run_with_server_killed(self, kind):
        self.server = SoundServer(kind)
        self.server.start()
        self.program = Program(env=self.server.client_env())
        p = self.program
        self.mouse = Mouse()
        title = p.start_identified()
        self.listen()

        p.click(title, 160, 74)
        self.window = window = p.wait_window("音の刺激")
        wait_for(lambda: window_geometry(window)[2] > 1000, what="the trial window maximised")
        x, y, w, h = window_geometry(window)
        self.centre = (x + w // 2, y + h // 2)
        time.sleep(0.5)
        waited_since = self.press_start()
        truths = []
        for trial in (1, 2):
            truth, waited_since = self.sound_trial(waited_since, trial)
            truths.append(truth)

        # The wait before the third trial has begun (2 s at least): the
        # server dies well before its end.
        self.server.kill()
        self.assertLess(time.monotonic() - waited_since, 1.5, "the server was killed late in the wait")
        self.stop_listening()
        failed = time.monotonic()
        text = wait_label("音の刺激", NOT_PLAYED, 30)
        print(f"\n{kind}: '{text}' {time.monotonic() - failed:.2f} s after the kill", file=sys.stderr)
        self.assertIn("Start !", shown_labels("音の刺激", "push button"))
        self.assertEqual(find_windows("反応した秒数"), [])
        cells = results_table_cells()
        self.assertEqual(len(cells), 2, cells)
        self.assertEqual(cells[1][0], "音の刺激")
        self.assertTrue(all(TIME_TEXT.match(t) for t in cells[1][1:3]), cells[1])
        self.assertEqual(cells[1][3:6], ["", "", ""], cells[1])
        self.assertEqual([r for r in day_records(p.folder) if r[4] == "音"], [])

        # The server comes back on the same socket.
        self.server.start()
        back = time.monotonic()
        text = wait_label("音の刺激", SOUND_BACK, 30)
        print(f"{kind}: '{text}' {time.monotonic() - back:.2f} s after the restart", file=sys.stderr)
        self.listen()
        waited_since = self.press_start()
        for trial in (3, 4, 5):
            truth, waited_since = self.sound_trial(waited_since, trial)
            truths.append(truth)
        p.wait_window("ミルトア", 30)
        wait_for(lambda: not find_windows("音の刺激"), 30, 0.1, "the trial window closed")

        cells = results_table_cells()
        self.assertEqual(len(cells), 2, cells)
        row = cells[1]
        self.assertEqual(row[0], "音の刺激")
        for text in row[1:7]:
            self.assertRegex(text, TIME_TEXT)
        reported = [time_text_ms(t) for t in row[1:6]]
        errors = [r - t for r, t in zip(reported, truths)]
        print(f"{kind}: reported {reported} ms, true {[round(t, 1) for t in truths]} ms, "
              f"errors {[round(e, 1) for e in errors]} ms", file=sys.stderr)
        for r, t in zip(reported, truths):
            self.assertLessEqual(abs(r - t), TOLERANCE_MS, (reported, truths))

        records = day_records(p.folder)
        self.assertEqual(len(records), 1, records)
        record = records[0]
        self.assertEqual(record[3], "yamada")
        self.assertEqual(record[4], "音")
        self.assertEqual([int(v) for v in record[5:10]], reported)
        self.assertEqual(record[11], "完了")
        if self.retried:
            print(f"{kind}: trials not counted although the server was up: {self.retried}", file=sys.stderr)

        # The program ends as usual after its output reconnected.
        title = p.wait_window("ミルトア")
        time.sleep(0.3)
        p.click(title, 160, 200 + 18)  # 終　　了
        self.assertEqual(p.proc.wait(30), 0)

    def test_pulseaudio_killed_during_a_wait(self):
        self.run_with_server_killed("pulseaudio")

    def test_pipewire_killed_during_a_wait(self):
        self.run_with_server_killed("pipewire")


class PipeWireWithoutOutput(unittest.TestCase):
    def setUp(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X server")
        self.server = SoundServer("pipewire", pulse=False, sink=False)
        self.server.start()
        self.program = Program(env=self.server.client_env())
        self.program.env.pop("PULSE_SERVER", None)

    def tearDown(self):
        self.program.remove()
        self.server.remove()

    def test_starts_at_once_light_runs_sound_cannot_be_measured(self):
        # How long this build takes to show its first window with the shared
        # sound server, on this machine now.
        usual = Program()
        try:
            started = time.monotonic()
            usual.start()
            usual.wait_window("氏名入力", 30)
            baseline = time.monotonic() - started
        finally:
            usual.remove()

        p = self.program
        started = time.monotonic()
        p.start()
        p.wait_window("氏名入力", 30)
        took = time.monotonic() - started
        print(f"\nsubject entry window {took:.2f} s after start with PipeWire without output "
              f"({baseline:.2f} s with the shared sound server)", file=sys.stderr)
        # Within 2 s, counted on top of this build's usual start on this
        # machine (a sanitizer build on a busy machine starts slowly).
        self.assertLess(took, baseline + 2.0)
        time.sleep(0.3)
        p.type_text("yamada")
        p.key("Return")
        title = p.wait_window("ミルトア")

        # A light run, as on any machine.
        p.click(title, 160, 26)
        window = p.wait_window("光の刺激")
        wait_for(lambda: window_geometry(window)[2] > 1000, what="the trial window maximised")
        x, y, w, h = window_geometry(window)
        time.sleep(0.3)
        p.click(window, w // 2, h - 63 - 32)
        for _ in range(5):
            p.next_stimulus(30)
            time.sleep(0.6)
            p.click(window, w // 2, h // 2, button=3)
            result = p.wait_window("反応した秒数", 30)
            time.sleep(0.1)
            p.click(result, 56 + 37, 88 + 12)
            wait_for(lambda: not find_windows("反応した秒数"), what="the result window closed")
        p.wait_window("ミルトア")
        wait_for(lambda: not find_windows("光の刺激"), 30, 0.1, "the light window closed")
        cells = results_table_cells()
        self.assertEqual(cells[1][0], "光の刺激")
        for text in cells[1][1:7]:
            self.assertRegex(text, TIME_TEXT)

        # A sound run says it cannot be measured: on opening, or at Start.
        time.sleep(0.3)
        p.click(title, 160, 74)
        window = p.wait_window("音の刺激")
        wait_for(lambda: window_geometry(window)[2] > 1000, what="the trial window maximised")
        try:
            text = wait_label("音の刺激", NO_SOUND, 5)
            when = "on opening"
        except AssertionError:
            x, y, w, h = window_geometry(window)
            p.click(window, w // 2, h - 53 - 32)
            text = wait_label("音の刺激", NO_SOUND, 15)
            when = "at Start"
        print(f"sound run {when}: '{text}'", file=sys.stderr)
        # Start does not begin a trial: no wait ends in a result.
        x, y, w, h = window_geometry(window)
        p.click(window, w // 2, h - 53 - 32)
        time.sleep(5.0)
        self.assertEqual(find_windows("反応した秒数"), [])
        wait_label("音の刺激", NO_SOUND, 10)
        # The open run has its row, and no time in it.
        cells = results_table_cells()
        self.assertEqual(len(cells), 3, cells)
        self.assertEqual(cells[2], ["音の刺激", "", "", "", "", "", ""])
        self.assertIsNone(p.proc.poll())

        # The program ends as usual (the output it could not open holds
        # nothing up).
        close_window("音の刺激")
        title = p.wait_window("ミルトア")
        time.sleep(0.3)
        p.click(title, 160, 200 + 18)  # 終　　了
        self.assertEqual(p.proc.wait(30), 0)


if __name__ == "__main__":
    unittest.main()
