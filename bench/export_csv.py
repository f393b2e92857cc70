#!/usr/bin/env python3
"""The export's job in a short script with Python's csv module, to set
against the program's own: every live record of a register as one row of a
table file, UTF-8, ',' and CR LF, each text byte as its screen glyph.
Prints the best time of a few runs, without the interpreter's start.

Usage: QORVAN_EXCHANGE_BENCH_DIR=DIR build/bench/qorvan_bench --benchmark_filter=Export
       python3 bench/export_csv.py DIR/qorvan.dat DIR/python.csv
"""
import csv
import struct
import sys
import time

# The glyphs of the bytes 0 to 31 and 127; the others are code page 866's letters and signs.
LOW = ("\u2400☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼")
GLYPHS = [LOW[b] if b < 32 else "⌂" if b == 127 else bytes([b]).decode("cp866") for b in range(256)]
SUBJECTS = ["Высшая математика", "Информатика", "Иностранный язык", "Микроэкономика",
            "История экономики", "Концепции современного естествознания", "Культурология",
            "Культура речи", "Этика деловых отношений", "Физическая культура"]
HEADER = ["Номер", "Фамилия", "Имя", "Отчество", "Год рождения", "Адрес", "Специальность",
          "Группа", "Год поступления"] + SUBJECTS
RECORD = struct.Struct("<BH21s11s16sH26sH11sH20s")


def text(field, capacity):
    return "".join(GLYPHS[b] for b in field[1:1 + min(field[0], capacity)])


def export(register, output):
    with open(register, "rb") as f:
        data = f.read()
    with open(output, "w", encoding="utf-8", newline="") as out:
        writer = csv.writer(out, lineterminator="\r\n")
        writer.writerow(HEADER)
        for offset in range(0, len(data) - RECORD.size + 1, RECORD.size):
            (deleted, number, sec_name, name, patronymic, birth, address, speciality, group,
             enter, marks) = RECORD.unpack_from(data, offset)
            if deleted:
                continue
            cells = [""] * 10
            for slot in range(9, -1, -1):
                subject = marks[2 * slot + 1]
                if 1 <= subject <= 10:
                    cells[subject - 1] = str(marks[2 * slot])
            writer.writerow([number, text(sec_name, 20), text(name, 10), text(patronymic, 15), birth,
                             text(address, 25), speciality, text(group, 10), enter] + cells)


def main():
    best = None
    for _ in range(5):
        start = time.perf_counter()
        export(sys.argv[1], sys.argv[2])
        took = time.perf_counter() - start
        best = took if best is None else min(best, took)
    print(f"python csv export: {best * 1000:.1f} ms")


main()
