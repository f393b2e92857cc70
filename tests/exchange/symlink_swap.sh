#!/usr/bin/env bash
# Another user who may write the folder of an export races each export: the
# moment a temporary file appears there, it is put back as a link to a file
# of the exporting user (root here), hoping that the export then gives that
# file the table's mode or its bytes. Run as root; the other user is 65534.
set -uo pipefail
QORVAN=$1
HERE=$(cd "$(dirname "$0")" && pwd)
TRIES=${2:-25}
WORK=$(mktemp -d)
ATTACKER_PID=
trap '[[ -n $ATTACKER_PID ]] && kill "$ATTACKER_PID" 2>/dev/null; rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[[ $(id -u) == 0 ]] || { echo "SKIP: needs root to act as two users"; exit 0; }
[[ -x /usr/bin/python3 ]] && command -v setpriv >/dev/null || { echo "SKIP: setpriv or /usr/bin/python3 is missing"; exit 0; }

mkdir "$WORK/private" "$WORK/shared"
chmod 700 "$WORK/private"
chmod 755 "$WORK"
# Writable by everyone, without the sticky bit: the other user may rename
# and remove what root makes there.
chmod 777 "$WORK/shared"
VICTIM=$WORK/private/secret
echo precious >"$VICTIM"
chmod 600 "$VICTIM"

# A register of a few thousand records, so that each export takes a while.
cd "$WORK/private" || exit 1
bash "$HERE/make_register.sh" "$QORVAN" 5000 || fail "no register of 5000 records"

TABLE=$WORK/shared/table.csv
echo old >"$TABLE"
chmod 644 "$TABLE"

# The other user: every temporary file seen is swapped for a link to the victim.
cat >"$WORK/attack.py" <<'PY'
import os, sys, time
folder, victim, stop = sys.argv[1], sys.argv[2], time.time() + float(sys.argv[3])
n = 0
while time.time() < stop:
    for name in os.listdir(folder):
        if ".qorvan" in name and not name.endswith(".swap"):
            link = os.path.join(folder, f"{name}.{n}.swap")
            n += 1
            try:
                os.symlink(victim, link)
                os.rename(link, os.path.join(folder, name))
            except OSError:
                pass
PY
setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/python3 "$WORK/attack.py" "$WORK/shared" "$VICTIM" 120 &
ATTACKER_PID=$!
sleep 0.3

successes=0
exits=0
for ((i = 1; i <= TRIES; i++)); do
  # Each try on a table of root's own, whatever the last one left there.
  rm -f "$TABLE"
  echo old >"$TABLE"
  chmod 644 "$TABLE"
  "$QORVAN" export "$TABLE" 2>/dev/null || exits=$((exits + 1))
  mode=$(stat -c %a "$VICTIM")
  if [[ $mode != 600 || $(cat "$VICTIM") != precious || $(stat -c %u "$VICTIM") != 0 ]]; then
    successes=$((successes + 1))
    chmod 600 "$VICTIM"
    echo precious >"$VICTIM"
  fi
done
kill "$ATTACKER_PID" 2>/dev/null
wait "$ATTACKER_PID" 2>/dev/null
ATTACKER_PID=

echo "symlink swap: $TRIES tries, $successes successes, $exits exports refused or failed"
[[ $successes == 0 ]] || fail "the other user reached root's file $successes times of $TRIES"
exit 0
