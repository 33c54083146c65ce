"""A school share for the end-to-end tests: scripts/share.sh's Samba server on
127.0.0.1 mounted through gvfs in the tests' session bus, driven from one
shell of its own that started it (and so reaps what it started). `folder` is
the mounted folder the program is given; `disk` is the same folder on the
server's side, where a test looks without going through the share."""

import os
import select
import subprocess
import tempfile
import time
import unittest
import uuid

from driver import Program, field_text, find_windows, focused_name, wait_for, xdotool

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "share.sh")


class ShareError(RuntimeError):
    pass


class Share:
    def __init__(self):
        self._errors = tempfile.TemporaryFile(mode="w+")
        self._shell = subprocess.Popen(["bash", "--noprofile", "--norc"], stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, stderr=self._errors, start_new_session=True)
        self._output = b""
        # Should this process die, the shell reads the end of its input and
        # still continues and ends the server on its way out.
        self._call(f"source {SCRIPT} && trap stop_share EXIT")
        self.folder = None
        self.disk = None

    def _call(self, command, timeout=90.0):
        """Runs a command in the shell; its standard output's lines."""
        marker = f"--{uuid.uuid4().hex}--"
        self._shell.stdin.write(f"{command}\necho \"{marker} $?\"\n".encode())
        self._shell.stdin.flush()
        out = self._shell.stdout.fileno()
        end = time.monotonic() + timeout
        while marker.encode() not in self._output:
            ready, _, _ = select.select([out], [], [], max(0.0, end - time.monotonic()))
            if not ready:
                raise ShareError(f"{command}: no answer within {timeout} s")
            chunk = os.read(out, 65536)
            if not chunk:
                raise ShareError(f"{command}: the shell ended: {self._stderr()}")
            self._output += chunk
        before, _, after = self._output.partition(marker.encode())
        code, _, self._output = after.partition(b"\n")
        if int(code) != 0:
            raise ShareError(f"{command} failed ({int(code)}): {self._stderr()}")
        return before.decode().splitlines()

    def _stderr(self):
        self._errors.seek(0)
        return self._errors.read()[-2000:]

    def start(self):
        self._call("start_share")
        self.folder = self._call('echo "$SHARE_FOLDER"')[0]
        self.disk = self._call('echo "$SHARE_DISK"')[0]
        return self

    def hang(self):
        self._call("hang_share")

    def serving_pids(self):
        """The server's listener and the processes serving a client."""
        return [int(pid) for pid in self._call("share_serving_pids")]

    def resume(self):
        self._call("resume_share")

    def kill(self):
        self._call("kill_share")

    def restart(self):
        self._call("restart_share")

    def stop(self):
        """Ends it all, the server continued first; safe to call twice."""
        if self._shell.poll() is None:
            try:
                self._call("stop_share", timeout=120)
            finally:
                self._shell.stdin.close()
                self._shell.wait(30)
                self._shell.stdout.close()
        self._errors.close()


class ShareTest(unittest.TestCase):
    """A test with its own share and a copy of the program; the share goes on
    before the program ends, so that nothing stays stuck in its folder."""

    def setUp(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X server")
        self.share = started_share(self)
        self.program = Program()
        self.addCleanup(self.program.remove)
        self.addCleanup(self.share.resume)


def started_share(test):
    """A started share, stopped when the test ends; the test is skipped where
    no share can be made (only root can make its login user)."""
    if os.geteuid() != 0:
        test.skipTest("a share needs root (scripts/share.sh makes a login user)")
    share = Share()
    test.addCleanup(share.stop)
    return share.start()


# ---- the program with its folders on the share --------------------------------

ROSTER = ["1201,やまだ,山田太郎", "1202,さとう,佐藤花子"]


def put_program_on_share(program, share):
    """The program's roster folder is the share (a roster of grade 2 in it),
    so its results folder is the share's 結果 folder, made by the program."""
    with open(os.path.join(share.disk, "２年.dat"), "wb") as f:
        f.write("\r\n".join(ROSTER).encode("cp932"))
    with open(program.ini, "wb") as f:
        f.write(f"[Directory]\r\n名簿Dir={share.folder}/\r\n".encode("cp932"))
    return os.path.join(share.disk, "結果")


def records_on_disk(results):
    """Every results file in the share's results folder (server side), by
    name, as the lines of runs it holds (the header left out)."""
    files = {}
    if os.path.isdir(results):
        for name in sorted(os.listdir(results)):
            if name.startswith("反応時間_") and name.endswith(".csv"):
                with open(os.path.join(results, name), "rb") as f:
                    files[name] = [line for line in f.read().split(b"\r\n")[1:] if line]
    return files


def run_ids(lines):
    return [line.rsplit(b",", 1)[-1].decode() for line in lines]


def identify(program, number="1201", name="山田太郎"):
    """The pupil's number typed into the subject dialog, the name found in
    the roster; returns the title window."""
    program.wait_window("氏名入力")
    wait_for(lambda: focused_name() == "４桁番号", what="the number field focused")
    program.type_text(number)
    wait_for(lambda: field_text("氏名") == name, what="the name from the roster")
    program.key("Return")
    return program.wait_window("ミルトア")


def dismiss_boxes():
    """Closes any box over the title window (a delivery's failure said)."""
    for _ in range(20):
        if len(find_windows("ミルトア")) < 2:
            return
        xdotool("key", "Return", check=False)
        time.sleep(0.3)


def seconds_to_end(program, proc, patience=10.0):
    """From closing the title window (終了) to the process's end; a box
    saying that runs wait is answered, and the time then counts from the
    answer. None if it has not ended within `patience` seconds."""
    since = time.monotonic()
    program.click(program.wait_window("ミルトア"), 160, 200 + 18)
    answered = False
    while time.monotonic() < since + patience:
        if proc.poll() is not None:
            return time.monotonic() - since
        if not answered and find_windows("ミルトア"):
            # The title window hides as it closes: what shows now is the box.
            time.sleep(0.2)
            if proc.poll() is None and find_windows("ミルトア"):
                xdotool("key", "Return")
                since = time.monotonic()
                answered = True
        time.sleep(0.01)
    return None
