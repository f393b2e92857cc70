#!/usr/bin/env python3
"""Runs the command lines that the README and the manual quote, and fails
when the program no longer does what they say.

Usage: quoted_commands.py QORVAN README.md qorvan.1 [install_dependencies.sh]

What counts as quoted, and what is checked:

- An example block: in the README a fenced block ```console, in the manual
  a .nf/.fi block (as groff renders it). Its lines beginning with "$ " are
  commands; the lines below a command, up to the next command, are what it
  writes. A block counts when one of its commands runs qorvan. Its commands
  run one after the other, with bash, in a folder of their own, `qorvan`
  being the program under test; every line written below a command must
  come in the command's output (standard output and standard error
  together), as a whole line and in the same order, trailing blanks aside.
- An inline command: in the README a code span that begins with "qorvan ".
  It runs alone in a folder of its own and must not end in a usage error.
- No command may end in a usage error (status 2 and its usage on the
  standard error) or through a signal.
- The manual's running text names commands and options in bold
  (.B qorvan undelete) without their values; those names are not run.

The folder holds what example_register.py writes: qorvan.dat with the
guide's five students (numbers 1 to 5, with marks), copy.dat (that
register with a 2-byte piece at its end) and new.csv (five further
students). A line just before a block changes it: in the README
<!-- example: deleted 3 --> or <!-- example: no register -->, in the manual
the comment .\\" example: deleted 3 (or no register).

With install_dependencies.sh, the README must name each package it installs."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Inline commands that are not run, each with its reason.
EXEMPT = {
    "qorvan": "starts the full-screen program, which the terminal tests drive",
}

HERE = os.path.dirname(os.path.abspath(__file__))
failures = []


def fail(where, message):
    failures.append(f"{where}: {message}")


class Example:
    def __init__(self, where, fixture, steps):
        self.where = where          # "README.md:120"
        self.fixture = fixture      # the text after "example:", or ""
        self.steps = steps          # [(command, [expected lines])]


def split_steps(lines):
    steps = []
    for line in lines:
        if line.startswith("$ "):
            steps.append((line[2:].strip(), []))
        elif steps:
            steps[-1][1].append(line.rstrip())
    for _, expected in steps:
        while expected and not expected[-1]:
            expected.pop()
    return steps


def runs_qorvan(steps):
    return any(re.match(r"qorvan(\s|$)", command) for command, _ in steps)


def fixture_marker(line):
    m = re.search(r"example:\s*(.*?)\s*(-->)?$", line)
    return m.group(1) if m else None


def readme_examples(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    examples, inline, prose = [], [], []
    i = 0
    while i < len(lines):
        if lines[i].startswith("```"):
            info = lines[i][3:].strip()
            start = i
            i += 1
            body = []
            while i < len(lines) and not lines[i].startswith("```"):
                body.append(lines[i])
                i += 1
            steps = split_steps(body)
            if info == "console" and runs_qorvan(steps):
                marker = fixture_marker(lines[start - 1]) if start > 0 else None
                examples.append(Example(f"{os.path.basename(path)}:{start + 1}", marker or "", steps))
            prose.append("")
        else:
            prose.append(lines[i])
        i += 1
    # A code span may run over a line break, which counts as a blank.
    text = "\n".join(prose)
    for m in re.finditer(r"`([^`]+)`", text):
        span = " ".join(m.group(1).split())
        if span == "qorvan" or span.startswith("qorvan "):
            line = text.count("\n", 0, m.start()) + 1
            inline.append((f"{os.path.basename(path)}:{line}", span))
    return examples, inline


def render_roff(lines):
    # The hyphen as the ASCII one, as man shows it to the user.
    source = ".char \\- \\N'45'\n.nf\n" + "\n".join(lines) + "\n.fi\n"
    out = subprocess.run(["groff", "-k", "-Tutf8", "-P-cbou"], input=source.encode(),
                         capture_output=True, check=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
    return [l.rstrip() for l in out.stdout.decode().split("\n")]


def man_examples(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    examples = []
    marker = ""
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith('.\\"'):
            marker = fixture_marker(line) or marker
        elif line == ".nf":
            start = i
            body = []
            i += 1
            while i < len(lines) and lines[i] != ".fi":
                body.append(lines[i])
                i += 1
            steps = split_steps(render_roff(body))
            if runs_qorvan(steps):
                examples.append(Example(f"{os.path.basename(path)}:{start + 1}", marker, steps))
            marker = ""
        elif not line.startswith((".RS", ".PP")):
            marker = ""
        i += 1
    return examples


def make_folder(root, fixture):
    folder = tempfile.mkdtemp(dir=root)
    args = [sys.executable, os.path.join(HERE, "example_register.py"), folder]
    m = re.fullmatch(r"deleted((?:\s+\d+)+)", fixture)
    if m:
        for number in m.group(1).split():
            args += ["--deleted", number]
    elif fixture not in ("", "no register"):
        raise SystemExit(f"FAIL: unknown example folder «{fixture}»")
    subprocess.run(args, check=True)
    if fixture == "no register":
        os.remove(os.path.join(folder, "qorvan.dat"))
    return folder


def run(command, folder, bin_dir):
    env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], LC_ALL="C.UTF-8")
    try:
        p = subprocess.run(["bash", "-c", command], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=30)
    except subprocess.TimeoutExpired:
        return None, "(no end within 30 s)"
    return p.returncode, p.stdout.decode("utf-8", "replace")


def usage_error(status, output):
    if status is None or status >= 128:
        return f"ended with status {status}"
    if status == 2 and re.search(r"^qorvan: использование:", output, re.M | re.I):
        return "is a usage error"
    return None


def in_order(expected, output):
    got = [l.rstrip() for l in output.split("\n")]
    at = 0
    for want in expected:
        while at < len(got) and got[at] != want:
            at += 1
        if at == len(got):
            return want
        at += 1
    return None


def check_example(example, root, bin_dir):
    folder = make_folder(root, example.fixture)
    for command, expected in example.steps:
        status, output = run(command, folder, bin_dir)
        problem = usage_error(status, output)
        if problem:
            fail(example.where, f"«{command}» {problem}:\n{output}")
            return
        missing = in_order(expected, output)
        if missing is not None:
            fail(example.where, f"«{command}» does not write «{missing}»; it writes:\n{output}")
            return


def check_packages(readme, script):
    body = open(script, encoding="utf-8").read()
    listed = re.search(r"^packages=\((.*?)^\)", body, re.M | re.S)
    if not listed:
        fail(script, "no packages=( ... ) list")
        return
    names = re.findall(r"^\s*([^#\n]+)", listed.group(1), re.M)
    text = " ".join(open(readme, encoding="utf-8").read().split())
    for package in " ".join(names).split():
        if not re.search(r"(?<![\w-])" + re.escape(package) + r"(?![\w-])", text):
            fail(os.path.basename(readme), f"does not name the build package {package}")


def main():
    qorvan, readme, manual = (os.path.abspath(a) for a in sys.argv[1:4])
    root = tempfile.mkdtemp()
    try:
        bin_dir = os.path.join(root, "bin")
        os.mkdir(bin_dir)
        os.symlink(qorvan, os.path.join(bin_dir, "qorvan"))
        examples, inline = readme_examples(readme)
        examples += man_examples(manual)
        for example in examples:
            check_example(example, root, bin_dir)
        ran = 0
        for where, command in inline:
            if command in EXEMPT:
                continue
            status, output = run(command, make_folder(root, ""), bin_dir)
            problem = usage_error(status, output)
            if problem:
                fail(where, f"«{command}» {problem}:\n{output}")
            ran += 1
        if len(sys.argv) > 4:
            check_packages(readme, sys.argv[4])
        if not examples:
            fail("documents", "no example block runs qorvan")
    finally:
        shutil.rmtree(root)
    if failures:
        for f in failures:
            print("FAIL: " + f, file=sys.stderr)
        sys.exit(1)
    print(f"quoted commands OK: {len(examples)} examples, {ran} inline commands")


main()
