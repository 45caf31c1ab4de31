#!/usr/bin/env bash
# Installs what is needed, builds from scratch in build/ and runs every test; non-zero on failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

rm -rf build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

export NO_AT_BRIDGE=1 GDK_BACKEND=x11 GSETTINGS_BACKEND=memory
run=(ctest --test-dir build --output-on-failure -j "$(nproc)")
if [ -n "${DISPLAY:-}" ]; then
  "${run[@]}"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
fi
