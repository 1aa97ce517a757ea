#!/usr/bin/env bash
# Sets up, builds (Release) and starts the game. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build-release" Release
exec "$root/build-release/src/app/pool" "$@"
