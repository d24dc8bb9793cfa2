#!/usr/bin/env bash
# Installs what is missing, builds the release and the sanitizer builds, and runs every test in
# both, then builds the fuzz targets and runs each for a while from its corpus. This is what CI
# runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
# Batched compilation (see README) keeps the two full builds within a small machine's budget.
for preset in release asan; do
    cmake --preset "$preset" -DTOVEL_UNITY=ON
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

# The shipped content passes its checker, and ten hours of simulated play across the worlds
# (five bots of two hours each, every world reached) break no money invariant and never
# soft-lock.
build/release/apps/tovel-content check content
soak=$(mktemp -d)
build/release/apps/tovel-sim --seeds 5 --hours 2 --jobs "$jobs" --out "$soak"
rm -rf "$soak"

fuzz_seconds=${TOVEL_FUZZ_SECONDS:-30}
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT
for corpus in fuzz/corpus/*/; do
    name=$(basename "$corpus")
    echo "fuzz_$name: ${fuzz_seconds} s from $corpus"
    # New inputs go to a scratch folder, so the committed corpus stays as it is.
    mkdir -p "$found/$name"
    "build/fuzz/fuzz/fuzz_$name" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
        "$found/$name" "$corpus"
done
