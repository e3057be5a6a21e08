#!/usr/bin/env bash
# run.sh [BUILD_DIR] [RUNS]: under wine, the time from starting
# `ondra.exe wizard` in a 100x30 tmux window to its first screen on the
# terminal, against `ondra.exe --version` started the same way, in the same
# run; prints both medians and their ratio. BUILD_DIR is a Windows build
# (scripts/build-windows.sh; build/windows by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build/windows}")
runs=${2:-10}
ondra="$build/src/ondra.exe"
run="$build/wine-run.sh"
[ -x "$run" ] && [ -f "$ondra" ] || { echo "no Windows build in $build" >&2; exit 1; }
work=$(mktemp -d)
session="ondra-bench-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
"$run" cmd /c exit  # the wine server and its services up before timing

now() { date +%s%N; }
# wait_for TEXT: until the window shows TEXT (30 s at most).
wait_for() {
  local deadline=$(($(now) + 30000000000))
  until tmux capture-pane -p -t "$session" | grep -qF -- "$1"; do
    [ "$(now)" -lt "$deadline" ] || { echo "timed out waiting for: $1" >&2; exit 1; }
  done
}
# timed TEXT COMMAND…: milliseconds from starting the command in the window
# to TEXT on the screen.
timed() {
  local text=$1
  shift
  tmux new-session -d -s "$session" -x 100 -y 30 -c "$work"
  tmux send-keys -t "$session" "clear; $*" Enter
  local start
  start=$(now)
  wait_for "$text"
  echo $((($(now) - start) / 1000000))
  tmux kill-session -t "$session"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

version=()
first=()
for _ in $(seq "$runs"); do
  version+=("$(timed "ondra version" "$run" "$ondra" --version)")
  first+=("$(timed "What would you like to do?" "$run" "$ondra" wizard)")
done
lscpu | sed -n 's/^Model name: *//p'
echo "cores: $(nproc)"
v=$(printf '%s\n' "${version[@]}" | median)
f=$(printf '%s\n' "${first[@]}" | median)
echo "ondra.exe --version:      median ${v} ms over $runs runs"
echo "first wizard screen:      median ${f} ms over $runs runs"
awk -v f="$f" -v v="$v" 'BEGIN {printf "first screen / --version: %.2f\n", f / v}'
