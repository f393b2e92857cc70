# Sourced by the tests that hand files to a real LibreOffice (headless), after
# they have made their folder WORK and their fail(). Without soffice the test
# is skipped; soffice_run ARGS… runs it with a profile of its own in WORK
# and fails the test, with soffice's words, when it fails.
command -v soffice >/dev/null || {
  echo "SKIP: soffice is missing (Debian package libreoffice-calc-nogui)"
  exit 0
}

soffice_run() {
  HOME=$WORK soffice -env:UserInstallation=file://$WORK/profile --headless --norestore "$@" \
    >"$WORK/soffice.log" 2>&1 || fail "soffice $*: $(cat "$WORK/soffice.log")"
}
