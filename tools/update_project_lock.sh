#!/usr/bin/env bash
# update_project_lock.sh: records the content of project/ with its VERSION in
# project.lock, which a unit test compares against the folder. Refuses when
# the content changed but VERSION did not, since a folder laid out from the
# old archive would then be kept as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/project"

# One line per file but VERSION, in byte order: "<mode> <path> <sha256>".
content_lines() {
  find . -type f ! -path ./VERSION -printf '%P\n' | LC_ALL=C sort | while IFS= read -r file; do
    owner=$(stat -c %a "$file" | rev | cut -c3)
    if (( owner & 1 )); then mode=755; else mode=644; fi
    printf '%s %s %s\n' "$mode" "$file" "$(sha256sum <"$file" | cut -c1-64)"
  done
}

digest=$(content_lines | sha256sum | cut -c1-64)
version=$(tr -d '\n' <VERSION)
lock="$root/project.lock"

if [ -f "$lock" ]; then
  old_version=$(sed -n 's/^version //p' "$lock")
  old_digest=$(sed -n 's/^content //p' "$lock")
  if [ "$old_digest" != "$digest" ] && [ "$old_version" = "$version" ]; then
    echo "project/ changed but project/VERSION is still $version: raise it first" >&2
    exit 1
  fi
fi

printf '%s\n' \
  "# The content of project/ and the VERSION it was released as." \
  "# Written by tools/update_project_lock.sh; checked by tests/unit/project." \
  "version $version" \
  "content $digest" >"$lock"
echo "project.lock: version $version, content $digest"
