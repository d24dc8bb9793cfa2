#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game in a window (without a
# display the game says so and exits with code 2). Extra arguments go to the game, for example
# `bash scripts/play.sh --seconds 30`; `bash scripts/play.sh --headless` runs 30 seconds of game
# time without a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
if [ "$*" = "--headless" ]; then
    set -- --headless --seconds 30
fi
exec ./build/release/apps/tovel "$@"
