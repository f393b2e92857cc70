#!/usr/bin/env python3
"""Times the built program on a pseudo-terminal, key to screen.

For each register size it starts the program in a fresh folder holding a
generated qorvan.dat, on an 80x25 pseudo-terminal with TERM and a UTF-8
locale set, and times from the write of a key to the moment the text of the
screen that key leads to has arrived:

  card 1       `4` `1` Enter: the card of record 1 (the round trip of one key)
  card last    `4` N Enter: the card of the last record
  sort asked   key `1`: the sort question (the register is loaded first)
  sorted       `y` to "ascending?" after choosing the surname: the next
               question, after the sort of the whole register
  typed ahead  `1` `y` `2` `y` written at once at the menu, in a process of
               its own: the selection question, after the loading and the
               sort with no time between the keys (the other steps give the
               program the time a user takes to read each question)

Every run is a fresh process. Prints the medians of the runs and their ratios
to the card of record 1, and the peak memory (VmHWM) of the process.

Usage: bench/pty_steps.py [--binary build/src/qorvan] [--runs 7] [--cpu N]
                          [--sizes 1000,8000,65535]
"""
import argparse
import fcntl
import os
import random
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

RECORD_SIZE = 114

SURNAMES = ["Иванов", "Петров", "Сидоров", "Смирнов", "Кузнецов", "Попов",
            "Васильев", "Соколов", "Михайлов", "Новиков", "Фёдоров", "Морозов",
            "Волков", "Алексеев", "Лебедев", "Семёнов", "Егоров", "Павлов",
            "Козлов", "Степанов", "Николаев", "Орлов", "Андреев", "Макаров",
            "Никитин", "Захаров", "Зайцев", "Соловьёв", "Борисов", "Яковлев"]
NAMES = ["Иван", "Пётр", "Анна", "Мария", "Олег", "Елена", "Сергей", "Ольга"]


def field(text, capacity):
    data = text.encode("cp866")[:capacity]
    return bytes([len(data)]) + data + bytes(capacity - len(data))


def record(i, rng):
    # Surnames repeat with a suffix now and then: many ties, many distinct keys.
    surname = rng.choice(SURNAMES)
    if rng.random() < 0.5:
        surname += "а"
    if rng.random() < 0.3:
        surname += "-" + rng.choice(SURNAMES)[:4]
    image = (bytes([0]) + struct.pack("<H", i + 1) + field(surname, 20)
             + field(rng.choice(NAMES), 10) + field("Петрович", 15)
             + struct.pack("<H", 1980 + i % 25)
             + field("ул. Ленина, д. %d" % (i % 300), 25)
             + struct.pack("<H", 100 + i % 17) + field("ГР-%d" % (i % 40), 10)
             + struct.pack("<H", 2000 + i % 20) + bytes(20))
    assert len(image) == RECORD_SIZE
    return image


def write_register(path, count):
    rng = random.Random(12345)
    with open(path, "wb") as f:
        f.write(b"".join(record(i, rng) for i in range(count)))


class Program:
    def __init__(self, argv, cwd):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(os.environ, TERM="xterm", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("LANGUAGE", None)

        def child():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.proc = subprocess.Popen(argv, cwd=cwd, env=env, stdin=slave, stdout=slave,
                                     stderr=slave, preexec_fn=child, close_fds=True)
        os.close(slave)
        self.master = master
        self.seen = b""

    def wait_for(self, marker, timeout=30.0):
        """Reads until marker has arrived since the last key; returns when."""
        want = marker.encode("utf-8")
        deadline = time.perf_counter() + timeout
        while want not in self.seen:
            left = deadline - time.perf_counter()
            if left <= 0:
                raise RuntimeError("no %r on the screen" % marker)
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.master, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    raise RuntimeError("the program ended before %r" % marker)
                self.seen += chunk
        return time.perf_counter()

    def drain(self):
        while select.select([self.master], [], [], 0.02)[0]:
            try:
                if not os.read(self.master, 65536):
                    break
            except OSError:
                break

    def key(self, data):
        self.drain()
        self.seen = b""
        start = time.perf_counter()
        os.write(self.master, data.encode("utf-8"))
        return start

    def timed(self, data, marker):
        start = self.key(data)
        return (self.wait_for(marker) - start) * 1000.0

    def peak_kb(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self.master)


MENU = "Основное меню"
CARD = "успеваемость"
ANY_KEY = "Press any key"


def one_run(argv, folder, count):
    p = Program(argv, folder)
    try:
        p.wait_for(MENU)
        times = {}
        for name, number in (("card 1", 1), ("card last", count)):
            p.key("4")
            p.wait_for("Номер")
            for digit in str(number):
                p.key(digit)
                p.wait_for(digit)
            times[name] = p.timed("\r", CARD)
            p.key("n")
            p.wait_for(ANY_KEY)
            p.key(" ")
            p.wait_for(MENU)
        times["sort asked"] = p.timed("1", "Сортировать данные")
        p.key("y")
        p.wait_for("По какому полю")
        p.key("2")
        p.wait_for("возрастанию")
        times["sorted"] = p.timed("y", "выборку")
        return times, p.peak_kb()
    finally:
        p.stop()


def ahead_run(argv, folder):
    p = Program(argv, folder)
    try:
        p.wait_for(MENU)
        return p.timed("1y2y", "выборку")
    finally:
        p.stop()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(here, "..", "build", "src", "qorvan"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cpu", type=int, default=None, help="pin the program to this CPU")
    parser.add_argument("--sizes", default="1000,8000,65535")
    args = parser.parse_args()

    binary = os.path.abspath(args.binary)
    argv = [binary] if args.cpu is None else ["taskset", "-c", str(args.cpu), binary]
    steps = ["card 1", "card last", "sort asked", "sorted", "typed ahead"]
    print("program: %s%s, %d runs, medians in ms"
          % (binary, "" if args.cpu is None else ", CPU %d" % args.cpu, args.runs))
    for count in (int(s) for s in args.sizes.split(",")):
        folder = tempfile.mkdtemp(prefix="qorvan-pty-")
        try:
            write_register(os.path.join(folder, "qorvan.dat"), count)
            samples = {s: [] for s in steps}
            peaks = []
            for _ in range(args.runs):
                times, peak = one_run(argv, folder, count)
                times["typed ahead"] = ahead_run(argv, folder)
                for s in steps:
                    samples[s].append(times[s])
                peaks.append(peak)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        base = statistics.median(samples["card 1"])
        print()
        print("%d records (peak memory %.1f MB)" % (count, max(peaks) / 1024.0))
        print("  %-12s %9s %7s" % ("step", "median", "ratio"))
        for s in steps:
            m = statistics.median(samples[s])
            print("  %-12s %9.2f %6.2fx" % (s, m, m / base))
    return 0


if __name__ == "__main__":
    sys.exit(main())
