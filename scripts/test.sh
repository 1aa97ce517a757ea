#!/usr/bin/env bash
# Sets up, builds and runs every test. Tests build the configuration the player runs (Release,
# the same tree as scripts/run.sh), so a build that only breaks at -O3 can't pass here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build-release" Release
cd "$root/build-release"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 4)" --timeout 600
