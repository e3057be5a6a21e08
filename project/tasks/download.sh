#!/bin/sh
# Downloads $PT_source to a new temporary file. Prints only the file's path on
# success, so that a plan can use the output as it is.
set -u

if [ -z "${PT_source:-}" ]; then
  echo "no source address given" >&2
  exit 1
fi

target=$(mktemp "${TMPDIR:-/tmp}/installer-download.XXXXXX") || {
  echo "cannot create a temporary file" >&2
  exit 1
}

if command -v curl >/dev/null 2>&1; then
  curl --fail --silent --show-error --location --output "$target" "$PT_source"
elif command -v wget >/dev/null 2>&1; then
  wget --quiet --output-document="$target" "$PT_source"
else
  echo "neither curl nor wget is installed" >&2
  rm -f "$target"
  exit 1
fi
status=$?

if [ "$status" -ne 0 ]; then
  echo "download of $PT_source failed" >&2
  rm -f "$target"
  exit 1
fi

echo "$target"
