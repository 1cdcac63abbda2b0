#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite through CTest.
#
#   scripts/test.sh             the normal build in build/
#   scripts/test.sh --sanitize  a Debug build with AddressSanitizer and
#                               UndefinedBehaviorSanitizer in build-sanitize/, and the
#                               whole suite under it (the fuzzers have their own
#                               sanitized sub-build and are left out)
# Arguments after "--" go to ctest, such as: --sanitize -- -R CreditLine
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=false
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) sanitize=true ;;
    --) shift; break ;;
    *) echo "usage: $0 [--sanitize] [-- ctest arguments]" >&2; exit 2 ;;
  esac
  shift
done

scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

if ! $sanitize; then
  cd build
  exec ctest --output-on-failure -j "$(nproc)" "$@"
fi

# Any finding, in the tests or in the tools the build runs, ends that process with a report
# and a failing exit status: undefined behaviour does not recover (-fno-sanitize-recover),
# memory errors and leaks never do.
export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitize/leak_suppressions.txt:print_suppressions=0"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON \
  -DQUORVEL_BUILD_FUZZ=OFF -DQUORVEL_BUILD_BENCH=OFF
cmake --build build-sanitize -j "$(nproc)"
cd build-sanitize
exec ctest --output-on-failure -j "$(nproc)" "$@"
