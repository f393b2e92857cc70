#!/usr/bin/env python3
"""Interrupts an import of 20,000 rows into a register of 40,000 at random
moments, with each of SIGKILL, SIGTERM, SIGINT and SIGHUP, runs the next
command (an export, which takes back a write cut off), and counts the
registers that are then neither the old one nor the old one with every new
row. Exits 1 if there is any such register, or a journal left behind.

Usage: interrupted_import.py QORVAN [--runs 200] [--seed N]"""
import argparse
import os
import random
import signal
import statistics
import subprocess
import sys
import tempfile
import time

OLD_ROWS = 40000
NEW_ROWS = 20000
SIGNALS = ("SIGKILL", "SIGTERM", "SIGINT", "SIGHUP")


def write_table(path, first, count):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("Фамилия,Имя,Отчество,Год рождения,Адрес,Группа\r\n")
        for i in range(first, first + count):
            f.write(f"Студент{i},Имя{i % 97},Отчество{i % 89},{1990 + i % 20},ул. Мира {i},ЭК-{i % 30}\r\n")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def put(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("qorvan")
    parser.add_argument("--runs", type=int, default=200, help="runs for each signal")
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    qorvan = os.path.abspath(args.qorvan)
    rng = random.Random(args.seed)

    with tempfile.TemporaryDirectory() as folder:
        os.chdir(folder)
        write_table("old.csv", 1, OLD_ROWS)
        write_table("new.csv", OLD_ROWS + 1, NEW_ROWS)
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        subprocess.run([qorvan, "import", "--new", "old.csv"], check=True, **quiet)
        old = read("qorvan.dat")
        times = []
        for _ in range(5):
            put("qorvan.dat", old)
            started = time.perf_counter()
            subprocess.run([qorvan, "import", "new.csv"], check=True, **quiet)
            times.append(time.perf_counter() - started)
        complete = read("qorvan.dat")
        assert len(complete) == len(old) + NEW_ROWS * 114
        took = statistics.median(times)
        print(f"import of {NEW_ROWS} rows into {OLD_ROWS}: {took * 1000:.1f} ms (median of 5, "
              f"process start included); signals at random moments within {took * 1250:.1f} ms")

        bad = 0
        for name in SIGNALS:
            counts = {"old": 0, "complete": 0, "neither": 0, "journal left": 0}
            exits = {}
            for _ in range(args.runs):
                put("qorvan.dat", old)
                run = subprocess.Popen([qorvan, "import", "new.csv"], **quiet)
                time.sleep(rng.uniform(0, took * 1.25))
                try:
                    run.send_signal(getattr(signal, name))
                except ProcessLookupError:
                    pass
                code = run.wait()
                exits[code] = exits.get(code, 0) + 1
                subprocess.run([qorvan, "export"], **quiet)
                now = read("qorvan.dat")
                counts["old" if now == old else "complete" if now == complete else "neither"] += 1
                if os.path.exists("qorvan.dat-journal"):
                    counts["journal left"] += 1
                    os.remove("qorvan.dat-journal")
            bad += counts["neither"] + counts["journal left"]
            shown = ", ".join(f"{code}: {n}" for code, n in sorted(exits.items()))
            print(f"{name}: {args.runs} runs; after the next command old {counts['old']}, "
                  f"complete {counts['complete']}, neither {counts['neither']}, "
                  f"journal left {counts['journal left']}; exit codes {shown}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
