#!/usr/bin/env bash
# Starts the real program on a virtual X display, waits until its main window is on the screen, then ends it.
# With a second argument, the program must also have printed that line.
# Usage: QovMainWindowTest.sh path/to/qov [expected line]
set -euo pipefail
qov=$1
expected=${2:-}
for tool in Xvfb xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/data" "$home/config" "$home/tmp" "$home/run"
chmod 700 "$home/run"
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config TMPDIR=$home/tmp XDG_RUNTIME_DIR=$home/run
unset QT_QPA_PLATFORM
# The X keyboard library reads its keymap with strndup over buffers that end without a terminator, which
# AddressSanitizer's strict string checks report; the rest of its checks stay on.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0"

# The server picks a free display itself and names it once it listens: test runs side by side never race for
# one number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$home/display" 2>"$home/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$home"' EXIT
for _ in $(seq 1 600); do
  [ -s "$home/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "the X server did not start" >&2; cat "$home/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$home/display" ] || { echo "the X server named no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$home/display")"

# The window of an untitled document, owned by the program, within two minutes (a loaded machine starts a
# sanitizer build slowly).
"$qov" > "$home/qov.log" 2>&1 &
pid=$!
found=1
for _ in $(seq 1 600); do
  if xwininfo -root -tree | grep -qE "\"Untitled[^\"]*Qov\": \(\"qov\" \"Qov\"\)"; then found=0; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ "$found" -ne 0 ]; then
  echo "the main window did not appear" >&2
  cat "$home/qov.log" >&2
  exit 1
fi
if [ -n "$expected" ] && ! grep -qxF "$expected" "$home/qov.log"; then
  echo "the program did not print: $expected" >&2
  cat "$home/qov.log" >&2
  exit 1
fi
