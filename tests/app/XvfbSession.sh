# Sourced by the program's tests: a fresh home of their own and a virtual X display, both gone when the test ends.
# Sets home, DISPLAY and the XDG folders; the caller's own clean-up goes in cleanup_extra.
for tool in Xvfb xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done

home=$(mktemp -d)
xvfb=
cleanup_extra() { :; }
# A failed test also shows what the X server said.
cleanup() {
  local rc=$?
  cleanup_extra
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  if [ "$rc" -ne 0 ] && [ -s "$home/xvfb.log" ]; then
    echo "== the X server's log:" >&2
    cat "$home/xvfb.log" >&2
  fi
  rm -rf "$home"
}
trap cleanup EXIT
mkdir -p "$home/data" "$home/config" "$home/tmp" "$home/run"
chmod 700 "$home/run"
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config TMPDIR=$home/tmp XDG_RUNTIME_DIR=$home/run
unset QT_QPA_PLATFORM
# The X keyboard library reads its keymap with strndup over buffers that end without a terminator, which
# AddressSanitizer's strict string checks report; the rest of its checks stay on.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0"

# The server picks a free display itself and names it once it listens: test runs side by side never race for
# one number. An X server resets when its last client leaves and drops every connection still in its handshake;
# the display check below is such a last client, and the program connecting just after it lost its display on a
# loaded machine. Without the reset there is no such moment.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$home/display" 2>"$home/xvfb.log" &
xvfb=$!
for _ in $(seq 1 600); do
  [ -s "$home/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "the X server did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$home/display" ] || { echo "the X server named no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$home/display")"
# The program starts only when a client can talk to the server.
for _ in $(seq 1 600); do
  xwininfo -root >/dev/null 2>&1 && break
  kill -0 "$xvfb" 2>/dev/null || { echo "the X server ended after naming $DISPLAY" >&2; exit 1; }
  sleep 0.1
done
xwininfo -root >/dev/null 2>&1 || { echo "the X server at $DISPLAY does not answer" >&2; exit 1; }

# Waits up to two minutes (a loaded machine starts a sanitizer build slowly) for a window of the program whose title
# matches the pattern, while the process lives; false when none shows.
wait_for_window() {
  local pattern=$1 pid=$2
  for _ in $(seq 1 600); do
    if xwininfo -root -tree | grep -qE "\"$pattern\": \(\"qov\" \"Qov\"\)"; then return 0; fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
