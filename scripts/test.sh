#!/usr/bin/env bash
# Installs what is missing, builds Kalvento and runs every test: the formatting check, the
# whole suite, then the suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
# Ends with CTest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

scripts/build.sh build-sanitize -DKALVENTO_SANITIZE=ON -DKALVENTO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" --timeout 600 --no-label-summary

scripts/build.sh build
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 600 --no-label-summary
