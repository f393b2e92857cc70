#!/usr/bin/env python3
"""CPU time the program spends on a long paste into the main menu.

    python3 bench/paste_cpu.py build/src/qorvan [characters] [runs]

Starts the program on a pseudo-terminal of 80x25 in an empty temporary
folder, waits for the main menu, pastes the given number of characters
(200,000 by default) that are no menu keys, then the key 4, whose prompt
shows once every pasted character has been read. Prints the CPU time (user
and system, from /proc) that the paste cost, for each run and the median.
"""

import fcntl
import os
import pty
import select
import statistics
import struct
import sys
import tempfile
import termios
import time

MENU = "0. Закончить работу".encode()
PROMPT = "Номер записи:".encode()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15; fields[0] is field 3.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def read_until(fd, needle, seen, limit, pending=b""):
    """Reads the program's output until needle shows, writing pending meanwhile."""
    deadline = time.monotonic() + limit
    while needle not in seen:
        left = deadline - time.monotonic()
        if left <= 0:
            raise SystemExit(f"no {needle.decode()!r} within {limit}s")
        writers = [fd] if pending else []
        readable, writable, _ = select.select([fd], writers, [], left)
        if readable:
            seen += os.read(fd, 65536)
            seen = seen[-4096:] if needle not in seen else seen
        if writable:
            n = os.write(fd, pending[:4096])
            pending = pending[n:]
    return seen


def one_run(program, characters):
    folder = tempfile.mkdtemp(prefix="qorvan-paste-")
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.environ["TERM"] = "xterm"
        os.environ["LANG"] = os.environ["LC_ALL"] = "C.UTF-8"
        os.execv(program, [program])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    read_until(fd, MENU, b"", 10)
    time.sleep(0.2)
    before = cpu_seconds(pid)
    start = time.monotonic()
    paste = (b"abcxyz89" * (characters // 8 + 1))[:characters]
    read_until(fd, PROMPT, b"", 600, paste + b"4")
    wall = time.monotonic() - start
    cpu = cpu_seconds(pid) - before
    os.write(fd, b"1\r")
    time.sleep(0.1)
    os.write(fd, b" ")
    time.sleep(0.1)
    os.write(fd, b"0")
    os.waitpid(pid, 0)
    os.close(fd)
    os.rmdir(folder)
    return cpu, wall


def main():
    program = os.path.realpath(sys.argv[1])
    characters = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    cpus = []
    for i in range(runs):
        cpu, wall = one_run(program, characters)
        cpus.append(cpu)
        print(f"run {i + 1}: {characters} characters pasted: {cpu:.2f} s CPU, {wall:.2f} s wall")
    print(f"median: {statistics.median(cpus):.2f} s CPU")


if __name__ == "__main__":
    main()
