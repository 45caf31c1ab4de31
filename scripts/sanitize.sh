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

# On a virtual display of its own, as scripts/test.sh runs the suite.
export NO_AT_BRIDGE=1 GDK_BACKEND=x11 GSETTINGS_BACKEND=memory
status=0
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" || status=$?
echo "sanitizer build: $((built - start)) s; test suite under the sanitizers: $(($(date +%s) - built)) s"
exit "$status"
