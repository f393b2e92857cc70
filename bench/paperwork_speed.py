#!/usr/bin/env python3
"""The paperwork commands against the export on one large register: `list`
and each `report` over 65,535 records (groups of about 25 students, ten
marks each, a few «н/а»), every command's output to /dev/null, each timed as
the median of fresh runs of the program, printed with its ratio to
`qorvan export > /dev/null` (the goal: within 3).

Usage: python3 bench/paperwork_speed.py build/src/qorvan [--runs 7] [--records 65535]
"""
import argparse
import os
import random
import statistics
import struct
import subprocess
import tempfile
import time

SURNAMES = ["Иванов", "Петров", "Сидоров", "Кузнецов", "Смирнов", "Попов", "Васильев", "Соколов",
            "Михайлов", "Новиков", "Фёдоров", "Морозов", "Волков", "Алексеев", "Лебедев", "Семёнов",
            "Егоров", "Павлов", "Козлов", "Степанов", "Николаев", "Орлов", "Андреев", "Макаров"]
NAMES = ["Иван", "Пётр", "Анна", "Ольга", "Сергей", "Мария", "Алексей", "Елена", "Дмитрий", "Юлия"]
PATRONYMICS = ["Иванович", "Петровна", "Сергеевич", "Алексеевна", "Дмитриевич", "Олегович"]


def text(s, capacity):
    b = s.encode("cp866")[:capacity]
    return bytes([len(b)]) + b + bytes(capacity - len(b))


def register(count, seed=1):
    rng = random.Random(seed)
    out = bytearray()
    for n in range(1, count + 1):
        group = n // 25
        marks = b""
        for subject in range(1, 11):
            mark = 0 if rng.random() < 0.03 else rng.choice([2, 3, 3, 4, 4, 4, 5, 5])
            marks += bytes([mark, subject])
        out += (bytes([0]) + struct.pack("<H", n) +
                text(rng.choice(SURNAMES) + str(rng.randrange(100)), 20) + text(rng.choice(NAMES), 10) +
                text(rng.choice(PATRONYMICS), 15) + struct.pack("<H", 1995 + rng.randrange(10)) +
                text("Москва, ул. Мира " + str(rng.randrange(200)), 25) +
                struct.pack("<H", 1 + group % 12) + text(f"ЭК-{group:04d}", 10) +
                struct.pack("<H", 2015 + group % 8) + marks)
    return bytes(out)


def median_time(args, cwd, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        with open(os.devnull, "wb") as null:
            code = subprocess.run(args, cwd=cwd, stdout=null).returncode
        times.append(time.perf_counter() - start)
        if code not in (0, 1):
            raise SystemExit(f"{' '.join(args)}: exit {code}")
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("qorvan")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--records", type=int, default=65535)
    a = parser.parse_args()
    qorvan = os.path.abspath(a.qorvan)
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "qorvan.dat"), "wb") as f:
            f.write(register(a.records))
        base = median_time([qorvan, "export"], work, a.runs)
        print(f"{a.records} records, median of {a.runs} runs, output to /dev/null")
        print(f"{'export':<16} {base * 1000:8.1f} ms")
        for command in (["list"], ["report", "groups"], ["report", "sheet"], ["report", "debts"],
                        ["report", "summary"]):
            took = median_time([qorvan] + command, work, a.runs)
            print(f"{' '.join(command):<16} {took * 1000:8.1f} ms  {took / base:5.2f} x export")


main()
