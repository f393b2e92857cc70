"""Printing a page to PDF with headless Chromium, as an office prints it from a
browser, for the reports' test and the README's pictures of them."""
import os
import subprocess


def print_pdf(html, pdf, profile):
    """Prints the file html to pdf; profile is a fresh folder for the browser."""
    args = ["chromium", "--headless", "--disable-gpu", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + profile, "--no-pdf-header-footer", "--print-to-pdf=" + pdf,
            "file://" + os.path.abspath(html)]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")  # the sandbox refuses to run as root
    subprocess.run(args, check=True, capture_output=True, timeout=180)
