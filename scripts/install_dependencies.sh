#!/usr/bin/env bash
# Installs the Debian packages that building and testing qorvan need, if any
# is missing. Installing needs root; otherwise it names what is missing.
# Given package names, it sees to those instead (scripts/windows.sh names
# mingw-w64 and Wine, which the Linux build does not need).
set -euo pipefail

packages=(
  g++ cmake make
  libncurses-dev                   # the terminal (ncursesw)
  libcli11-dev                     # the companion commands' arguments
  libgtest-dev libbenchmark-dev    # unit tests and benchmarks
  tmux                             # tests in a real terminal
  python3                          # table files read and written by an independent csv module
  groff man-db mandoc              # the manual page and its test
  dpkg-dev file                    # the Debian package (dpkg-shlibdeps) and its test
  chromium poppler-utils fonts-dejavu-core  # the reports printed to PDF and read back
  rpm cpio                         # the RPM package (rpmbuild) and its test
  libreoffice-calc-nogui           # a spreadsheet that opens and saves an export in a test
  time                             # peak memory in the benchmarks (/usr/bin/time -v)
)
(($# > 0)) && packages=("$@")

if ! command -v dpkg-query >/dev/null; then
  echo "Not a Debian system: make sure these are installed: ${packages[*]}" >&2
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
((${#missing[@]} == 0)) && exit 0

if ((EUID != 0)); then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=120 update -qq
apt-get -o DPkg::Lock::Timeout=120 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
