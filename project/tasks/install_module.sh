#!/bin/sh
# Installs $PT_module with the KX module command, skipping dependencies when
# the target is air-gapped, then runs the agent twice: the first run applies
# the module, the second settles what the first one changed.
set -u

if [ -z "${PT_module:-}" ]; then
  echo "no module given" >&2
  exit 1
fi

PATH="/opt/ostrand/bin:$PATH"

if [ "${PT_airgapped:-false}" = "true" ]; then
  ostrand module install "$PT_module" --ignore-dependencies || exit 1
else
  ostrand module install "$PT_module" || exit 1
fi

# The agent exits with 2 when it changed something; only 1 and above 2 are
# failures.
for run in 1 2; do
  ostrand agent --test
  status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 2 ]; then
    echo "agent run $run failed with status $status" >&2
    exit 1
  fi
done
