#!/usr/bin/env bash
# frames.sh [BUILD_DIR] [ROUNDS]: under wine, in a tmux window at 100x30 and
# at 80x24, a frame's cost drawn as console cells against the same frames
# drawn as escape sequences, in the same run (bench_windows_frames: whole
# screens changing, and one line changing). BUILD_DIR is a Windows build
# (scripts/build-windows.sh; build/windows by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build/windows}")
rounds=${2:-5}
run="$build/wine-run.sh"
[ -x "$run" ] || { echo "no Windows build in $build" >&2; exit 1; }
cmake --build "$build" --target bench_windows_frames >/dev/null
program="$build/bench/windows/bench_windows_frames.exe"
work=$(mktemp -d)
session="ondra-frames-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
"$run" cmd /c exit  # the wine server up before timing

lscpu | sed -n 's/^Model name: *//p'
echo "cores: $(nproc)"
for size in 100x30 80x24; do
  result="$work/$size.txt"
  tmux new-session -d -s "$session" -x "${size%x*}" -y "${size#*x}" \
    "'$run' '$program' 'Z:${result//\//\\}' $rounds; touch '$work/done'"
  deadline=$(($(date +%s) + 600))
  until [ -f "$work/done" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || { echo "timed out at $size" >&2; exit 1; }
    sleep 0.5
  done
  rm -f "$work/done"
  tmux kill-session -t "$session" 2>/dev/null || true
  cat "$result"
done
