#!/usr/bin/env bash
# login.sh [BUILD_DIR]: `ondra check` logging in to 64 hosts against the
# same check of one host, in one run: the hosts are 64 loopback addresses
# served by OpenSSH on this machine (tests/tools/ssh_server.sh: one sshd
# per 16 addresses), each logged in to with a key file, its host key
# compared, `true` and the facts command run. Wall time and ondra's own
# CPU time (medians of three runs) and peak memory (the most resident set
# of the three) as ratios of the one host's, quiet and with one core kept
# busy. Targets: time at most 3x, memory at most 2x. The servers share
# this machine's cores with the check: their work for 64 log-ins is in the
# wall time, not in ondra's CPU time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
source "$root/bench/busy.sh"
cmake --build "$build" --target ondra tarrow_simulator >/dev/null

# World-traversable: the server reads the account's keys as the account.
work=$(mktemp -d /tmp/ondra-bench.XXXXXX)
chmod 755 "$work"
trap 'busy_stop; bash "$root/tests/tools/ssh_server.sh" stop "$work/sshd"; rm -rf "$work"' EXIT
# As root the log-ins go to an account the server makes, whose shell reads
# no start-up file (root's own are this machine's, and may take their time).
port=$(bash "$root/tests/tools/ssh_server.sh" start "$work/sshd" 64 "ondrabench$$")
user=$(id -un)
if [ -f "$work/sshd/account" ]; then user=$(cat "$work/sshd/account"); fi
cp "$work/sshd/host_keys" "$work/known_hosts"
params() {  # params FILE COUNT: the primary on this machine, COUNT compilers
  python3 - "$1" "$2" <<'PY'
import json, sys
count = int(sys.argv[2])
json.dump({"primary_host": "127.0.0.1", "version": "2025.8.0", "download_mode": "direct",
           "compiler_hosts": [f"127.0.0.{i}" for i in range(2, count + 2)]}, open(sys.argv[1], "w"))
PY
}
params "$work/one.json" 1
params "$work/many.json" 64
cd "$work"
export PATH="$build/tests/tools/sim:$PATH"
check() { echo "$build/src/ondra check $1 --ssh-port $port --known-hosts $work/known_hosts -t private-key=$work/sshd/key_ed25519 -t user=$user --time-limit 60"; }
$(check many.json) | tail -n 3
errors=$($(check many.json) --json | python3 -c 'import json,sys; print(json.load(sys.stdin)["errors"])')
[ "$errors" = 0 ] || { echo "the 64-host check found $errors errors" >&2; exit 1; }

# The machine's busy CPU time so far, in seconds (all processors).
busy_seconds() {
  awk '/^cpu / { print ($2 + $3 + $4 + $7 + $8) / 100 }' /proc/stat
}
# measure COMMAND: three runs, each as "wall user system peak_kib
# machine_busy": the last is the whole machine's CPU time meanwhile, the
# servers' work included.
measure() {
  local before after
  for _ in 1 2 3; do
    before=$(busy_seconds)
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" $1 >/dev/null 2>&1 || true
    after=$(busy_seconds)
    echo "$(tail -n 1 "$work/time") $(echo "$after - $before" | bc)"
  done
}

echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores"
for mode in $(busy_modes); do
  [ "$mode" = busy ] && busy_start
  echo "== $mode (load $(cut -d' ' -f1-3 /proc/loadavg))"
  measure "$(check one.json)" >"$work/one.$mode"
  measure "$(check many.json)" >"$work/many.$mode"
  python3 - "$work/one.$mode" "$work/many.$mode" <<'PY'
import statistics, sys
def read(path):
    runs = [list(map(float, line.split())) for line in open(path) if line.strip()]
    wall = statistics.median(r[0] for r in runs)
    cpu = statistics.median(r[1] + r[2] for r in runs)
    kib = max(r[3] for r in runs)
    machine = statistics.median(r[4] for r in runs)
    return wall, cpu, kib, machine
one, many = read(sys.argv[1]), read(sys.argv[2])
print(f"one host: wall {one[0]:.2f} s, ondra's CPU {one[1]:.2f} s, {one[2]:.0f} KiB, "
      f"machine's CPU {one[3]:.2f} s")
print(f"64 hosts: wall {many[0]:.2f} s, ondra's CPU {many[1]:.2f} s, {many[2]:.0f} KiB, "
      f"machine's CPU {many[3]:.2f} s")
print(f"ratios: wall {many[0] / one[0]:.2f} (target at most 3), ondra's CPU {many[1] / one[1]:.2f}, "
      f"memory {many[2] / one[2]:.2f} (target at most 2)")
PY
  busy_stop
done
