"""A lock file left on the school share by a server killed mid-append (the
Samba server stopped the moment the delivery made the lock beside the day's
file, then killed and started again) diverts that computer's runs to another
file name only until it is stale: once it is older than the stale limit, the
next run goes into the day's own file again, and the lock is gone. Every run
reaches the share once."""

import ctypes
import ctypes.util
import os
import select
import signal
import struct
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import wait_for  # noqa: E402
from share import (dismiss_boxes, identify, put_program_on_share, records_on_disk,  # noqa: E402
                   run_ids, ShareTest)

# Older than any stale limit the program may have: its modification time is
# set back by this much (the share reports it as the lock's age).
LOCK_AGE_S = 3600
IN_CREATE = 0x100

libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)


class StopAtCreate:
    """Stops processes (SIGSTOP) the moment a file of that name is made in
    the folder, as inotify reports it: the server, before it answers."""

    def __init__(self, folder, name, pids):
        self.fd = libc.inotify_init1(os.O_CLOEXEC)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, folder.encode(), IN_CREATE) < 0:
            raise OSError(ctypes.get_errno(), "inotify")
        self.name = name.encode()
        self.pids = pids
        self.fired = threading.Event()
        self.closing = False
        self.thread = threading.Thread(target=self.watch, daemon=True)
        self.thread.start()

    def watch(self):
        while not self.closing:
            if not select.select([self.fd], [], [], 0.1)[0]:
                continue
            data = os.read(self.fd, 65536)
            offset = 0
            while offset < len(data):
                _, _, _, length = struct.unpack_from("iIII", data, offset)
                name = data[offset + 16:offset + 16 + length].rstrip(b"\0")
                offset += 16 + length
                if name == self.name:
                    for pid in self.pids:
                        os.kill(pid, signal.SIGSTOP)
                    self.fired.set()
                    return

    def close(self):
        self.closing = True
        self.thread.join()
        os.close(self.fd)


class ShareStaleLock(ShareTest):

    def delivered(self, results):
        return [run for lines in records_on_disk(results).values() for run in run_ids(lines)]

    def journal_ids(self):
        with open(self.program.journal, "rb") as f:
            return run_ids([line for line in f.read().split(b"\r\n")[1:] if line])

    def wait_delivered(self, results, count, timeout=60):
        def arrived():
            dismiss_boxes()
            return len(self.delivered(results)) >= count
        wait_for(arrived, timeout=timeout, interval=0.5, what=f"{count} run(s) on the share")

    def test_a_lock_left_by_a_killed_server_diverts_runs_only_until_stale(self):
        p = self.program
        results = put_program_on_share(p, self.share)
        p.start()
        title = identify(p)
        title = p.given_up_run(title)
        self.wait_delivered(results, 1, timeout=30)
        [day_file] = records_on_disk(results)
        lock = os.path.join(results, "." + day_file + ".lock")

        # The server stops as the next run's lock is made, before the run is
        # appended and the lock removed; a run whose delivery slipped through
        # first is let be, and the next one tried.
        for _ in range(5):
            watcher = StopAtCreate(results, os.path.basename(lock), self.share.serving_pids())
            try:
                title = p.given_up_run(title)
                fired = watcher.fired.wait(15)
            finally:
                watcher.close()
            if fired:
                self.share.hang()
                time.sleep(0.5)
                if os.path.exists(lock):
                    break
                self.share.resume()
            self.wait_delivered(results, len(self.journal_ids()))
        else:
            self.fail("the server never stopped while the lock was there")

        # Killed mid-append: the lock stays, older than the stale limit by
        # the time the server comes back.
        self.share.kill()
        self.assertTrue(os.path.exists(lock), "the killed server left no lock")
        then = time.time() - LOCK_AGE_S
        os.utime(lock, (then, then))
        time.sleep(2.0)
        dismiss_boxes()
        self.share.restart()

        # The run of the kill arrives (its retry), then a new run goes into
        # the day's own file.
        self.wait_delivered(results, len(self.journal_ids()))
        dismiss_boxes()
        title = p.given_up_run(title)
        last = self.journal_ids()[-1]
        self.wait_delivered(results, len(self.journal_ids()), timeout=30)
        time.sleep(3.0)
        files = records_on_disk(results)
        self.assertIn(last, run_ids(files[day_file]), f"the run went to {sorted(files)}")
        self.assertFalse(os.path.exists(lock), "the stale lock is still there")
        self.assertEqual(sorted(self.delivered(results)), sorted(self.journal_ids()))


if __name__ == "__main__":
    unittest.main()
