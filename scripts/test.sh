#!/usr/bin/env bash
# Installs what is missing, builds Qov with AddressSanitizer and UBSan, and runs the whole test suite.
#   scripts/test.sh [ctest arguments]   builds, then runs the suite (or the tests the arguments pick)
#   scripts/test.sh --build-only        only builds
# QOV_WERROR=ON, as CI sets it, makes a compiler warning fail the build; by default none does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

# Let ccache share results between clones of the tree.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

build="$root/build/asan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQOV_SANITIZE=ON \
  -DQOV_WERROR="${QOV_WERROR:-OFF}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
if [ "${1:-}" = --build-only ]; then
  exit 0
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
