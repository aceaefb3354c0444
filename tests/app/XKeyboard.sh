# Sourced after XvfbSession.sh by the program's tests that type into it as a user would, through the X server's
# test extension.
command -v xdotool >/dev/null || { echo "missing xdotool: run scripts/install-deps.sh" >&2; exit 1; }

# Gives the keyboard to the program's window whose title matches the pattern; false when it cannot. A window that
# comes or goes while xdotool looks makes it fail, so it is asked again.
focus_window() {
  local pattern=$1 id
  for _ in $(seq 1 100); do
    id=$(xdotool search --name "$pattern" 2>/dev/null | head -n1) || true
    if [ -n "$id" ] && timeout 10 xdotool windowfocus --sync "$id" 2>/dev/null; then return 0; fi
    sleep 0.2
  done
  return 1
}
