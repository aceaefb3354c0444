#!/usr/bin/env bash
# The desktop's way of opening documents, with the real program on a virtual X display: `qov First.qov` opens that
# document; a later `qov Second.qov` hands its file to the running program and ends, and the running program opens
# it. Usage: QovOpenDocumentTest.sh path/to/qov path/to/a/document
set -euo pipefail
qov=$1
document=$2
source "$(dirname "$0")/XvfbSession.sh"
cp "$document" "$home/First.qov"
cp "$document" "$home/Second.qov"

"$qov" "$home/First.qov" > "$home/first.log" 2>&1 &
pid=$!
cleanup_extra() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
if ! wait_for_window "First[^\"]*Qov" "$pid"; then
  echo "the first document did not open" >&2
  cat "$home/first.log" >&2
  exit 1
fi

# From another directory, by a relative name: the running program gets the whole path.
if ! (cd "$home" && timeout 120 "$qov" Second.qov > "$home/second.log" 2>&1); then
  echo "the second start did not hand its document over and end" >&2
  cat "$home/second.log" >&2
  exit 1
fi
if ! wait_for_window "Second[^\"]*Qov" "$pid"; then
  echo "the running program did not open the handed document" >&2
  cat "$home/first.log" >&2
  exit 1
fi
# The second start opened no window of its own.
if grep -q '^Resources: ' "$home/second.log"; then
  echo "the second start ran a program of its own" >&2
  exit 1
fi
