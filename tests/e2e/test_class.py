"""The class overview in the real program: three computers' files in the
results folder, one of them still being written while the overview reads;
the pupils, their counts and the class means read through the
accessibility bus."""

import os
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from driver import Program, close_window, overview_figures, overview_rows  # noqa: E402

HEADER = ("日時,学年,番号,氏名,刺激,1回目(ms),2回目(ms),3回目(ms),4回目(ms),5回目(ms),平均(ms),結果,"
          "フライング回数,100ms未満の回数,コンピューター,バージョン\r\n")


def line(when, number, name, kind, times, computer):
    average = round(sum(times) / 5)
    values = ",".join(str(t) for t in times)
    return f"{when},２年,{number},{name},{kind},{values},{average},完了,0,0,{computer},Ver 0.5\r\n"


class ClassOverview(unittest.TestCase):
    def setUp(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X server")
        self.program = Program()
        self.results = os.path.join(self.program.folder, "結果")
        os.mkdir(self.results)
        self.stop = threading.Event()

    def tearDown(self):
        self.stop.set()
        self.program.remove()

    def write(self, computer, lines):
        path = os.path.join(self.results, f"反応時間_2026-12-14_{computer}.csv")
        with open(path, "wb") as f:
            f.write(b"\xef\xbb\xbf" + (HEADER + "".join(lines)).encode("utf-8"))
        return path

    def test_three_computers(self):
        self.write("PC-A", [line("2026-12-14 10:00:00", 1201, "山田", "光", [250] * 5, "PC-A"),
                            line("2026-12-14 10:01:00", 1201, "山田", "音", [200] * 5, "PC-A")])
        self.write("PC-B", [line("2026-12-14 10:02:00", 1202, "佐藤", "光", [350] * 5, "PC-B")])
        busy = self.write("PC-C", [line("2026-12-14 10:03:00", 1203, "鈴木", "音", [240] * 5, "PC-C")])

        # PC-C goes on writing the same run, a byte at a time now and then,
        # while the overview reads its file.
        def keep_writing():
            row = line("2026-12-14 10:04:00", 1203, "鈴木", "音", [240] * 5, "PC-C").encode("utf-8")
            while not self.stop.is_set():
                with open(busy, "ab") as f:
                    for i in range(len(row)):
                        f.write(row[i:i + 1])
                        f.flush()
                        if self.stop.is_set():
                            return
                time.sleep(0.001)
        writer = threading.Thread(target=keep_writing, daemon=True)
        writer.start()

        p = self.program
        title = p.start_identified()
        time.sleep(0.3)
        p.click(title, 293 + 24, 196 + 20)
        p.wait_window("クラスの結果")
        self.stop.set()
        writer.join()

        # The folder is read in the background: the table has rows once it
        # has been read.
        rows = overview_rows()
        # Every grade is shown, so the grade comes first: 学年, 番号, 氏名,
        # 光 最速, 光 中央値, 音 最速, 音 中央値, 測定, フライング, 速すぎ, 遅すぎ.
        by_name = {row[2]: row for row in rows}
        self.assertEqual(sorted(by_name), ["佐藤", "山田", "鈴木"])
        self.assertEqual(by_name["山田"][:8], ["２年", "1201", "山田", "250", "250", "200", "200", "2"])
        self.assertEqual(by_name["佐藤"][3:5], ["350", "350"])
        self.assertEqual(by_name["鈴木"][5:7], ["240", "240"])
        self.assertGreaterEqual(int(by_name["鈴木"][7]), 1)
        self.assertEqual(by_name["山田"][9:11], ["0", "0"])
        self.assertEqual([row[1] for row in rows], ["1201", "1202", "1203"])

        text = overview_figures()
        self.assertIn("光：平均 300 ms・中央値 300 ms（2人）", text)
        self.assertIn("音：平均 220 ms・中央値 220 ms（2人）", text)
        close_window("クラスの結果")


if __name__ == "__main__":
    unittest.main()
