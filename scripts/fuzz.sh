#!/usr/bin/env bash
# Builds the keyed-archive fuzzer with clang, writes its seed corpus (archives from our own
# archiver and from Python's plistlib) and runs it.
# Usage: scripts/fuzz.sh [seconds]   (default 600; FUZZ_WORKERS=N runs N processes)
# Crashes land in build-fuzz/artifacts/, the growing corpus in build-fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
workers=${FUZZ_WORKERS:-1}
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DKALVENTO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DKALVENTO_TESTS=OFF -DKALVENTO_BENCH=OFF >/dev/null
cmake --build "$build" --target keyed_unarchiver keyed_archive_seeds --parallel 8

seeds="$build/seeds/keyed_unarchiver"
corpus="$build/corpus/keyed_unarchiver"
mkdir -p "$seeds" "$corpus" "$build/artifacts"
"$build/bin/keyed_archive_seeds" "$seeds"
python3 tests/platform/interop/keyed_archive_write.py --seeds "$seeds"

options=(-max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512
  -dict=fuzz/keyed_unarchiver.dict -artifact_prefix="$build/artifacts/" -print_final_stats=1)
if [ "$workers" -gt 1 ]; then
  options+=(-fork="$workers")
fi
exec "$build/bin/keyed_unarchiver" "${options[@]}" "$corpus" "$seeds"
