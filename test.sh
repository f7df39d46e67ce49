#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test with ctest.
#   ./test.sh              the normal build (build/)
#   ./test.sh --sanitize   the same tests under AddressSanitizer and UBSan (build-asan/)
#   ./test.sh -R Pattern   only the tests whose names match (passed to ctest)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

build_dir=build
cmake_args=()
ctest_args=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --sanitize) build_dir=build-asan; cmake_args+=(-DVELMORA_SANITIZE=ON -DVELMORA_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
    *) ctest_args+=("$1") ;;
  esac
  shift
done

velmora_setup "$build_dir" "${cmake_args[@]}"
cmake --build "$build_dir" --parallel "$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 300 "${ctest_args[@]}"
