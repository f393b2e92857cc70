#!/usr/bin/env python3
"""Writes the register that the printed reports are tested on and pictured
from: a long group of 62 students (two of them spelt эк-11, entered a year
later), a small group whose averages and debts are worked out by hand in
print_reports.py, one student whose texts hold <, & and ", and a deleted
record that no report may show. Usage: report_fixture.py OUT.dat"""
import struct
import sys


def text(s, capacity):
    b = s.encode("cp866")
    assert len(b) <= capacity, s
    return bytes([len(b)]) + b + bytes(capacity - len(b))


def record(number, surname, name, patronymic, birth, address, speciality, group, entered,
           marks=(), deleted=0):
    slots = b"".join(bytes([mark, subject]) for subject, mark in marks)
    slots += bytes(20 - len(slots))
    return (bytes([deleted]) + struct.pack("<H", number) + text(surname, 20) + text(name, 10) +
            text(patronymic, 15) + struct.pack("<H", birth) + text(address, 25) +
            struct.pack("<H", speciality) + text(group, 10) + struct.pack("<H", entered) + slots)


def students():
    """(surname, name, patronymic, birth, address, speciality, group, entered, marks, deleted)"""
    rows = []
    for i in range(1, 61):
        rows.append((f"Иванов{i:02d}", "Иван", "Иванович", 2000 + i % 5, "Москва", 7, "ЭК-11", 2021,
                     [(1, 4)], 0))
    rows.append(("Алёшин", "Пётр", "Петрович", 2003, "Тула", 7, "эк-11", 2022, [(1, 4)], 0))
    rows.append(("Яковлев", "Яков", "Яковлевич", 2003, "Тверь", 7, "эк-11", 2022, [(1, 4)], 0))
    rows.append(("Борисова", "Анна", "Борисовна", 2002, "Клин", 7, "ЭК-12", 2021,
                 [(1, 5), (2, 4), (3, 0)], 0))
    rows.append(("Власов", "Игорь", "Олегович", 2001, "Клин", 7, "ЭК-12", 2021, [(1, 3), (2, 2)], 0))
    rows.append(("Удалёнов", "Глеб", "Ильич", 2001, "Клин", 7, "ЭК-12", 2021, [(1, 2)], 1))
    rows.append(("Громов", "Олег", "Ильич", 2002, "Клин", 7, "ЭК-12", 2021,
                 [(4, 5), (1, 4), (2, 5)], 0))
    rows.append(("Дёмина", "Вера", "Павловна", 2002, "Клин", 7, "ЭК-12", 2021, [(1, 2), (3, 0)], 0))
    rows.append(('<script>&"x', "A&B", '"Q"<i>', 1999, "<b>&amp;", 8, "М-1", 2020, [(5, 5), (6, 2)],
                 0))
    return rows


def main():
    out = b""
    for number, row in enumerate(students(), start=1):
        *fields, marks, deleted = row
        out += record(number, *fields, marks=marks, deleted=deleted)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
