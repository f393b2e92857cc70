# A Russian locale of the test's own, in which Wine's system code pages are
# those of a Russian Windows (OEM 866): the caller runs Wine with
#   LOCPATH=$RUSSIAN_LOCPATH LC_ALL=ru_RU.UTF-8
#   source "$(dirname "${BASH_SOURCE[0]}")/russian_locale.bash" SCRATCH_FOLDER
RUSSIAN_LOCPATH=${1:?usage: source russian_locale.bash SCRATCH_FOLDER}/locale
mkdir -p "$RUSSIAN_LOCPATH"
localedef -i ru_RU -f UTF-8 "$RUSSIAN_LOCPATH/ru_RU.UTF-8" 2>/dev/null ||
  [[ -d $RUSSIAN_LOCPATH/ru_RU.UTF-8 ]] || {
  echo "FAIL: localedef cannot make ru_RU.UTF-8 (Debian's locales package)" >&2
  exit 1
}
