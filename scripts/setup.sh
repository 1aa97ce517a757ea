#!/usr/bin/env bash
# Installs every package the game needs to build and run. Idempotent: on a machine that
# already has them it only checks and returns.
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config
    libsdl2-dev libsdl2-mixer-dev
    libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
    libbullet-dev libimgui-dev libglm-dev nlohmann-json3-dev
    libsqlite3-dev libssl-dev libcurl4-openssl-dev libstb-dev
    fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        SUDO="sudo"
    else
        echo "setup: missing packages and not root: ${missing[*]}" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
