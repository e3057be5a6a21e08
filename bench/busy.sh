# Sourced by the run.sh scripts: a shell busy-loop on one core, as an
# administrator's machine is rarely idle. busy_start starts it, busy_stop
# ends it (also on exit); only the loop this script started is ended.
busy_pid=
busy_start() {
  bash -c 'while :; do :; done' &
  busy_pid=$!
}
busy_stop() {
  if [ -n "$busy_pid" ]; then
    kill "$busy_pid" 2>/dev/null || true
    wait "$busy_pid" 2>/dev/null || true
    busy_pid=
  fi
}
# The modes to run, from MODES (default: "quiet busy").
busy_modes() { echo "${MODES:-quiet busy}"; }
