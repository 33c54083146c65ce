"""Runs recorded while the school share hangs (its Samba server stopped with
SIGSTOP, the folder mounted through gvfs) wait in the journal and reach the
share's results folder exactly once, in the day's one file, when the server
goes on."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import wait_for  # noqa: E402
from share import (dismiss_boxes, identify, put_program_on_share, records_on_disk,  # noqa: E402
                   run_ids, ShareTest)


class ShareHangDelivery(ShareTest):

    def journal_ids(self):
        with open(self.program.journal, "rb") as f:
            return run_ids([line for line in f.read().split(b"\r\n")[1:] if line])

    def test_runs_of_a_hang_delivered_once_after_it(self):
        p = self.program
        results = put_program_on_share(p, self.share)
        p.start()
        title = identify(p)
        title = p.given_up_run(title)
        first = wait_for(lambda: (lambda files: files if sum(map(len, files.values())) == 1 else None)(
            records_on_disk(results)), timeout=30, what="the first run on the share")

        self.share.hang()
        for _ in range(2):
            title = p.given_up_run(title)
        time.sleep(2.0)
        self.assertEqual(records_on_disk(results), first, "a run reached a hung share")
        self.assertEqual(len(self.journal_ids()), 3)

        self.share.resume()

        def all_delivered():
            dismiss_boxes()
            files = records_on_disk(results)
            return files if sum(map(len, files.values())) >= 3 else None
        files = wait_for(all_delivered, timeout=60, interval=0.5, what="the runs of the hang delivered")
        # Anything delivered twice would come in the moments after.
        time.sleep(3.0)
        files = records_on_disk(results)
        self.assertEqual(list(files), list(first), "the runs went to another file")
        delivered = [run for lines in files.values() for run in run_ids(lines)]
        self.assertEqual(delivered, self.journal_ids())
        self.assertEqual(len(set(delivered)), 3)


if __name__ == "__main__":
    unittest.main()
