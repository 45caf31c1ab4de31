#!/usr/bin/env bash
# Installs what is needed, builds the program in build/ and starts it in ./demo against the
# simulated demo point (scripts/demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
exec bash scripts/demo.sh
