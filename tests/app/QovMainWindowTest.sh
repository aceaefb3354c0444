#!/usr/bin/env bash
# Starts the real program on a virtual X display, waits until its main window is on the screen, opens Help > About
# from the keyboard as a user would and waits for the About box, then ends it.
# With a second argument, the program must also have printed that line.
# Usage: QovMainWindowTest.sh path/to/qov [expected line]
set -euo pipefail
qov=$1
expected=${2:-}
source "$(dirname "$0")/XvfbSession.sh"
source "$(dirname "$0")/XKeyboard.sh"

# The window of an untitled document, owned by the program.
"$qov" > "$home/qov.log" 2>&1 &
pid=$!
cleanup_extra() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
failure=
if ! wait_for_window "Untitled[^\"]*Qov" "$pid"; then
  failure="the main window did not appear"
elif ! focus_window '^Untitled'; then
  failure="the main window did not take the keyboard"
else
  # Alt+H opens the Help menu with its first item, About, chosen; Return takes it.
  xdotool key alt+h Return
  wait_for_window "About Qov" "$pid" || failure="Help > About showed no About box"
fi
cleanup_extra
if [ -n "$failure" ]; then
  echo "$failure" >&2
  cat "$home/qov.log" >&2
  exit 1
fi
if [ -n "$expected" ] && ! grep -qxF "$expected" "$home/qov.log"; then
  echo "the program did not print: $expected" >&2
  cat "$home/qov.log" >&2
  exit 1
fi
