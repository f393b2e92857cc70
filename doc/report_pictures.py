#!/usr/bin/env python3
"""Makes the README's pictures of the four reports from the reports' test
register: each report printed to PDF by headless Chromium, its first page
(of group ЭК-12 where a report has a page per group) as a PNG by pdftoppm.
Usage: report_pictures.py QORVAN OUTPUT_FOLDER"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "report"))
from printing import print_pdf  # noqa: E402


def main():
    qorvan, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp()
    try:
        subprocess.run([sys.executable, os.path.join(ROOT, "tests", "report", "report_fixture.py"),
                        os.path.join(work, "qorvan.dat")], check=True)
        for kind, selection in (("groups", ["--group", "ЭК-12"]), ("sheet", ["--group", "ЭК-12"]),
                                ("debts", ["--group", "ЭК-12"]), ("summary", [])):
            html = os.path.join(work, kind + ".html")
            subprocess.run([qorvan, "report", kind, *selection, html], cwd=work, check=True)
            pdf = os.path.join(work, kind + ".pdf")
            print_pdf(html, pdf, os.path.join(work, "profile"))
            subprocess.run(["pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf,
                            os.path.join(out, "report-" + kind)], check=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
