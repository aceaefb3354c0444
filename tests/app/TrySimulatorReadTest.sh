#!/usr/bin/env bash
# The try-it script with a unit of every processor family: the program's core, in the script's application
# namespace, finds every unit and reads its settings whole from it. No request may go unanswered on the way: no
# message given up, no read left incomplete, no record the unit did not take. Needs root and `ip netns`; skipped
# (77) without them.
# Usage: TrySimulatorReadTest.sh build-folder path/to/qov-netns-core
set -uo pipefail
build=$1
core=$2
if [ "$(id -u)" -ne 0 ] || ! ip netns list >/dev/null 2>&1; then
  exit 77
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
# Rav, Tarsk, Mok, Jux, Wux and Hul.
groups=(1 201 1 502 1 301 1 501 1 319 1 226)
out=$(QOV_BUILD="$build" QOV_TRY_PROGRAM="$core 60000 6" timeout 100 bash "$root/scripts/try-simulator.sh" \
  "${groups[@]}" 2>&1)
rc=$?
echo "$out"
if [ "$rc" -ne 0 ]; then
  echo "the program did not find and read every unit (status $rc)" >&2
  exit 1
fi
for unit in 2 3 4 5 6 7; do
  if ! echo "$out" | grep -qx "ONLINE 10.77.1.$unit"; then
    echo "unit 10.77.1.$unit was not online" >&2
    exit 1
  fi
done
# Every read counts its steps to the end.
if [ "$(echo "$out" | grep -cx 'Load Complete')" -ne 6 ]; then
  echo "not every unit's settings were read whole" >&2
  exit 1
fi
for fault in 'Giving up' 'Load incomplete' 'not taken by the unit'; do
  if echo "$out" | grep -q "$fault"; then
    echo "a unit left a request unanswered: $fault" >&2
    exit 1
  fi
done
