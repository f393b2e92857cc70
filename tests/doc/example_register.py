#!/usr/bin/env python3
"""Writes the register that the examples of the README and the manual are
run against: the guide's five students, with a few marks.

Usage: example_register.py FOLDER [--deleted N]...

FOLDER gets qorvan.dat (records numbered 1 to 5), copy.dat (the same
register with a 2-byte piece at its end, as a write cut short leaves it)
and new.csv (five further students in the layout that export writes).
--deleted N marks record N deleted in qorvan.dat."""
import os
import struct
import sys

# Surname, first name, patronymic, birth, address, speciality, group, entry,
# marks as (subject, mark) in the order they were entered.
STUDENTS = [
    ("Иванов", "Иван", "Петрович", 1980, "Москва", 7, "ЭК-11", 1998, [(1, 5), (2, 4)]),
    ("Петрова", "Анна", "Сергеевна", 1981, "Тверь", 7, "ЭК-11", 1998, [(3, 0)]),
    ("Сидоров", "Павел", "Андреевич", 1979, "Калуга", 12, "МН-21", 1997, [(5, 2), (1, 3)]),
    ("Кузнецова", "Мария", "Олеговна", 1982, "Москва", 12, "МН-21", 1999, []),
    ("Смирнов", "Олег", "Викторович", 1980, "Рязань", 7, "ЭК-12", 1998, [(10, 5)]),
]
NEW_STUDENTS = [
    ("Орлов", "Денис", "Игоревич", 2001, "Тула", 7, "ЭК-13", 2019),
    ("Зайцева", "Ольга", "Павловна", 2002, "Москва", 7, "ЭК-13", 2019),
    ("Белов", "Артём", "Сергеевич", 2001, "Клин", 12, "МН-23", 2019),
    ("Волкова", "Нина", "Ивановна", 2000, "Тверь", 12, "МН-23", 2019),
    ("Ершов", "Илья", "Олегович", 2001, "Калуга", 7, "ЭК-13", 2019),
]
RECORD_SIZE = 114


def text(value, capacity):
    data = value.encode("cp866")
    return bytes([len(data)]) + data.ljust(capacity, b"\0")


def record(number, student, deleted):
    sec, name, patr, birth, addr, speciality, group, enter, marks = student
    slots = [(0, 0)] * 10
    for subject, mark in marks:  # empty slots are taken from the last one down
        slots[max(i for i, s in enumerate(slots) if s == (0, 0))] = (mark, subject)
    data = (bytes([1 if deleted else 0]) + struct.pack("<H", number) + text(sec, 20)
            + text(name, 10) + text(patr, 15) + struct.pack("<H", birth) + text(addr, 25)
            + struct.pack("<H", speciality) + text(group, 10) + struct.pack("<H", enter)
            + b"".join(bytes(slot) for slot in slots))
    assert len(data) == RECORD_SIZE
    return data


def main():
    folder = sys.argv[1]
    args = sys.argv[2:]
    deleted = {int(args[i + 1]) for i in range(len(args)) if args[i] == "--deleted"}
    register = b"".join(record(n, s, n in deleted) for n, s in enumerate(STUDENTS, 1))
    with open(os.path.join(folder, "qorvan.dat"), "wb") as f:
        f.write(register)
    with open(os.path.join(folder, "copy.dat"), "wb") as f:
        f.write(b"".join(record(n, s, False) for n, s in enumerate(STUDENTS, 1)) + b"\0\0")
    with open(os.path.join(folder, "new.csv"), "w", encoding="utf-8", newline="") as f:
        f.write("Фамилия,Имя,Отчество,Год рождения,Адрес,Специальность,Группа,Год поступления\r\n")
        for s in NEW_STUDENTS:
            f.write(",".join(str(v) for v in s) + "\r\n")


main()
