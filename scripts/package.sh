#!/usr/bin/env bash
# Builds the Debian package from the optimised build that scripts/run.sh uses: build/release/qov_<version>_<arch>.deb,
# its program stripped. Installs what is missing first. QOV_WERROR=ON makes a compiler warning fail the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DQOV_WERROR="${QOV_WERROR:-OFF}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
cpack
