#!/usr/bin/env bash
# smoke.sh CASE BUILD_DIR VERSION: one end-to-end case of the Windows
# program, run under wine as a user would run it, with the tool simulator
# built for Windows (BUILD_DIR/tests/tools/sim/tarrow.exe) on PATH. Each
# case works in a scratch folder of its own.
set -euo pipefail
case=$1
build=$(cd "$2" && pwd)
version=$3
run="$build/wine-run.sh"
tools=$(cd "$(dirname "$0")/../tools" && pwd)
ondra="$build/src/ondra.exe"
sim="$build/tests/tools/sim"
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  if [ -n "${server_dir:-}" ]; then
    bash "$tools/ssh_server.sh" stop "$server_dir"
    rm -rf "$server_dir"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
# The Windows name of a folder of this machine (wine's drive Z: is /).
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# ondra.exe with its arguments; its output (line ends made Unix ones) in
# $out, its exit status in $status.
# Through a file, not a pipe: the first window a program makes under wine
# (Ondra's hidden one, which hears the session's end) may start wine's
# desktop process with the program's own output handles, and it lives on;
# a pipe would not end before it does.
ondra() {
  set +e
  "$run" "$ondra" "$@" >"$work/.ondra-output" 2>&1
  status=$?
  set -e
  out=$(tr -d '\r' <"$work/.ondra-output")
}
expect_status() { [ "$status" = "$1" ] || fail "exit status $status, expected $1; output:\n$out"; }
expect_in() { grep -qF -- "$1" <<<"$out" || fail "\"$1\" missing from:\n$out"; }
expect_not_in() { ! grep -qF -- "$1" <<<"$out" || fail "\"$1\" should not appear in:\n$out"; }

export WINEPATH
WINEPATH=$(windows_path "$sim")
export TARROW_SIM_DELAY_MS=0
export TARROW_SIM_RECORD
TARROW_SIM_RECORD=$(windows_path "$work/calls.jsonl")
secret='s3cret-pw-äöü'
cat >params.json <<JSON
{
  "primary_host": "kx-primary.example.test",
  "console_password": "$secret",
  "version": "2025.8.0"
}
JSON

case $case in
version)
  ondra --version
  expect_status 0
  [ "$out" = "ondra version v$version" ] || fail "version line: $out"
  ;;

plan)
  # Lines streamed with their times, the password never shown, the plan
  # run in the project folder with the parameters as given.
  ondra install params.json
  expect_status 0
  expect_in "Starting: plan corvane::install"
  expect_in "Finished: plan corvane::install in 14.3 sec"
  expect_not_in "$secret"
  grep -qF '"corvane::install"' calls.jsonl || fail "no plan run recorded"
  grep -qF "$secret" calls.jsonl || fail "the parameters did not reach the tool whole"
  TARROW_SIM_SCENARIO=fail ondra install params.json
  expect_status 1
  expect_in "Failed: plan corvane::install"
  expect_not_in "$secret"
  ;;

batch-tool)
  # The tool found on PATH is a batch file, as a wrapper may be, handing
  # its arguments (%*) to the real program: cmd.exe reads that line twice.
  mkdir wrapper
  printf '@"%s\\tarrow.exe" %%*\r\n' "$(windows_path "$sim")" >wrapper/tarrow.cmd
  WINEPATH=$(windows_path "$work/wrapper")
  python3 - <<'PY'
import json
hostile = ['pw&echo INJECTED>injected.txt&rem ', 'a|b<c>d^e', '100% %PATH% %%OS%%',
           '!OS! !', 'say "hi" & (go)', '\\" & echo INJECTED>>injected.txt & \\',
           'end\\', ' two  blanks ']
json.dump({"primary_host": "kx-primary.example.test", "console_password": "".join(hostile),
           "compilers": hostile, "version": "2025.8.0"}, open("hostile.json", "w"))
PY
  ondra install hostile.json
  # Nothing in a parameter ran as a command, and the tool ran once. Under
  # wine the parameter does not arrive whole: wine's C runtime ends a quoted
  # run at two quotes (Windows' own runtimes since 2008 read them as one
  # quote inside the run) and wine's cmd does not expand "%cd:~,%" to
  # nothing as Windows' does, so the check of what arrived is the line's
  # table case on Linux (WindowsCommandLine) rather than this one.
  [ "$(grep -c -- '"--params"' calls.jsonl 2>/dev/null)" = 1 ] || fail "the tool ran $(cat calls.jsonl 2>/dev/null); ondra said:\n$out"
  [ -z "$(find . -name injected.txt)" ] || fail "a parameter ran as a command"
  ;;

non-ascii)
  # A file name outside the ANSI code page reaches the program as typed.
  cp params.json päräms.json
  ondra install päräms.json
  expect_status 0
  expect_in "Finished: plan corvane::install"
  ;;

project)
  # The project folder is laid out, hidden, and repaired on the next start.
  ondra backup params.json
  expect_status 0
  [ -f .TProject/tarrow-project.yaml ] || fail "no project folder laid out"
  attributes=$("$run" cmd /c attrib "$(windows_path "$work/.TProject")" | tr -d '\r')
  [[ "${attributes:0:12}" == *H* ]] || fail "the project folder is not hidden: $attributes"
  echo "# edited" >>.TProject/tarrow-project.yaml
  ondra backup params.json
  expect_status 0
  ! grep -qF "# edited" .TProject/tarrow-project.yaml || fail "the tampered file was not repaired"
  ;;

force-tarrow | refused-checksum)
  # The tool is missing; --force-tarrow downloads the installer from a
  # loopback server, checks it against the published checksum, and runs
  # the four PowerShell commands through "cmd /c start /min". In a wine
  # folder of its own, wine's stand-in powershell.exe is replaced by the
  # simulator, which records how it was called and runs nothing.
  export WINEPREFIX="$build/wine-smoke"
  "$run" cmd /c exit
  cp "$sim/tarrow.exe" "$WINEPREFIX/drive_c/windows/system32/WindowsPowerShell/v1.0/powershell.exe"
  WINEPATH=
  mkdir -p served/windows/ostrand-tools
  package=served/windows/ostrand-tools/ostrand-tarrow-x64-latest.msi
  head -c 300000 /dev/urandom >"$package"
  if [ "$case" = force-tarrow ]; then
    sha256sum "$package" | cut -d' ' -f1 >"$package.sha256"
  else
    echo 0000000000000000000000000000000000000000000000000000000000000000 >"$package.sha256"
  fi
  python3 -m http.server --bind 127.0.0.1 --directory served 0 >server.log 2>&1 &
  server_pid=$!
  port=
  for _ in $(seq 100); do
    port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' server.log | head -1)
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || fail "the loopback server did not start"
  export ONDRA_TARROW_DOWNLOAD_URL="http://127.0.0.1:$port"
  ondra install params.json --force-tarrow
  # Tarrow is still missing afterwards (nothing was installed for real).
  [ "$status" != 0 ] || fail "ran a plan without the tool:\n$out"
  if [ "$case" = refused-checksum ]; then
    expect_in "nothing was installed"
    [ ! -e ostrand-tarrow-x64-latest.msi ] || fail "the refused download was kept"
    # Every program started in this wine folder has ended once its server
    # has (what ondra.exe may have started would keep it running).
    timeout 60 /usr/lib/wine/wineserver -w || fail "programs still running in $WINEPREFIX"
    [ ! -e calls.jsonl ] || fail "a refused package was installed: $(cat calls.jsonl)"
    exit 0
  fi
  [ -f ostrand-tarrow-x64-latest.msi ] || fail "the installer was not downloaded:\n$out"
  # "start" returns once each window is open: wait for the four commands.
  for _ in $(seq 300); do
    [ "$(wc -l <calls.jsonl 2>/dev/null || echo 0)" -ge 4 ] && break
    sleep 0.1
  done
  expected='["Msiexec","/i","ostrand-tarrow-x64-latest.msi","/qb!"]
["Install-PackageProvider","-Name","NuGet","-MinimumVersion","2.8.5.201","-Force"]
["Install-Module","OstrandTarrow","-Force"]
["Set-ExecutionPolicy","-ExecutionPolicy","RemoteSigned","-Force"]'
  recorded=$(tr -d '\r' <calls.jsonl | sort)
  [ "$recorded" = "$(sort <<<"$expected")" ] ||
    fail "powershell was called with:\n$recorded\nexpected:\n$expected\nondra said:\n$out"
  ;;

ssh-login)
  # The check logs in to a real OpenSSH server (Debian's sshd, on 127.0.0.2
  # and 127.0.0.3) with a key file; a host key that is not the one
  # known_hosts holds for the host stops it there.
  # Outside the scratch folder, which only this user may enter: the server
  # reads the account's keys as the account.
  server_dir=$(mktemp -d /tmp/ondra-sshd.XXXXXX)
  # As root, the account the server makes logs in: root's own shell start-up
  # files are the machine's, and may take their time.
  account=ondrawin$$
  port=$(bash "$tools/ssh_server.sh" start "$server_dir" 2 "$account")
  user=$(id -un)
  if [ -f "$server_dir/account" ]; then user=$account; fi
  other=$(cut -d' ' -f1,2 "$server_dir/key_other.pub")
  { head -n 1 "$server_dir/host_keys"; echo "[127.0.0.3]:$port $other"; } >known_hosts
  cat >hosts.json <<JSON
{"primary_host": "127.0.0.1", "version": "2025.8.0", "download_mode": "direct",
 "compiler_hosts": ["127.0.0.2", "127.0.0.3"]}
JSON
  ondra check hosts.json --ssh-port "$port" --known-hosts "$(windows_path "$work/known_hosts")" \
    --time-limit 30 -t "private-key=$(windows_path "$server_dir/key_ed25519")" -t "user=$user"
  expect_status 1
  expect_in "127.0.0.2 (compiler)"
  expect_in "  ok       speaks SSH-2.0: OpenSSH_"
  expect_in ": known, as in $(windows_path "$work/known_hosts") line 1"
  expect_in "  ok       user $user: logged in with the key file"
  expect_in "  ok       true runs"
  expect_in "known_hosts line 2 holds for [127.0.0.3]:$port: the key changed"
  [ "$(grep -c 'logged in with the key file' <<<"$out")" = 1 ] ||
    fail "the host whose key changed was logged in to:\n$out"
  ;;

*)
  fail "no case $case"
  ;;
esac
