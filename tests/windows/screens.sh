#!/usr/bin/env bash
# screens.sh WINDOWS_BUILD LINUX_BUILD WIDTHxHEIGHT: walks the wizard's
# two roads in two tmux windows of that size, ondra.exe under wine and the
# Linux build's ondra, each against its own build of the tool simulator,
# with the same keys; at each screen of the walk both windows must read
# alike (tmux drops the colours). The installation road: the welcome and
# its help page, choice screens, a host list as it is typed, the review,
# the run page, the failure page it ends on and the question before
# leaving. Then the wizard starts again for the upgrade road: the welcome
# offering the saved session, the primary server, discovery as it runs and
# what it found, the release, the review and its help page, the run page
# and the success pages.
set -euo pipefail
windows=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)
size=$3
width=${size%x*}
height=${size#*x}
run="$windows/wine-run.sh"
work=$(mktemp -d)
tag="ondra-screens-$$"
trap 'tmux kill-session -t "$tag-linux" 2>/dev/null || true
      tmux kill-session -t "$tag-windows" 2>/dev/null || true
      rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# The installation fails, for the failure page; the upgrade succeeds. Each
# plan the walk reads while it runs stands still for a while at the same
# line on both sides, so the two pages can be read alike.
holds="corvane::install=6:8000;installer::get_infra_summary=1:8000;corvane::upgrade=60:8000"
common="export TARROW_SIM_PLAN_SCENARIOS='corvane::install=fail' TARROW_SIM_PLAN_HOLDS='$holds'"
mkdir -p "$work/linux" "$work/windows"
tmux new-session -d -s "$tag-linux" -x "$width" -y "$height" -c "$work/linux" \
  "$common PATH='$linux/tests/tools/sim:$PATH'; '$linux/src/ondra' wizard; '$linux/src/ondra' wizard; sleep 600"
tmux new-session -d -s "$tag-windows" -x "$width" -y "$height" -c "$work/windows" \
  "$common WINEPATH='$(windows_path "$windows/tests/tools/sim")'; '$run' '$windows/src/ondra.exe' wizard; '$run' '$windows/src/ondra.exe' wizard; sleep 600"

now() { date +%s%N; }
# screen SIDE: the window's text, trailing blanks cut. What two runs never
# show alike is made alike: the spinner's frame, the time in file names,
# the scratch folder (a Windows path on Windows). On Linux the characters
# two cells wide become the narrow stand-ins and blanks Windows draws.
screen() {
  local folder=$work/$1
  tmux capture-pane -p -t "$tag-$1" |
    sed -E -e 's/[[:space:]]*$//' -e 's/(∙|●)(∙|●)(∙|●)/●∙∙/g' -e 's/[0-9]{8}_[0-9]{6}/DATE_TIME/g' |
    if [ "$1" = windows ]; then
      sed -e 's#Z:\\#/#' -e 's#\\#/#g' -e "s#$folder#FOLDER#g"
    else
      sed -e "s#$folder#FOLDER#g" -e 's/🔨/⚒ /g; s/🏁/⚑ /g; s/😬/! /g; s/💔/! /g; s/😀/☺ /g; s/✅/✓ /g; s/❌/✗ /g'
    fi
}
# shows SCREEN TEXT: whether the screen holds TEXT, or each part of it
# where TEXT is parts joined by " && ".
shows() {
  local rest=$2 part
  while [ -n "$rest" ]; do
    part=${rest%% && *}
    grep -qF -- "$part" <<<"$1" || return 1
    [ "$part" = "$rest" ] && return 0
    rest=${rest#* && }
  done
}
# settled SIDE TEXT: the window's text once it shows TEXT and has stayed the
# same for half a second (90 s at most).
settled() {
  local side=$1 text=$2 deadline=$(($(now) + 90000000000)) last="" current stable_since=0
  while [ "$(now)" -lt "$deadline" ]; do
    current=$(screen "$side")
    if shows "$current" "$text"; then
      if [ "$current" = "$last" ]; then
        if [ $(($(now) - stable_since)) -ge 500000000 ]; then
          printf '%s\n' "$current"
          return
        fi
      else
        stable_since=$(now)
      fi
    fi
    last=$current
    sleep 0.1
  done
  fail "$side ($size) never settled on a screen showing \"$text\"; it showed:
$(screen "$side")"
}
# step NAME TEXT KEYS…: both windows on the screen showing TEXT, compared,
# then the keys (tmux key names; text after "=" is typed as it is).
step() {
  local name=$1 text=$2
  shift 2
  local linux_screen windows_screen
  linux_screen=$(settled linux "$text")
  windows_screen=$(settled windows "$text")
  # A busy machine may leave one side still drawing the screen's last part
  # (its title's progress) after half a second: read both again until they
  # agree, for 20 s at most.
  local deadline=$(($(now) + 20000000000))
  while [ "$linux_screen" != "$windows_screen" ] && [ "$(now)" -lt "$deadline" ]; do
    sleep 0.2
    linux_screen=$(screen linux)
    windows_screen=$(screen windows)
  done
  if [ "$linux_screen" != "$windows_screen" ]; then
    diff <(printf '%s\n' "$linux_screen") <(printf '%s\n' "$windows_screen") >&2 || true
    fail "$name ($size): the Windows screen (right) differs from the Linux one (left)"
  fi
  # Read again, both may have gone on (a plan's hold ended) before they agreed.
  shows "$linux_screen" "$text" || fail "$name ($size): both sides left the screen before they agreed:
$linux_screen"
  echo "same at $size: $name"
  local key side
  for key in "$@"; do
    for side in linux windows; do
      if [ "${key:0:1}" = "=" ]; then
        tmux send-keys -t "$tag-$side" -l "${key:1}"
      else
        tmux send-keys -t "$tag-$side" "$key"
      fi
    done
  done
}

# Below 100x30 the wizard first advises a larger window.
size_advice() {
  if [ "$width" -lt 100 ] || [ "$height" -lt 30 ]; then
    step "size advice" "Press ENTER to continue." Enter
  fi
}
size_advice
step welcome "What would you like to do?" C-h
step "welcome help" "Manager - Help && Press any key to return" Escape
step "welcome, back" "What would you like to do?" Enter
step "installation type" "What is your goal" Enter
step requirements "Press ENTER to begin" Enter
step version "2025.8.0" Enter
step "installation method" "air-gapped install." Down Enter
step "SSH credentials" "Is SSH authentication" Down Enter
step "primary server, typed" "hostname for your primary server" "=kx.example.com"
step "primary server" "kx.example.com" Enter
step "alternative names, first" "DNS alt names" "=kx"
step "alternative names, typing" ">kx" "=.example"
step "alternative names, more" ">kx.example" "=.org" Enter "=alt.example.org"
step "alternative names, two" "alt.example.org" C-n
step review "Primary server: kx.example.com" Enter
step "run page" "2% && Starting: task corvane::prerequisites on kolvex-nodes"
step "failure page" "CTRL+R: retry" C-e
step "leaving" "Are you sure you want to leave" Down Enter

size_advice
step "welcome, a session saved" "load a previous session" Down Enter
step "upgrade primary server" "Enter the hostname of your primary server" "=kx.example.com"
step "upgrade primary server, typed" "> kx.example.com" Enter
step "upgrade SSH credentials" "Is SSH authentication" Down Enter
step discovery "Fetching details && Started: plan installer::get_infra_summary"
step "current installation" "retrieved successfully" Enter
step release "Which KX version do you want to upgrade to?" Enter
step "upgrade method" "Do you require an air-gapped upgrade?" Down Enter
step "upgrade review" "Press ENTER to run the upgrade." C-h
step "upgrade review help" "Review and upgrade - Help && Press any key to return" Escape
step "upgrade review, back" "Press ENTER to run the upgrade." Enter
step "upgrade run page" "56% && Starting: task corvane::console_3 on kx.example.com"
step "success page" "You successfully upgraded Kolvex!" Enter
step "last page" "Press CTRL+E to exit" C-e
