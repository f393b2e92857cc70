#!/usr/bin/env python3
"""Prints each report of the fixture register (report_fixture.py) to PDF
with headless Chromium, as an office prints it from a browser, and reads
the pages back with pdfinfo and pdftotext: A4 pages; every live student
once and the deleted one never; the table header on every page of a long
group; each group from the top of a new page; the averages, counts and
debts as worked out by hand below; the footer with file name, date and page
number on every page; no text outside the page; the chart's bars as long as
their counts; texts holding <, & and " printed as they are, and no script
in the HTML. Usage: print_reports.py QORVAN"""
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile

from printing import print_pdf

HERE = os.path.dirname(os.path.abspath(__file__))
QORVAN = os.path.abspath(sys.argv[1])
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
    return ok


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, timeout=180, **kw)


def pdf_pages(pdf):
    """[(width, height)] in points, page by page."""
    out = run(["pdfinfo", "-f", "1", "-l", "9999", pdf]).stdout.decode()
    return [(float(w), float(h)) for w, h in re.findall(r"Page +\d+ size: +([\d.]+) x ([\d.]+)", out)]


def page_texts(pdf, count):
    return [run(["pdftotext", "-layout", "-f", str(p), "-l", str(p), pdf, "-"]).stdout.decode()
            for p in range(1, count + 1)]


def words_outside(pdf, sizes):
    """Words whose box leaves their page."""
    out = run(["pdftotext", "-bbox", pdf, "-"]).stdout.decode()
    bad = []
    for number, page in enumerate(out.split("<page ")[1:]):
        width, height = sizes[number]
        for x0, y0, x1, y1, word in re.findall(
                r'<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)<', page):
            if float(x0) < 0 or float(y0) < 0 or float(x1) > width or float(y1) > height:
                bad.append(f"page {number + 1}: {word}")
    return bad


def first_line(text):
    return next((line.strip() for line in text.splitlines() if line.strip()), "")


def cells(line):
    return re.split(r"\s{2,}", line.strip())


def line_with(texts, *pieces):
    """The lines of all pages that hold every piece, in order, with blanks between."""
    pattern = re.compile(r"\s+".join(re.escape(p) for p in pieces))
    return [line for text in texts for line in text.splitlines() if pattern.search(line)]


LIVE_NAMES = ([f"Иванов{i:02d} Иван Иванович" for i in range(1, 61)] +
              ["Алёшин Пётр Петрович", "Яковлев Яков Яковлевич", "Борисова Анна Борисовна",
               "Власов Игорь Олегович", "Громов Олег Ильич", "Дёмина Вера Павловна",
               '<script>&"x A&B "Q"<i>'])
GROUP_TITLES = {"groups": "Список группы", "sheet": "Ведомость успеваемости группы",
                "debts": "Задолженности группы"}


def check_common(kind, html, texts, sizes, date):
    landscape = kind == "sheet"
    want = (841.92, 594.96) if landscape else (594.96, 841.92)
    check(all(abs(w - want[0]) < 1 and abs(h - want[1]) < 1 for w, h in sizes),
          f"{kind}: pages not A4 {'landscape' if landscape else 'portrait'}: {sizes}")
    for p, text in enumerate(texts, start=1):
        check(f"Страница {p} из {len(texts)}" in text, f"{kind}: page {p} lacks its number")
        check(f"fix.dat · {date}" in text, f"{kind}: page {p} lacks the file name and date")
    check(re.search(r"<script", html, re.I) is None, f"{kind}: the HTML holds <script")
    if kind != "summary":
        check("&lt;script&gt;&amp;&quot;x" in html, f"{kind}: the surname is not escaped")
        check(line_with(texts, '<script>&"x'), f"{kind}: the surname does not print as text")
    check(re.search(r"\b(src|href)=|url\(|@import", html) is None, f"{kind}: the HTML fetches something")
    check("Удалёнов" not in "".join(texts), f"{kind}: the deleted record shows")
    if kind in GROUP_TITLES:
        title = GROUP_TITLES[kind]
        starts = [first_line(t) for t in texts if title in t]
        check(all(s.startswith(title) for s in starts) and starts,
              f"{kind}: a group does not begin a page: {starts}")


def check_groups(texts):
    joined = "".join(texts)
    for name in LIVE_NAMES:
        check(len(line_with(texts, *name.split(" "))) == 1, f"groups: {name} not listed once")
    check(all("Фамилия, имя, отчество" in t for t in texts), "groups: a page without the header row")
    check(len(texts) >= 4, f"groups: the long group fits one page ({len(texts)} pages)")
    check([first_line(t) for t in texts if "Список группы" in t] ==
          ["Список группы М-1", "Список группы ЭК-11", "Список группы ЭК-12"],
          "groups: the groups are not М-1, ЭК-11 (with эк-11), ЭК-12 in this order")
    check("специальность 7 · годы поступления 2021, 2022" in joined, "groups: ЭК-11's title")
    for count in ("1", "62", "4"):
        check(f"Всего студентов: {count}" in joined, f"groups: no count {count}")
    check(line_with(texts, "1", "Алёшин", "Пётр", "Петрович", "2003") and
          line_with(texts, "62", "Яковлев", "Яков", "Яковлевич", "2003"),
          "groups: ЭК-11 is not numbered 1 to 62 in alphabetical order")


def check_sheet(texts):
    pages_of_long = [t for t in texts if "Иванов" in t]
    check(len(pages_of_long) >= 2 and all("Студент" in t and "Средний" in t for t in pages_of_long),
          "sheet: a page of the long group without the header row")
    for name in [n for n in LIVE_NAMES if not n.startswith("<")]:
        surname, first, patronymic = name.split(" ")
        check(len(line_with(texts, f"{surname} {first[0]}.{patronymic[0]}.")) == 1,
              f"sheet: {surname} not once")
    # ЭК-12 by hand: marks, each student's average over the marks but «н/а».
    for row in (["1 Борисова А.Б.", "5", "4", "н/а", "4,5"], ["2 Власов И.О.", "3", "2", "2,5"],
                ["3 Громов О.И.", "4", "5", "5", "4,7"], ["4 Дёмина В.П.", "2", "н/а", "2,0"]):
        check(line_with(texts, *row), f"sheet: row {row}")
    # Subjects 1, 2, 4 average 14/4, 11/3, 5/1; the group 30/8 = 3,75, half up.
    check(line_with(texts, "Средний балл", "3,5", "3,7", "5,0", "3,8"), "sheet: ЭК-12's averages")
    for label, counts in (("Оценок «5»", "1 1 0 1 0 0 0 0 0 0 3"), ("Оценок «4»", "1 1 0 0 0 0 0 0 0 0 2"),
                          ("Оценок «3»", "1 0 0 0 0 0 0 0 0 0 1"), ("Оценок «2»", "1 1 0 0 0 0 0 0 0 0 2"),
                          ("Оценок «н/а»", "0 0 2 0 0 0 0 0 0 0 2"), ("Оценок «4»", "62 0 0 0 0 0 0 0 0 0 62")):
        check(line_with(texts, label, *counts.split(" ")), f"sheet: {label} {counts}")
    check(line_with(texts, "Средний балл", "4,0", "4,0"), "sheet: ЭК-11's averages")


def check_debts(texts):
    joined = "".join(texts)
    check("Студентов с долгами: 3, долгов: 4" in joined, "debts: ЭК-12's count")
    check(line_with(texts, '<script>&"x A&B "Q"<i>', "Концепции современного", "1") and
          "Студентов с долгами: 1, долгов: 1" in joined, "debts: М-1's debt")
    check(line_with(texts, "Борисова Анна Борисовна", "Иностранный язык: н/а", "1") and
          line_with(texts, "Власов Игорь Олегович", "Информатика: 2", "1") and
          line_with(texts, "Дёмина Вера Павловна", "Высшая математика: 2", "2") and
          "Иностранный язык: н/а" in joined.split("Дёмина")[1],
          "debts: the debts of ЭК-12")
    check("Громов" not in joined and "Иванов" not in joined and "ЭК-11" not in joined,
          "debts: a student without a debt is listed")
    check("долг — оценка ниже 3 или «н/а»" in joined, "debts: the rule")


def check_summary(html, texts):
    joined = "".join(texts)
    check("Студентов: 67; средний балл: 4,0" in joined, "summary: total and average (285/72)")
    for row in (["7", "66"], ["8", "1"], ["2020", "1"], ["2021", "64"], ["2022", "2"],
                ["М-1", "1", "3,5"], ["ЭК-11", "62", "4,0"], ["ЭК-12", "4", "3,8"],
                ["1. Высшая математика", "66", "4,0", "1", "63", "1", "1", "0"],
                ["3. Иностранный язык", "2", "0", "0", "0", "0", "2"]):
        check(any(cells(line) == row for text in texts for line in text.splitlines()),
              f"summary: row {row}")
    # Bars: the count in the title, the length on one scale (63 is the longest, 480).
    counts = {1: {"5": 1, "4": 63, "3": 1, "2": 1, "н/а": 0}, 2: {"5": 1, "4": 1, "3": 0, "2": 1},
              3: {"н/а": 2, "5": 0}, 4: {"5": 1}, 5: {"5": 1}, 6: {"5": 0, "2": 1}, 7: {"2": 0}}
    charts = re.findall(r'<div class="block chart">\n<p>(\d+)\. [^<]*</p>\n(<svg.*?</svg>)', html, re.S)
    check(len(charts) == 10, f"summary: {len(charts)} charts, not 10")
    for number, svg in charts:
        bars = {m: (float(w), int(c)) for w, m, c in
                re.findall(r'<rect class="bar"[^>]*width="([\d.]+)"[^>]*><title>«([^»]+)»: (\d+)</title>', svg)}
        for mark, count in counts.get(int(number), {}).items():
            width, shown = bars.get(mark, (-1, -1))
            check(shown == count and abs(width - round(480 * count / 63, 1)) < 0.051,
                  f"summary: subject {number}, bar «{mark}» is {bars.get(mark)}, not {count}")
    check("1. Высшая математика" in joined and "10. Физическая культура" in joined,
          "summary: the chart's captions")


def main():
    for tool in ("chromium", "pdfinfo", "pdftotext"):
        if shutil.which(tool) is None:
            print(f"FAIL: {tool} is missing (scripts/install_dependencies.sh installs it)")
            return 1
    work = tempfile.mkdtemp()
    try:
        run([sys.executable, os.path.join(HERE, "report_fixture.py"), os.path.join(work, "fix.dat")])
        for kind in ("groups", "sheet", "debts", "summary"):
            before = datetime.date.today()
            html_path = os.path.join(work, kind + ".html")
            run([QORVAN, "-f", "fix.dat", "report", kind, html_path], cwd=work)
            dates = {d.strftime("%d.%m.%Y") for d in (before, datetime.date.today())}
            pdf = os.path.join(work, kind + ".pdf")
            print_pdf(html_path, pdf, os.path.join(work, "profile"))
            sizes = pdf_pages(pdf)
            texts = page_texts(pdf, len(sizes))
            html = open(html_path, encoding="utf-8").read()
            date = next((d for d in dates if d in texts[0]), before.strftime("%d.%m.%Y"))
            check_common(kind, html, texts, sizes, date)
            outside = words_outside(pdf, sizes)
            check(not outside, f"{kind}: text outside the page: {outside[:5]}")
            {"groups": lambda: check_groups(texts), "sheet": lambda: check_sheet(texts),
             "debts": lambda: check_debts(texts), "summary": lambda: check_summary(html, texts)}[kind]()
            print(f"{kind}: {len(sizes)} pages")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
