#!/usr/bin/env python3
"""Ctrl-C, a termination request and a hangup reach a companion command of
the built program while it waits for the register, which another program
holds locked: the command ends with 128 plus the signal's number, and leaves
the register as it was, no rollback journal and no temporary file.

Usage: signals.py QORVAN"""
import fcntl
import os
import signal
import subprocess
import sys
import tempfile
import time


def main():
    qorvan = os.path.abspath(sys.argv[1])
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        os.chdir(folder)
        with open("new.csv", "w", encoding="utf-8") as f:
            f.write("Фамилия,Имя\r\nИванов,Иван\r\nПетров,Пётр\r\n")
        subprocess.run([qorvan, "import", "--new", "new.csv"], check=True, stdout=subprocess.DEVNULL)
        with open("qorvan.dat", "rb") as f:
            before = f.read()
        for name, number in (("SIGINT", 2), ("SIGTERM", 15), ("SIGHUP", 1)):
            for command in (["import", "new.csv"], ["export", "out.csv"]):
                with open("qorvan.dat", "r+b") as held:
                    fcntl.lockf(held, fcntl.LOCK_EX)
                    run = subprocess.Popen([qorvan] + command, stdout=subprocess.PIPE,
                                           stderr=subprocess.PIPE)
                    time.sleep(0.5)  # waiting for the lock, which it tries for two seconds
                    run.send_signal(getattr(signal, name))
                    out, err = run.communicate(timeout=10)
                with open("qorvan.dat", "rb") as f:
                    after = f.read()
                left = sorted(n for n in os.listdir(".") if n not in ("new.csv", "qorvan.dat"))
                what = f"{' '.join(command)} stopped by {name}"
                problems = []
                if run.returncode != 128 + number:
                    problems.append(f"exit {run.returncode}, not {128 + number}")
                if after != before:
                    problems.append("the register changed")
                if left:
                    problems.append(f"left behind: {left}")
                if "прервано" not in err.decode("utf-8"):
                    problems.append(f"says {err.decode('utf-8')!r}")
                print(f"{what}: exit {run.returncode}" + (": " + "; ".join(problems) if problems else ""))
                failures += bool(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
