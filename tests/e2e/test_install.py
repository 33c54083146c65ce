"""The Debian package: installed (dpkg -i as root, as CI runs; else
unpacked into a scratch root), it puts ミルトア in the menu with its icon,
and the installed program, started by an ordinary user with a fresh home,
remembers a chosen roster folder in ~/.config/miltoa/miltoa.ini across
starts, writing nothing beside itself; removed, it leaves nothing."""

import glob
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import close_window, find_windows, wait_for, xdotool  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
USER = "miltoa-e2e"


def run(*args, **kwargs):
    return subprocess.run(list(args), check=True, capture_output=True, text=True, **kwargs)


class Installed(unittest.TestCase):
    def setUp(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X server")
        debs = glob.glob(os.path.join(ROOT, "dist", "miltoa_*.deb"))
        if not debs:
            self.skipTest("no package built (scripts/package.sh)")
        self.deb = debs[0]
        self.scratch = tempfile.mkdtemp(prefix="miltoa-install-")
        os.chmod(self.scratch, 0o755)
        self.as_root = os.getuid() == 0
        if self.as_root:
            run("dpkg", "-i", self.deb)
            self.prefix = "/"
            if subprocess.run(["id", USER], capture_output=True).returncode != 0:
                run("useradd", "--no-create-home", "--shell", "/usr/sbin/nologin", USER)
            self.user = pwd.getpwnam(USER)
        else:
            self.prefix = os.path.join(self.scratch, "root")
            run("dpkg", "-x", self.deb, self.prefix)
            self.user = pwd.getpwuid(os.getuid())
        self.home = os.path.join(self.scratch, "home")
        os.mkdir(self.home)
        self.runtime = os.path.join(self.scratch, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.rosters = os.path.join(self.home, "rosters")
        os.mkdir(self.rosters)
        for folder in (self.home, self.runtime, self.rosters):
            os.chown(folder, self.user.pw_uid, self.user.pw_gid)
        self.proc = None

    def tearDown(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if self.as_root:
            run("dpkg", "-r", "miltoa")
            for path in ("/usr/bin/miltoa", "/usr/share/applications/org.example.miltoa.desktop",
                         "/usr/share/miltoa"):
                self.assertFalse(os.path.exists(path), path)
        shutil.rmtree(self.scratch, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def start(self):
        env = {"HOME": self.home, "XDG_RUNTIME_DIR": self.runtime, "DISPLAY": os.environ["DISPLAY"],
               "PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "QT_QPA_PLATFORM": "xcb"}
        command = [self.path("usr/bin/miltoa")]
        if self.as_root:
            command = ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}", "--clear-groups",
                       "--"] + command
        self.proc = subprocess.Popen(command, env=env, cwd=self.home, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        return wait_for(lambda: (find_windows("氏名入力") or [None])[0], 15, what="the subject entry")

    def test_menu_entry_and_settings_across_starts(self):
        desktop = self.path("usr/share/applications/org.example.miltoa.desktop")
        with open(desktop, encoding="utf-8") as f:
            entry = f.read()
        self.assertIn("Name=ミルトア", entry)
        self.assertIn("Categories=Education;Science;", entry)
        self.assertTrue(os.path.exists(self.path("usr/share/icons/hicolor/48x48/apps/miltoa.png")))
        self.assertTrue(os.path.exists(self.path("usr/share/icons/hicolor/scalable/apps/miltoa.svg")))
        self.assertTrue(os.path.exists(self.path("usr/share/miltoa/miltoa.html")))
        self.assertTrue(os.path.exists(self.path("usr/share/miltoa/miltoa_en.html")))

        # First start: choose the roster folder, identify, end with 終　　了.
        dialog = self.start()
        time.sleep(0.5)
        xdotool("mousemove", "--window", dialog, 184 + 12, 72 + 12)
        xdotool("click", 1)
        wait_for(lambda: find_windows("フォルダーの参照"), 10, what="the folder dialog")
        time.sleep(0.5)
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", 10, self.rosters)
        time.sleep(0.3)
        xdotool("key", "Return")
        wait_for(lambda: not find_windows("フォルダーの参照"), 10, what="the folder dialog closed")
        time.sleep(0.3)
        xdotool("type", "--delay", 30, "yamada")
        xdotool("key", "Return")
        title = wait_for(lambda: (find_windows("ミルトア") or [None])[0], 10, what="the title window")
        time.sleep(0.5)
        xdotool("mousemove", "--window", title, 160, 200 + 18)
        xdotool("click", 1)
        self.assertEqual(self.proc.wait(15), 0)

        ini = os.path.join(self.home, ".config", "miltoa", "miltoa.ini")
        with open(ini, "rb") as f:
            self.assertIn(("名簿Dir=" + self.rosters + "/").encode("cp932"), f.read())
        self.assertFalse(os.path.exists(self.path("usr/bin/miltoa.ini")))

        # Second start: the folder is read back, and written back unchanged.
        self.start()
        close_window("氏名入力")
        self.assertEqual(self.proc.wait(15), 0)
        with open(ini, "rb") as f:
            self.assertIn(("名簿Dir=" + self.rosters + "/").encode("cp932"), f.read())


if __name__ == "__main__":
    unittest.main()
