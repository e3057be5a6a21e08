#!/usr/bin/env bash
# The demo: installs what is missing, builds, and runs Ondra in a scratch
# folder with the bundled tool simulator standing in for Tarrow.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
echo "== building Ondra and the Tarrow simulator (the first build takes several minutes)"
ONDRA_BUILD_TARGETS="ondra tarrow_simulator" bash scripts/build.sh build/demo -DONDRA_BENCH=OFF

scratch="$root/scratch"
mkdir -p "$scratch"
export PATH="$root/build/demo/tests/tools/sim:$PATH"
export TARROW_SIM_DELAY_MS="${TARROW_SIM_DELAY_MS:-40}"
cd "$scratch"
echo "== ondra wizard (in $scratch, Tarrow simulated)"
exec "$root/build/demo/src/ondra" wizard "$@"
