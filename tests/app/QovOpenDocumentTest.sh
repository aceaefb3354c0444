#!/usr/bin/env bash
# The desktop's way of opening documents, with the real program on a virtual X display: `qov First.qov` opens that
# document; a later `qov Second.qov` hands its file to the running program and ends, and the running program opens
# it. Online, a later `qov Third.qov` opens nothing: the running program comes forward and says why. The program
# goes online only inside a network namespace of the test's own, whose one interface is en0; where no namespace can
# be made, the online part is skipped (exit 77), never as root.
# Usage: QovOpenDocumentTest.sh path/to/qov path/to/a/document
set -euo pipefail
qov=$1
document=$2
source "$(dirname "$0")/XvfbSession.sh"
source "$(dirname "$0")/XKeyboard.sh"
for name in First Second Third; do cp "$document" "$home/$name.qov"; done

# A network of its own: as root a namespace, else one inside a user namespace where the system allows it.
netns=()
if [ "$(id -u)" -eq 0 ]; then
  netns=(unshare --net --)
elif unshare --user --map-root-user --net true 2>/dev/null; then
  netns=(unshare --user --map-root-user --net --)
fi
if [ ${#netns[@]} -gt 0 ]; then
  "${netns[@]}" bash -c 'ip link add en0 type veth peer name en1 && ip addr add 10.78.0.1/24 dev en0 &&
    ip link set en0 up && ip link set en1 up && exec "$0" "$@"' "$qov" "$home/First.qov" > "$home/first.log" 2>&1 &
else
  "$qov" "$home/First.qov" > "$home/first.log" 2>&1 &
fi
pid=$!
cleanup_extra() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
fail() {
  echo "$1" >&2
  cat "$home/first.log" >&2
  exit 1
}
wait_for_window "First[^\"]*Qov" "$pid" || fail "the first document did not open"

# From another directory, by a relative name: the running program gets the whole path.
if ! (cd "$home" && timeout 120 "$qov" Second.qov > "$home/second.log" 2>&1); then
  cat "$home/second.log" >&2
  fail "the second start did not hand its document over and end"
fi
wait_for_window "Second[^\"]*Qov" "$pid" || fail "the running program did not open the handed document"
# The second start opened no window of its own.
if grep -q '^Resources: ' "$home/second.log"; then
  fail "the second start ran a program of its own"
fi

if [ ${#netns[@]} -eq 0 ]; then
  echo "no network namespace can be made here: the online hand-over is not tried" >&2
  exit 77
fi
# Device > Go Online from the keyboard (Alt+D chooses the menu's first item, Add; Down the next); online, the
# program holds the device port 7077 (1BA5) in its namespace.
focus_window '^Second' || fail "the main window did not take the keyboard"
xdotool key alt+d Down Return
online=1
for _ in $(seq 1 600); do
  grep -qi ':1BA5 ' "/proc/$pid/net/udp" 2>/dev/null && { online=0; break; }
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
[ "$online" -eq 0 ] || fail "Device > Go Online did not take the program online"

(cd "$home" && timeout 120 "$qov" Third.qov > "$home/third.log" 2>&1) || fail "the third start did not hand over"
# The running program says why in a message of its own, a dialog on the screen, and keeps its document.
told=1
for _ in $(seq 1 600); do
  for id in $(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Qov": ("qov" "Qov").*/\1/p'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' &&
      xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_DIALOG'; then
      told=0
    fi
  done
  [ "$told" -eq 0 ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
[ "$told" -eq 0 ] || fail "online, the running program did not say why the handed document was not opened"
if xwininfo -root -tree | grep -q '"Third[^"]*Qov"'; then
  fail "online, the running program opened the handed document"
fi
xwininfo -root -tree | grep -q '"Second[^"]*Qov"' || fail "online, the running program lost its document"
