#!/usr/bin/env bash
# Builds the fuzz targets with clang (installing it when the machine lacks it)
# and runs each for a bounded time on a copy of its seed corpus. Fails on any
# finding; the input is left under the build folder and printed in hex.
# Usage: fuzz/run_fuzzers.sh [build folder] [seconds per target]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$source_dir/build-fuzz}
seconds=${2:-60}

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
  >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  echo "== installing clang and its fuzzer runtime"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev >/dev/null
fi

cmake -S "$source_dir" -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQORVAN_FUZZ=ON -DQORVAN_TESTS=OFF -DQORVAN_BENCH=OFF -DQORVAN_WERROR=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" >/dev/null

findings=$build_dir/findings
rm -rf "$findings"
mkdir -p "$findings"
failed=0
for source in "$source_dir"/fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  corpus=$(mktemp -d)
  cp "$source_dir/fuzz/corpus/$name/"* "$corpus/"
  log=$build_dir/$name.log
  echo "== $name: ${seconds}s"
  if "$build_dir/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=8192 \
       -print_final_stats=1 -artifact_prefix="$findings/$name-" "$corpus" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
  else
    failed=1
    echo "!! $name found a fault:"
    grep -vE '^(#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)|INFO:)' "$log" | tail -60 || true
    for input in "$findings/$name"-*; do
      [ -e "$input" ] || continue
      echo "-- $input"
      od -An -tx1 -v "$input" | head -40
    done
  fi
  rm -rf "$corpus"
done
exit $failed
