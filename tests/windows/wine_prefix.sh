#!/usr/bin/env bash
# Makes the Wine prefix (the first time, about 5 seconds) and leaves Wine's
# server running for the tests that follow. Nothing of Wine may keep this
# script's standard output or error open, or CTest would wait for them.
set -euo pipefail
export WINEPREFIX=${1:?usage: $0 WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=winedbg.exe=d
mkdir -p "$WINEPREFIX"
# The server stays for a minute after its last program ends, so that the
# tests share it (and a stale one goes by itself); it exits 2 when a server
# of this prefix already runs.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
wine wineboot </dev/null >/dev/null 2>&1
echo "Wine prefix $WINEPREFIX ready"
