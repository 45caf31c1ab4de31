#!/usr/bin/env bash
# Installs what is needed, builds in build/ (only what changed since the last build) and runs every
# test on a virtual display of its own, whatever DISPLAY holds; non-zero on failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

# The window tests show windows and press real keys: never on the user's own desktop. -noreset:
# the server resets whenever its last client leaves, and refuses the tests that connect meanwhile.
export NO_AT_BRIDGE=1 GDK_BACKEND=x11 GSETTINGS_BACKEND=memory
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir build --output-on-failure -j "$(nproc)"
