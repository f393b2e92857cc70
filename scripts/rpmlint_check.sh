#!/usr/bin/env bash
# rpmlint on the RPM package: fails on any error but no-signature (whoever
# distributes the package signs it), on any warning that the build file does
# not explain in a comment line "#   <warning>: <reason>", and on an
# explanation whose warning no longer comes, so that none goes stale.
#   rpmlint_check.sh package.rpm cmake/rpm_package.cmake
set -euo pipefail
package=${1:?usage: $0 package.rpm build-file}
explained_in=${2:?usage: $0 package.rpm build-file}
rpmlint --version
output=$(rpmlint "$package" 2>&1) || true
echo "$output"
mapfile -t explained < <(sed -n 's/^#   \([a-z][a-z0-9-]*\)[ :].*/\1/p' "$explained_in")
bad=0
seen=" "
while read -r _ level name _; do
  seen+="$name "
  if [[ $level == E: && $name != no-signature ]]; then
    echo "FAIL: rpmlint error $name" >&2
    bad=1
  elif [[ $level == W: && " ${explained[*]} " != *" $name "* ]]; then
    echo "FAIL: rpmlint warning $name is not explained in $explained_in" >&2
    bad=1
  fi
done < <(grep -E '^[^ ]+: [EW]: ' <<<"$output")
for name in "${explained[@]}"; do
  [[ $seen == *" $name "* ]] || { echo "FAIL: $explained_in explains $name, which rpmlint no longer reports" >&2; bad=1; }
done
exit $bad
