#!/usr/bin/env python3
"""A table file written by Python's csv module imports into the register, and
each export reads back in it to the same cells: an independent reader and
writer, as a user would have.

Usage: python_csv.py <qorvan binary>
"""
import csv
import io
import os
import subprocess
import sys
import tempfile

QORVAN = os.path.abspath(sys.argv[1])
SUBJECTS = ["Высшая математика", "Информатика", "Иностранный язык", "Микроэкономика",
            "История экономики", "Концепции современного естествознания", "Культурология",
            "Культура речи", "Этика деловых отношений", "Физическая культура"]
COLUMNS = ["Номер", "Фамилия", "Имя", "Отчество", "Год рождения", "Адрес", "Специальность",
           "Группа", "Год поступления"] + SUBJECTS

# Rows by column name; what import does not get is empty, or 0 for a number.
STUDENTS = [
    {"Фамилия": "Иванов", "Имя": "Иван", "Отчество": "Петрович", "Год рождения": "1980",
     "Адрес": "Москва", "Специальность": "7", "Группа": "ЭК-11", "Год поступления": "1998",
     "Высшая математика": "5", "Иностранный язык": "0"},
    {"Фамилия": "Ёлкина, \"Ё\"", "Имя": "Анна; Аня", "Адрес": "  ул. Мира, д. 5;  кв. 7 ",
     "Год рождения": "65535", "Физическая культура": "15", "Информатика": "12"},
    {"Фамилия": "Абвгдеёжзийклмнопрст", "Имя": "ЁЖЗИЙКЛМНО", "Отчество": "Константинович.",
     "Адрес": "abcdefghijklmnopqrstuvwxy", "Группа": "1234567890"},
    {},  # a row of separators alone, which import passes over
]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def run(*args, expect=0):
    done = subprocess.run([QORVAN, *args], capture_output=True)
    if done.returncode != expect:
        fail(f"qorvan {' '.join(args)}: exit {done.returncode}, "
             f"stderr {done.stderr.decode('utf-8', 'replace')}")
    return done


def expected_rows(first_number):
    rows = []
    for i, student in enumerate(s for s in STUDENTS if s):
        row = [str(first_number + i)]
        for name in COLUMNS[1:]:
            numeric = name in ("Год рождения", "Специальность", "Год поступления")
            row.append(student.get(name, "0" if numeric else ""))
        rows.append(row)
    return rows


def read_back(data, encoding, delimiter):
    rows = list(csv.reader(io.StringIO(data.decode(encoding), newline=""), delimiter=delimiter))
    if rows[0] != COLUMNS:
        fail(f"header {rows[0]}")
    return rows[1:]


def main():
    with tempfile.TemporaryDirectory() as tmp:
        os.chdir(tmp)
        # Written by Python: columns in its own order, a few left out.
        fields = ["Имя", "Фамилия", "Адрес", "Отчество", "Год рождения", "Специальность",
                  "Группа", "Год поступления", "Физическая культура", "Высшая математика",
                  "Информатика", "Иностранный язык"]
        with open("new.csv", "w", encoding="utf-8", newline="") as f:
            writer = csv.DictWriter(f, fieldnames=fields)
            writer.writeheader()
            for student in STUDENTS:
                writer.writerow(student)
        run("import", "--dry-run", "--new", "new.csv")
        if os.path.exists("qorvan.dat"):
            fail("a dry run made the register")
        run("import", "--new", "new.csv")
        # The same rows as a spreadsheet saves them: byte-order mark and ';'.
        with open("excel.csv", "w", encoding="utf-8-sig", newline="") as f:
            writer = csv.DictWriter(f, fieldnames=fields, delimiter=";", quoting=csv.QUOTE_ALL)
            writer.writeheader()
            for student in STUDENTS:
                writer.writerow(student)
        # The same students again, on purpose.
        run("import", "--allow-duplicates", "excel.csv")
        if os.path.getsize("qorvan.dat") != 6 * 114:
            fail(f"register of {os.path.getsize('qorvan.dat')} bytes")

        want = expected_rows(1) + expected_rows(4)
        plain = run("export").stdout
        if read_back(plain, "utf-8", ",") != want:
            fail(f"plain export reads back as {read_back(plain, 'utf-8', ',')}")
        excel = run("export", "--excel").stdout
        if not excel.startswith(b"\xef\xbb\xbf") or read_back(excel, "utf-8-sig", ";") != want:
            fail("the --excel export reads back otherwise")
        run("export", "--encoding", "cp866", "--separator", "\t", "out.tsv")
        with open("out.tsv", "rb") as f:
            if read_back(f.read(), "cp866", "\t") != want:
                fail("the code page 866 export reads back otherwise")

        # A cell with a line break, as Python writes it, is refused whole.
        before = open("qorvan.dat", "rb").read()
        with open("bad.csv", "w", encoding="utf-8", newline="") as f:
            writer = csv.writer(f)
            writer.writerow(["Фамилия", "Адрес"])
            writer.writerow(["Петров", "Москва"])
            writer.writerow(["Сидоров", "Москва,\nул. Мира"])
        done = run("import", "bad.csv", expect=1)
        if "строка 3, столбец «Адрес»: перевод строки внутри ячейки" not in done.stderr.decode():
            fail(f"bad.csv: {done.stderr.decode()}")
        if open("qorvan.dat", "rb").read() != before:
            fail("a refused import changed the register")
    print("python csv OK")


main()
