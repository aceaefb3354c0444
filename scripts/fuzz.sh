#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and runs them.
#   scripts/fuzz.sh                  every target for 20 s
#   scripts/fuzz.sh TARGET SECONDS   one target (e.g. fuzz_document) for as long as asked; "all" runs every one
#   scripts/fuzz.sh --seeds          writes the seeds of fuzz/corpus again from the program's own writers
# Each run starts from the seeds in fuzz/corpus/TARGET and keeps the inputs it finds in build/fuzz/corpus/TARGET,
# never in the tree. A crash, a sanitizer report or a leak fails the run; its input lands in build/fuzz/findings.
# FUZZ_JOBS=N runs N processes of one target side by side; extra libFuzzer flags go in FUZZ_FLAGS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-all}
seconds=${2:-20}

"$root/scripts/install-deps.sh"

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_CXX_COMPILER=clang++-14 -DQOV_FUZZ=ON -DQOV_BUILD_QT=OFF >/dev/null
if [ "$target" = --seeds ]; then
  cmake --build "$build" --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}" --target qov_fuzz_seeds
  exec "$build/fuzz/qov_fuzz_seeds" "$root/fuzz/corpus"
fi
if [ "$target" = all ]; then
  cmake --build "$build" --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}"
  mapfile -t targets < <(cd "$root/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
else
  cmake --build "$build" --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}" --target "$target"
  targets=("$target")
fi

# Handing freed pages back to the system costs a madvise and a TLB flush on every core each time; over a long run
# that took up to a third of the time of the targets that make and drop large devices.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:allocator_release_to_os_interval_ms=-1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Kernels with wide address randomisation leave the sanitizer no room for its shadow memory.
runner=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  runner=(setarch "$(uname -m)" -R)
fi

# The targets write their inputs to files; a memory file system keeps that, and the flushes of atomic saves, cheap.
# A crashed target cannot clean up after itself, so every run gets a folder of its own that goes at the end.
scratch_base=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch_base=/dev/shm
fi
TMPDIR=$(mktemp -d "$scratch_base/qov-fuzz-XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

findings="$build/findings"
mkdir -p "$findings"
failed=()
for name in "${targets[@]}"; do
  found="$build/corpus/$name"
  seeds="$root/fuzz/corpus/$name"
  mkdir -p "$found" "$seeds"
  echo "== $name for ${seconds}s"
  jobs=()
  if [ "${FUZZ_JOBS:-1}" -gt 1 ]; then
    jobs=(-jobs="$FUZZ_JOBS" -workers="$FUZZ_JOBS")
  fi
  # stdout is closed: the model prints progress lines that would drown the fuzzer's own.
  # shellcheck disable=SC2086
  if ! (cd "$findings" && "${runner[@]}" "$build/fuzz/$name" -max_total_time="$seconds" -timeout=60 \
        -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$findings/$name-" "${jobs[@]}" \
        ${FUZZ_FLAGS:-} "$found" "$seeds"); then
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $findings)" >&2
  exit 1
fi
