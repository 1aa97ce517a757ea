#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" RelWithDebInfo
cd "$root/build"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 4)" --timeout 600
