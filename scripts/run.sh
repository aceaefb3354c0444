#!/usr/bin/env bash
# Installs what is missing, builds the optimised Qov and starts it.
#   scripts/run.sh [arguments]   builds, then starts the program with the arguments (documents to open)
#   scripts/run.sh --build-only  only builds
# QOV_WERROR=ON, as CI sets it, makes a compiler warning fail the build; by default none does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DQOV_WERROR="${QOV_WERROR:-OFF}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target qov
if [ "${1:-}" = --build-only ]; then
  exit 0
fi
exec "$build/qov" "$@"
