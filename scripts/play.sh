#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game. Extra arguments go to
# the game, for example: bash scripts/play.sh --seconds 30
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
if [ $# -eq 0 ]; then
    set -- --seconds 30
fi
exec ./build/release/apps/tovel --headless "$@"
