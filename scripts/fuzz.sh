#!/usr/bin/env bash
# Runs fuzz targets for a given time on their corpora and prints, per target, the executions, the
# coverage (cov: edges, ft: features), the corpus size and the findings (crashes, leaks, time-outs,
# running out of memory), with the toolkit assertions that the target recorded and went on.
# Non-zero when any target found anything.
#
#   bash scripts/fuzz.sh [SECONDS [TARGET...]]      60 s and every target by default
#
# Targets: point, texts, settings, documents (fuzz/<target>_fuzzer.cpp). The fuzz build is made
# in build-sanitize when it is not there (scripts/sanitize.sh makes the same build). New inputs
# and findings go to FUZZ_OUT (a temporary folder by default, printed at the end); the corpora
# in fuzz/corpus are only read. FUZZ_WORKERS runs that many processes per target (libFuzzer's
# fork mode, for long campaigns); FUZZ_JOBS runs that many targets at once (default: the number
# of cores). FUZZ_BIN takes the fuzz programs from another folder (a copy, for a campaign that
# runs while the build changes).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(point texts settings documents)
workers=${FUZZ_WORKERS:-1}
jobs=${FUZZ_JOBS:-$(nproc)}
out=${FUZZ_OUT:-$(mktemp -d /tmp/kalvit-fuzz.XXXXXX)}

source scripts/sanitizeenv.sh
bin=${FUZZ_BIN:-$root/build-sanitize/fuzz}
missing=()
for target in "${targets[@]}"; do
  [ -x "$bin/fuzz_$target" ] || missing+=("fuzz_$target")
done
if ((${#missing[@]})) && [ -z "${FUZZ_BIN:-}" ]; then
  configure_sanitize_build
  cmake --build build-sanitize -j "$(nproc)" --target "${missing[@]}"
fi
# Fuzzing wants executions: without the quarantine of freed memory, the allocation stacks and the
# filling of new blocks a target runs about three times as fast (the settings target's run is
# mostly the toolkit's allocations). A use after free is still caught until the block is reused,
# and the test suite runs with all of them; the leak check at the end of each run stays.
export ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=0:malloc_context_size=0:max_malloc_fill_size=0"

run_target() {
  local target=$1 dir="$out/$1"
  mkdir -p "$dir/new" "$dir/findings"
  local options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096
                 -artifact_prefix="$dir/findings/" -print_final_stats=1)
  [ -f "fuzz/$target.dict" ] && options+=(-dict="$root/fuzz/$target.dict")
  ((workers > 1)) && options+=(-fork="$workers")
  local status=0
  nice "$bin/fuzz_$target" "${options[@]}" "$dir/new" "$root/fuzz/corpus/$target" \
    >"$dir/log" 2>&1 || status=$?
  echo "$status" >"$dir/status"
}

running=0
for target in "${targets[@]}"; do
  run_target "$target" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-10s %8s %14s %7s %8s %8s  %s\n' target seconds executions cov ft corpus findings
for target in "${targets[@]}"; do
  dir="$out/$target"
  # The last status line: "#N: cov: C ft: F corp: K ..." of fork mode's own (after a finding the
  # log ends with a worker's lines), else "#N DONE cov: C ft: F corp: K/...".
  last=$(grep -E '^#[0-9]+: ' "$dir/log" | tail -n 1 || true)
  [ -n "$last" ] || last=$(grep -E '^#[0-9]+' "$dir/log" | tail -n 1 || true)
  executions=$(sed -E 's/^#([0-9]+).*/\1/' <<<"$last")
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
  corpus=$(sed -nE 's/.* corp: ([0-9]+).*/\1/p' <<<"$last")
  findings=$(find "$dir/findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  status=$(cat "$dir/status")
  verdict="$findings"
  if ((findings > 0 || status != 0)); then
    failed=1
    verdict="$findings (exit $status, see $dir/log)"
  fi
  printf '%-10s %8s %14s %7s %8s %8s  %s\n' "$target" "$seconds" "${executions:-0}" "${cov:-?}" \
    "${ft:-?}" "${corpus:-?}" "$verdict"
done
for target in "${targets[@]}"; do
  grep -ho "toolkit assertion: .*" "$out/$target/log" |
    sort -u | sed "s/^/$target: /" || true
done
echo "new inputs and findings: $out"
exit "$failed"
