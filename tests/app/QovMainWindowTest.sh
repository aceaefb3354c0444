#!/usr/bin/env bash
# Starts the real program on a virtual X display, waits until its main window is on the screen, then ends it.
# While it runs, its redirected output already holds the lines it printed (standard output is line buffered).
# With a second argument, the program must also have printed that line.
# Usage: QovMainWindowTest.sh path/to/qov [expected line]
set -euo pipefail
qov=$1
expected=${2:-}
source "$(dirname "$0")/XvfbSession.sh"

# The window of an untitled document, owned by the program.
"$qov" > "$home/qov.log" 2>&1 &
pid=$!
cleanup_extra() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
found=0
wait_for_window "Untitled[^\"]*Qov" "$pid" || found=1
printed=0
grep -q '^Resources: ' "$home/qov.log" || printed=1
cleanup_extra
if [ "$found" -ne 0 ]; then
  echo "the main window did not appear" >&2
  cat "$home/qov.log" >&2
  exit 1
fi
if [ "$printed" -ne 0 ]; then
  echo "the running program's output did not yet hold its first line" >&2
  cat "$home/qov.log" >&2
  exit 1
fi
if [ -n "$expected" ] && ! grep -qxF "$expected" "$home/qov.log"; then
  echo "the program did not print: $expected" >&2
  cat "$home/qov.log" >&2
  exit 1
fi
