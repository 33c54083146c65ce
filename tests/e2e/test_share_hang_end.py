"""The program closed while its school share hangs (the Samba server stopped
with SIGSTOP, a run's delivery waiting in the share) ends within 2 s, and a
new start at once shows its window: the copy that is ending does not refuse
it. The run that waited stays in the journal and reaches the share once when
the server goes on."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import close_window, wait_for  # noqa: E402
from share import (identify, put_program_on_share, records_on_disk, run_ids,  # noqa: E402
                   seconds_to_end, ShareTest)

LIMIT_S = 2.0


class ShareHangEnd(ShareTest):

    def test_closed_during_a_hang_ends_and_a_new_start_shows_its_window(self):
        p = self.program
        results = put_program_on_share(p, self.share)
        p.start()
        title = identify(p)
        title = p.given_up_run(title)
        wait_for(lambda: sum(map(len, records_on_disk(results).values())) == 1, timeout=30,
                 what="the first run on the share")

        self.share.hang()
        p.given_up_run(title)
        time.sleep(1.0)
        first = p.proc
        self.addCleanup(lambda: first.poll() is None and (first.kill(), first.wait()))
        took = seconds_to_end(p, first)

        p.start()
        shown = None
        try:
            shown = p.wait_window("氏名入力", timeout=10)
        except TimeoutError:
            pass
        with self.subTest("the closed copy ends"):
            self.assertIsNotNone(took, "the program did not end within 10 s of closing")
            self.assertLessEqual(took, LIMIT_S, f"the program ended {took:.2f} s after closing")
        with self.subTest("a new start shows its window"):
            self.assertIsNotNone(shown, "a new start showed no window within 10 s")

        # The run of the hang reaches the share once: from the new copy, or
        # from one started later if none runs now.
        self.share.resume()
        wait_for(lambda: first.poll() is not None, timeout=60, what="the closed copy ended")
        if p.proc.poll() is not None:
            p.start()
        p.wait_window("氏名入力", timeout=30)
        wait_for(lambda: sum(map(len, records_on_disk(results).values())) >= 2, timeout=60, interval=0.5,
                 what="the run of the hang delivered")
        time.sleep(3.0)
        files = records_on_disk(results)
        delivered = [run for lines in files.values() for run in run_ids(lines)]
        self.assertEqual(len(delivered), 2, files)
        self.assertEqual(len(set(delivered)), 2, files)
        close_window("氏名入力")


if __name__ == "__main__":
    unittest.main()
