#!/usr/bin/env bash
# scripts/build.sh BUILD_DIR BUILD_TYPE: configure and build the whole tree.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"
type="${2:-RelWithDebInfo}"
jobs="$(nproc 2>/dev/null || echo 4)"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE="$type" >/dev/null
cmake --build "$dir" -j "$jobs"
