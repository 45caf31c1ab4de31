# Sourced by sanitize.sh and fuzz.sh: the sanitizer build (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer over the project's code, libFuzzer's coverage for the fuzz targets)
# and the sanitizers' options for every program that runs from it.
sanitize_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Leaks are reported for the project's own code; lsan.supp names the libraries of the toolkit and
# third-party libraries loaded into a test process that keep memory until the process ends.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$sanitize_root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

configure_sanitize_build() {
  cmake -S "$sanitize_root" -B "$sanitize_root/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKALVIT_FUZZ=ON
}
