#!/usr/bin/env bash
# Installs what is missing, builds Kalvento and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DKALVENTO_TESTS=OFF -DKALVENTO_BENCH=OFF
exec build/bin/kalvento "$@"
