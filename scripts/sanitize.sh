#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize
# (clang, together with the fuzz targets) and runs the whole test suite under them, leak checking
# included; any finding fails its test. Prints the time that the build and the run took.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
source scripts/sanitizeenv.sh

start=$(date +%s)
configure_sanitize_build
cmake --build build-sanitize -j "$(nproc)"
built=$(date +%s)

export NO_AT_BRIDGE=1 GDK_BACKEND=x11 GSETTINGS_BACKEND=memory
run=(ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)")
status=0
if [ -n "${DISPLAY:-}" ]; then
  "${run[@]}" || status=$?
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" || status=$?
fi
echo "sanitizer build: $((built - start)) s; test suite under the sanitizers: $(($(date +%s) - built)) s"
exit "$status"
