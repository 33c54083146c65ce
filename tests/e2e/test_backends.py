"""The platform backends chosen at start, as the log says them: the display
timing the trial windows get on this X server and the sound output this
build has, with why a fallback was taken, and then the output playing."""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import BUILD, Program, close_window, wait_for  # noqa: E402


def built_with():
    """The MILTOA_WITH_* options of the build under test."""
    with open(os.path.join(BUILD, "CMakeCache.txt")) as f:
        cache = f.read()
    return {name: not re.search(rf"^MILTOA_WITH_{name}:BOOL=OFF$", cache, re.M)
            for name in ("XCB", "PULSE", "SDL")}


class Backends(unittest.TestCase):
    def setUp(self):
        self.program = Program(env={"QT_LOGGING_RULES": "miltoa.timing=true;miltoa.sound=true"})
        self.addCleanup(self.program.remove)

    def test_the_log_names_the_chosen_backends(self):
        p = self.program
        log_path = os.path.join(p.folder, "stderr.log")
        with open(log_path, "w") as log:
            p.proc = subprocess.Popen([p.exe], env=p.env, cwd=p.folder, stdout=subprocess.DEVNULL, stderr=log)

        def log_text():
            with open(log_path) as f:
                return f.read()

        p.wait_window("氏名入力")
        built = built_with()
        timing = (r"chosen: X11 (Present|round trip \(the server has no Present extension\))" if built["XCB"]
                  else re.escape("chosen: the program's clock (built without xcb)"))
        sound, playing = {
            (True, True): ("chosen: PulseAudio, SDL where no server answers at start", "playing through"),
            (True, False): ("chosen: PulseAudio, no fallback (built without SDL)", "playing through"),
            (False, True): ("chosen: SDL, onsets not known (built without PulseAudio)", "playing through SDL"),
            (False, False): ("chosen: silent (built without PulseAudio and SDL)", None),
        }[built["PULSE"], built["SDL"]]
        # The output opens in the background after the first paint, through
        # the sound server scripts/services.sh started.
        if playing:
            wait_for(lambda: "miltoa.sound: " + playing in log_text(), 15, what="the sound output playing")
        text = log_text()
        self.assertRegex(text, r"(?m)^miltoa\.timing: " + timing + "$")
        self.assertIn("miltoa.sound: " + sound + "\n", text)
        close_window("氏名入力")
        self.assertEqual(p.proc.wait(10), 0)


if __name__ == "__main__":
    unittest.main()
