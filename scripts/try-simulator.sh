#!/usr/bin/env bash
# Tries Qov against simulated units, without hardware. Makes two network namespaces joined by a virtual cable:
# the simulated units in one, the program in the other, whose only network interface is en0. Going online in the
# program finds the units there; nothing reaches the machine's own network. Both namespaces go when the program
# ends. Needs root (sudo) and `ip netns`; the program itself runs as the user who called sudo.
#
# Usage: sudo scripts/try-simulator.sh [count type code]...    (default: 3 units of type 201)
#   e.g. sudo scripts/try-simulator.sh 2 201 1 401 1 405        two Rav units, a Gir and a Vyb panel
# QOV_BUILD names a build folder that holds qov and tests/qov-devsim (default: build/try, built here);
# QOV_TRY_PROGRAM runs another command in the program's namespace instead of qov.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ]; then
  set -- 3 201
fi
if [ $(($# % 2)) -ne 0 ]; then
  echo "usage: sudo $0 [count type code]..." >&2
  exit 2
fi
groups=("$@")
count=0
for ((i = 0; i < $#; i += 2)); do
  count=$((count + groups[i]))
done
block=10.77.1

if [ "$(id -u)" -ne 0 ]; then
  echo "run as root, e.g. sudo $0: network namespaces need it" >&2
  exit 1
fi
# Build and run the program as the user who called sudo, so that the build and the settings stay theirs.
as_user=()
if [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  as_user=(runuser -u "$SUDO_USER" --)
fi

build=${QOV_BUILD:-}
if [ -z "$build" ]; then
  build="$root/build/try"
  "$root/scripts/install-deps.sh"
  "${as_user[@]}" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  "${as_user[@]}" cmake --build "$build" --parallel "$(nproc)" --target qov qov-devsim
fi

app=qov-try-$$-app
units=qov-try-$$-units
sim=
simlog=
cleanup() {
  if [ -n "$sim" ]; then kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; fi
  ip netns delete "$app" 2>/dev/null || true
  ip netns delete "$units" 2>/dev/null || true
  rm -f "${simlog:-}"
}
trap cleanup EXIT INT TERM

ip netns add "$app"
ip netns add "$units"
ip -n "$app" link add en0 type veth peer name u0 netns "$units"
ip -n "$app" addr add "$block.1/24" dev en0
for ((i = 0; i < count; i++)); do
  ip -n "$units" addr add "$block.$((i + 2))/24" dev u0
done
for side in "$app en0" "$units u0"; do
  set -- $side
  ip -n "$1" link set lo up
  ip -n "$1" link set "$2" up
done

simlog=$(mktemp)
ip netns exec "$units" "$build/tests/qov-devsim" --namespace "$block.0" "${groups[@]}" >"$simlog" 2>&1 &
sim=$!
# The units are listening once the simulator names the application side.
until grep -q '^application side' "$simlog"; do
  if ! kill -0 "$sim" 2>/dev/null; then cat "$simlog" >&2; exit 1; fi
  sleep 0.1
done
cat "$simlog"

if [ -n "${QOV_TRY_PROGRAM:-}" ]; then
  ip netns exec "$app" bash -c "$QOV_TRY_PROGRAM"
else
  # The display the program opens is the caller's.
  display=()
  for name in DISPLAY XAUTHORITY WAYLAND_DISPLAY XDG_RUNTIME_DIR; do
    if [ -n "${!name:-}" ]; then display+=("$name=${!name}"); fi
  done
  ip netns exec "$app" "${as_user[@]}" env "${display[@]}" "$build/qov"
fi
