#!/usr/bin/env bash
# login.sh [BUILD_DIR]: `ondra check` logging in to 64 hosts against the
# same check of one host, in one run: the hosts are 64 loopback addresses
# of one OpenSSH server (tests/tools/ssh_server.sh), each logged in to with
# a key file, its host key compared, `true` and the facts command run. Time
# (hyperfine medians) and peak memory (the most resident set of three runs)
# as ratios of the one host's, quiet and with one core kept busy. Targets:
# time at most 3x, memory at most 2x.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
source "$root/bench/busy.sh"
cmake --build "$build" --target ondra tarrow_simulator >/dev/null

work=$(mktemp -d)
trap 'busy_stop; bash "$root/tests/tools/ssh_server.sh" stop "$work/sshd"; rm -rf "$work"' EXIT
port=$(bash "$root/tests/tools/ssh_server.sh" start "$work/sshd" 64)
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
check() { echo "$build/src/ondra check $1 --ssh-port $port --known-hosts $work/known_hosts -t private-key=$work/sshd/key_ed25519 --time-limit 30"; }
$(check many.json) | tail -n 3
errors=$($(check many.json) --json | python3 -c 'import json,sys; print(json.load(sys.stdin)["errors"])')
[ "$errors" = 0 ] || { echo "the 64-host check found $errors errors" >&2; exit 1; }

peak() {  # peak COMMAND: the most resident set of three runs, in KiB
  local most=0 kib
  for _ in 1 2 3; do
    kib=$( { /usr/bin/time -f %M $1 >/dev/null; } 2>&1 | tail -n 1)
    [ "$kib" -gt "$most" ] && most=$kib
  done
  echo "$most"
}

echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores"
for mode in $(busy_modes); do
  [ "$mode" = busy ] && busy_start
  echo "== $mode (load $(cut -d' ' -f1-3 /proc/loadavg))"
  hyperfine -N --warmup 1 --runs 5 --style basic --export-json "$work/$mode.json" \
    -n one-host "$(check one.json)" -n 64-hosts "$(check many.json)" >/dev/null
  one_kib=$(peak "$(check one.json)")
  many_kib=$(peak "$(check many.json)")
  python3 - "$work/$mode.json" "$one_kib" "$many_kib" <<'PY'
import json, sys
one, many = json.load(open(sys.argv[1]))["results"]
one_kib, many_kib = int(sys.argv[2]), int(sys.argv[3])
print(f"one host: median {one['median']:.3f} s, {one_kib} KiB; "
      f"64 hosts: median {many['median']:.3f} s, {many_kib} KiB")
print(f"time ratio {many['median'] / one['median']:.2f} (target at most 3); "
      f"memory ratio {many_kib / one_kib:.2f} (target at most 2)")
PY
  busy_stop
done
