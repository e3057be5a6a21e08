#!/usr/bin/env bash
# run.sh [BUILD_DIR]: times the project-folder start-up check against
# sha256sum over the same files, the extraction against unzip -q, on a
# generated folder of the real project's size, and the start of the program
# itself (`ondra --version`) against `git --version`. Prints the ratios, and
# the system calls each side makes (when strace is installed), with the
# machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/project}" && pwd)
ninja -C "$build" bench_project_validate bench_project_unzip ondra_make_archive \
  ondra_make_manifest ondra >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_fixture.py" "$work/fixture"
"$build/tools/ondra_make_manifest" "$work/fixture" "$work/manifest.json"
"$build/tools/ondra_make_archive" "$work/fixture" "$work/fixture.zip"
echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1)," \
  "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "fixture: $(find "$work/fixture" -type f | wc -l) files," \
  "$(find "$work/fixture" -mindepth 1 -type d | wc -l) folders," \
  "$(du -sb --apparent-size "$work/fixture" | cut -f1) bytes on disk (with folders)," \
  "archive $(stat -c %s "$work/fixture.zip") bytes"

cd "$work/fixture"
files=$(find . -type f -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
"$build/bench/project/bench_project_validate" . "$work/manifest.json"

hyperfine -N --warmup 5 --min-runs 30 --style basic --export-json "$work/check.json" \
  -n ondra-check "$build/bench/project/bench_project_validate . $work/manifest.json" \
  -n sha256sum "sha256sum $files"

cd "$work"
hyperfine --warmup 3 --min-runs 20 --style basic --export-json "$work/extract.json" \
  --prepare "rm -rf $work/out" \
  -n ondra-unzip "$build/bench/project/bench_project_unzip $work/fixture.zip $work/out" \
  -n unzip "unzip -q $work/fixture.zip -d $work/out"

# The program's own start: the dynamic loader maps and relocates every
# shared library it links (libcurl's alone bring some forty) before main.
hyperfine -N --warmup 5 --min-runs 30 --style basic --export-json "$work/start.json" \
  -n ondra-version "$build/src/ondra --version" \
  -n git-version "git --version"
echo "shared libraries loaded: ondra $(ldd "$build/src/ondra" | grep -c '=>'), start-up check" \
  "$(ldd "$build/bench/project/bench_project_validate" | grep -c '=>')," \
  "git $(ldd "$(command -v git)" | grep -c '=>')"

# The machine may be shared: beside the ratio of the medians, the ratio of
# the fastest runs and of the CPU time (user + system) show the cost with
# less of the others' noise.
python3 - "$work/check.json" "$work/extract.json" "$work/start.json" <<'PY'
import json, sys
def report(label, path, target=None):
    ours, base = json.load(open(path))["results"]
    cpu = lambda r: r["user"] + r["system"]
    print(f"{label}: median {ours['median']*1e3:.1f} ms vs {base['command'].split()[0]} "
          f"{base['median']*1e3:.1f} ms, ratio {ours['median']/base['median']:.2f}; "
          f"fastest {ours['min']/base['min']:.2f}; cpu {cpu(ours)/cpu(base):.2f}"
          + (f" (target <= {target})" if target else ""))
report("start-up check", sys.argv[1], "0.60")
report("extraction", sys.argv[2], "1.00")
report("program start", sys.argv[3])
PY

# System calls, one run of each side, from this same fixture.
if command -v strace >/dev/null; then
  calls() {
    strace -f -c -o "$work/strace.txt" "$@" >/dev/null
    awk '$NF == "total" { print $4 }' "$work/strace.txt"
  }
  cd "$work/fixture"
  # shellcheck disable=SC2086  # the file list is meant to split
  echo "system calls: start-up check $(calls "$build/bench/project/bench_project_validate" . \
    "$work/manifest.json"), sha256sum $(calls sha256sum $files)"
  cd "$work"
  rm -rf "$work/out"
  ours=$(calls "$build/bench/project/bench_project_unzip" "$work/fixture.zip" "$work/out")
  rm -rf "$work/out"
  echo "system calls: extraction $ours, unzip $(calls unzip -q "$work/fixture.zip" -d "$work/out")"
else
  echo "system calls: not counted (strace is not installed)"
fi
