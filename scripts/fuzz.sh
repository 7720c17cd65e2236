#!/usr/bin/env bash
# Builds a fuzzer with clang, writes its seed corpus and runs it: the keyed-archive fuzzer
# (archives from our own archiver and from Python's plistlib), or the package reader (whole
# databases written by Python's plistlib, some with objects of unknown classes planted), or the
# in-place record reader keyed_archive_file (seeded like the keyed-archive fuzzer).
# Usage: scripts/fuzz.sh [seconds] [keyed_unarchiver|package_reader|keyed_archive_file]
#        (default 600 s and keyed_unarchiver; FUZZ_WORKERS=N runs N processes)
# Crashes land in build-fuzz/artifacts/, the growing corpus in build-fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
target=${2:-keyed_unarchiver}
workers=${FUZZ_WORKERS:-1}
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DKALVENTO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DKALVENTO_TESTS=OFF -DKALVENTO_BENCH=OFF >/dev/null
seeds="$build/seeds/$target"
corpus="$build/corpus/$target"
mkdir -p "$seeds" "$corpus" "$build/artifacts/$target"
if [ "$target" = package_reader ]; then
  cmake --build "$build" --target package_reader --parallel 8
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  python3 tests/store/interop/write_database.py "$scratch/Plain.kvtdoc"
  cp "$scratch/Plain.kvtdoc/Kalvento.kvtdb" "$seeds/plain.kvtdb"
  python3 tests/store/interop/write_database.py "$scratch/Planted.kvtdoc"
  python3 tests/store/interop/fidelity.py plant "$scratch/Planted.kvtdoc"
  cp "$scratch/Planted.kvtdoc/Kalvento.kvtdb" "$seeds/planted.kvtdb"
else
  cmake --build "$build" --target "$target" keyed_archive_seeds --parallel 8
  "$build/bin/keyed_archive_seeds" "$seeds"
  python3 tests/platform/interop/keyed_archive_write.py --seeds "$seeds"
fi

options=(-max_total_time="$seconds" -max_len=262144 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512
  -dict=fuzz/keyed_unarchiver.dict -artifact_prefix="$build/artifacts/$target/" -print_final_stats=1)
if [ "$workers" -gt 1 ]; then
  options+=(-fork="$workers")
fi
"$build/bin/$target" "${options[@]}" "$corpus" "$seeds"
