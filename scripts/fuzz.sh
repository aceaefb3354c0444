#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and runs them.
#   scripts/fuzz.sh                  every target for 20 s
#   scripts/fuzz.sh TARGET SECONDS   one target (e.g. fuzz_document) for as long as asked; "all" runs every one
#   scripts/fuzz.sh --build          only builds the targets
#   scripts/fuzz.sh --seeds          writes the seeds of fuzz/corpus again from the program's own writers
# Each run starts from the seeds in fuzz/corpus/TARGET and keeps the inputs it finds in build/fuzz/corpus/TARGET,
# never in the tree. A crash, a sanitizer report or a leak fails the run; its input lands in build/fuzz/findings.
# "all" runs as many targets side by side as there are cores (FUZZ_PARALLEL=N for another number), each target's
# output in build/fuzz/logs/TARGET.log, shown when it fails. FUZZ_JOBS=N runs N processes of one target side by
# side; extra libFuzzer flags go in FUZZ_FLAGS.
# QOV_WERROR=ON, as CI sets it, makes a compiler warning fail the build; by default none does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-all}
seconds=${2:-20}

"$root/scripts/install-deps.sh"

# The coverage ignorelist changes what the compiler makes without being a source it reads.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_EXTRAFILES="$root/fuzz/coverage-ignore.txt"
build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_CXX_COMPILER=clang++-14 -DQOV_FUZZ=ON -DQOV_BUILD_QT=OFF -DQOV_WERROR="${QOV_WERROR:-OFF}" >/dev/null
if [ "$target" = --build ]; then
  exec cmake --build "$build" --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}"
fi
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
logs="$build/logs"
mkdir -p "$findings" "$logs"

# One target's run. stdout is closed: the model prints progress lines that would drown the fuzzer's own.
run_target() {
  local name=$1
  local found="$build/corpus/$name" seeds="$root/fuzz/corpus/$name"
  mkdir -p "$found" "$seeds"
  local jobs=()
  if [ "${FUZZ_JOBS:-1}" -gt 1 ]; then
    jobs=(-jobs="$FUZZ_JOBS" -workers="$FUZZ_JOBS")
  fi
  # shellcheck disable=SC2086
  (cd "$findings" && "${runner[@]}" "$build/fuzz/$name" -max_total_time="$seconds" -timeout=60 \
     -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$findings/$name-" "${jobs[@]}" \
     ${FUZZ_FLAGS:-} "$found" "$seeds")
}

# A single target runs in the foreground with its output as it comes.
if [ "${#targets[@]}" -eq 1 ]; then
  echo "== ${targets[0]} for ${seconds}s"
  if ! run_target "${targets[0]}"; then
    echo "fuzzing found faults in: ${targets[0]} (inputs in $findings)" >&2
    exit 1
  fi
  exit 0
fi

parallel=${FUZZ_PARALLEL:-$(nproc)}
echo "== ${#targets[@]} targets for ${seconds}s each, $parallel at a time"
declare -A pids=()
failed=()
# Waits for one of the running targets and reports it.
finish_one() {
  local pid='' rc=0 name
  wait -n -p pid || rc=$?
  for name in "${!pids[@]}"; do
    [ "${pids[$name]}" = "$pid" ] || continue
    unset "pids[$name]"
    if [ "$rc" -eq 0 ]; then
      echo "== $name: $(awk '/^stat::number_of_executed_units/ {print $2; exit}' "$logs/$name.log") inputs"
    else
      echo "== $name: FAILED" >&2
      cat "$logs/$name.log" >&2
      failed+=("$name")
    fi
  done
}
for name in "${targets[@]}"; do
  while [ "${#pids[@]}" -ge "$parallel" ]; do finish_one; done
  run_target "$name" >"$logs/$name.log" 2>&1 &
  pids[$name]=$!
done
while [ "${#pids[@]}" -gt 0 ]; do finish_one; done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $findings)" >&2
  exit 1
fi
