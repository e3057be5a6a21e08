#!/usr/bin/env bash
# ssh_server.sh start DIR ADDRESSES [PASSWORD_USER]: starts Debian's OpenSSH
# server as this process's own, for tests: its own configuration and host
# keys in DIR, a free port, listening on the loopback addresses 127.0.0.2 up
# to 127.0.0.(ADDRESSES+1) only, each a host of its own to the client (sshd
# listens on 16 addresses at most: more take one server per 16, with the
# same keys and port). Makes
# in DIR the client's keys ("key_ed25519", "key_rsa", "key_locked" with a
# passphrase, "key_other" that the server does not take) and the server's
# keys' known_hosts lines ("host_keys"). With a user name, and as root,
# also a throw-away account of that name whose random password is in
# DIR/password. Prints the port once the server answers.
# ssh_server.sh stop DIR: stops the server and removes the account.
set -euo pipefail
command=$1
dir=$(realpath -m "$2")

stop() {
  if [ -f "$dir/sshd.pids" ]; then
    # shellcheck disable=SC2046
    kill $(cat "$dir/sshd.pids") 2>/dev/null || true
    rm -f "$dir/sshd.pids"
  fi
  if [ -f "$dir/account" ]; then
    userdel "$(cat "$dir/account")" >/dev/null 2>&1 || true
    rm -f "$dir/account" "$dir/password"
  fi
}

if [ "$command" = stop ]; then
  stop
  exit 0
fi

addresses=$3
account=${4:-}
sshd=/usr/sbin/sshd
if [ ! -x "$sshd" ]; then
  echo "ssh_server.sh: $sshd is missing: run scripts/setup.sh" >&2
  exit 1
fi
mkdir -p "$dir"
cd "$dir"
[ -f host_ed25519 ] || ssh-keygen -q -t ed25519 -N '' -C test-host -f host_ed25519
[ -f key_ed25519 ] || ssh-keygen -q -t ed25519 -N '' -C test -f key_ed25519
[ -f key_rsa ] || ssh-keygen -q -t rsa -b 2048 -N '' -C test -f key_rsa
[ -f key_locked ] || ssh-keygen -q -t ed25519 -N 'locked key passphrase' -C test -f key_locked
[ -f key_other ] || ssh-keygen -q -t ed25519 -N '' -C test -f key_other
cat key_ed25519.pub key_rsa.pub key_locked.pub >authorized_keys
chmod 600 key_* host_ed25519
chmod 644 authorized_keys

if [ -n "$account" ] && [ "$(id -u)" -eq 0 ]; then
  password=$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')
  useradd -M -d /nonexistent -s /bin/sh "$account" >/dev/null
  echo "$account" >account
  echo "$account:$password" | chpasswd
  printf '%s' "$password" >password
  chmod 600 password
  # The server reads the keys it takes as the account: every folder on the
  # way must let it through.
  chmod 755 "$dir"
  if ! su -s /bin/sh "$account" -c "test -r '$dir/authorized_keys'"; then
    echo "ssh_server.sh: $account cannot read $dir/authorized_keys: a folder above is closed" >&2
    stop
    exit 1
  fi
fi

# Root's server checks its privilege separation folder, made at boot on a
# system that runs sshd as a service.
if [ "$(id -u)" -eq 0 ]; then mkdir -p /run/sshd; fi

# answers PORT: whether every address answers on PORT.
answers() {
  local i
  for i in $(seq 2 $((addresses + 1))); do
    (exec 3<>"/dev/tcp/127.0.0.$i/$1") 2>/dev/null || return 1
  done
}
for attempt in 1 2 3 4 5 6 7 8; do
  port=$((20000 + RANDOM % 40000))
  : >sshd.pids
  started=yes
  for first in $(seq 2 16 $((addresses + 1))); do
    last=$((first + 15 > addresses + 1 ? addresses + 1 : first + 15))
    config=sshd_config.$first
    {
      echo "Port $port"
      for i in $(seq "$first" "$last"); do echo "ListenAddress 127.0.0.$i"; done
      cat <<CONFIG
HostKey $dir/host_ed25519
PidFile $dir/sshd.$first.pid
AuthorizedKeysFile $dir/authorized_keys
StrictModes no
PermitRootLogin yes
UsePAM no
PasswordAuthentication yes
KbdInteractiveAuthentication no
MaxStartups 200
MaxSessions 20
LoginGraceTime 30
UseDNS no
LogLevel ERROR
CONFIG
    } >"$config"
    # -r: each connection forked, not executed again, which costs less.
    "$sshd" -D -e -r -f "$dir/$config" </dev/null >>sshd.log 2>&1 &
    echo $! >>sshd.pids
  done
  for _ in $(seq 100); do
    # shellcheck disable=SC2046
    if ! kill -0 $(cat sshd.pids) 2>/dev/null; then started=no; break; fi
    answers "$port" && break
    sleep 0.05
  done
  if [ "$started" = yes ] && answers "$port"; then
    : >host_keys
    for i in $(seq 2 $((addresses + 1))); do
      echo "[127.0.0.$i]:$port $(cut -d' ' -f1,2 host_ed25519.pub)" >>host_keys
    done
    echo "$port"
    exit 0
  fi
  # shellcheck disable=SC2046
  kill $(cat sshd.pids) 2>/dev/null || true
  wait 2>/dev/null || true
done
echo "ssh_server.sh: the server did not start; its log:" >&2
cat sshd.log >&2
stop
exit 1
