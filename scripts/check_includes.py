#!/usr/bin/env python3
"""Checks the #include lines of src/ against the layers' rules.

Each folder may include its own files and those of the folders below it;
only src/platform/<name>/ includes system headers (POSIX, curses, the
Windows API: anything that is not a C++ standard header or a library of the
build), and only src/main.cpp includes src/platform/. Prints each breach
and exits 1 when there is one. Usage: check_includes.py [SOURCE_ROOT]
"""
import pathlib
import re
import sys

USES = {
    "text": set(),
    "os": {"text"},
    "console": {"os", "text"},
    "register": {"console", "os", "text"},
    "listing": {"register", "console", "os", "text"},
    "card": {"register", "console", "os", "text"},
    "exchange": {"register", "os", "text"},
    "cli": {"exchange", "register", "os", "text"},
    "menu": {"listing", "card", "register", "console", "os", "text"},
    "platform": {"console", "os", "text"},
}
# Headers made by the build, free for every folder.
GENERATED = {"version.h"}
# Libraries the build links, which are no system interface.
LIBRARIES = ("CLI/",)
STANDARD = set("""
algorithm any array atomic barrier bit bitset charconv chrono codecvt compare
complex concepts condition_variable coroutine deque exception execution
expected filesystem format forward_list fstream functional future
initializer_list iomanip ios iosfwd iostream istream iterator latch limits
list locale map memory memory_resource mutex new numbers numeric optional
ostream queue random ranges ratio regex scoped_allocator semaphore set
shared_mutex source_location span sstream stack stdexcept stop_token
streambuf string string_view syncstream system_error thread tuple
type_traits typeindex typeinfo unordered_map unordered_set utility valarray
variant vector version
cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp
csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
cwctype
""".split())

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(rel):
    """The layer of a file below src/: its first folder (platform/<name>
    for a back end), or None for src/main.cpp."""
    parts = rel.parts
    if len(parts) == 1:
        return None
    if parts[0] == "platform":
        return "platform/" + parts[1] if len(parts) > 2 else "platform"
    return parts[0]


def breaches(root):
    src = root / "src"
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".in") or not path.is_file():
            continue
        rel = path.relative_to(src)
        layer = layer_of(rel)
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, name = m.groups()
            where = f"src/{rel}:{number}: {line.strip()}"
            if kind == "<":
                if name in STANDARD or name.startswith(LIBRARIES):
                    continue
                if layer is None or not layer.startswith("platform/"):
                    yield f"{where}: a system header outside src/platform/<name>/"
                continue
            if name in GENERATED:
                continue
            target = layer_of(pathlib.PurePath(name))
            if target is None:
                yield f"{where}: not a file of a folder of src/"
                continue
            if layer is None:  # main.cpp picks the back ends
                continue
            if target == layer:
                continue
            if target.startswith("platform"):
                yield f"{where}: only src/main.cpp includes src/platform/"
                continue
            base = "platform" if layer.startswith("platform/") else layer
            if target not in USES.get(base, set()):
                yield f"{where}: {base}/ may not include {target}/"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    found = list(breaches(root.resolve()))
    for line in found:
        print(line)
    print(f"include rules: {len(found)} breach(es)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
