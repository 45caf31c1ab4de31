#!/usr/bin/env bash
# Installs what is needed, builds the program and the simulated point in build/ and starts the
# program in ./demo against the simulated demo point (scripts/demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
echo "Building the program and the simulated point in build/ (the first build takes a few minutes)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo --log-level=WARNING
cmake --build build -j "$(nproc)" --target kalvit point-sim
exec bash scripts/demo.sh
