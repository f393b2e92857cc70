#!/usr/bin/env bash
# qorvan.exe's resources, as wrestool (icoutils) reads them: the icon in
# three sizes, a version that names the program, the project's version,
# its description and the licence's copyright, and a manifest that asks
# for the user's own rights, names Windows 7 to 11 and allows long paths.
# Usage: exe_resources.sh path/to/qorvan.exe <project version> <LICENSE>
set -euo pipefail
exe=$1
version=$2
licence=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v wrestool >/dev/null || fail "wrestool is missing (scripts/windows.sh installs icoutils)"

listing=$(wrestool -l "$exe")
echo "$listing"
for kind in 'type=icon' 'type=group_icon' 'type=version' '--type=24 --name=1 '; do
  grep -qF -- "$kind" <<<"$listing" || fail "no resource $kind"
done
[[ $(grep -c 'type=icon ' <<<"$listing") == 3 ]] || fail "the icon has not three sizes"

# The version's texts are UTF-16; each value follows its key.
strings=$(wrestool -x --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 -c | tr -c '[:print:]' '\n' | grep -v '^.\?$')
value() { grep -A1 -xF "$1" <<<"$strings" | sed -n 2p; }
[[ $(value ProductName) == qorvan ]] || fail "ProductName: $(value ProductName)"
[[ $(value ProductVersion) == "$version" && $(value FileVersion) == "$version" ]] \
  || fail "versions: $(value ProductVersion), $(value FileVersion)"
[[ $(value FileDescription) == *students* ]] || fail "FileDescription: $(value FileDescription)"
[[ $(value LegalCopyright) == "$(grep -m1 '^Copyright ' "$licence")" ]] || fail "LegalCopyright: $(value LegalCopyright)"
# The fixed part holds the version as numbers too, after its signature and
# layout version: the file's, then the product's.
le32() { printf '%02x%02x%02x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
IFS=. read -r major minor patch <<<"$version"
numbers=$(le32 $(((major << 16) | minor)))$(le32 $((patch << 16)))
wrestool -x --raw --type=16 "$exe" | od -An -tx1 -v | tr -d ' \n' | grep -q "bd04effe00000100$numbers$numbers" \
  || fail "the fixed version is not $version"

manifest=$(wrestool -x --raw --type=24 --name=1 "$exe")
for want in 'level="asInvoker"' '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
    35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
    1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
  grep -qF -- "$want" <<<"$manifest" || fail "the manifest lacks $want"
done
[[ $manifest != *activeCodePage* ]] || fail "the manifest sets the active code page"
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parseString(sys.stdin.buffer.read())' <<<"$manifest" \
  || fail "the manifest is not well-formed XML"
echo "qorvan.exe's resources OK"
