#!/usr/bin/env bash
# Takes the review pictures of the game's look into OUTDIR: each world at 720x1280 and 1280x720
# at its start, mid-play with pieces flying and with a popup open, and the showcase at
# both sizes (20 PNG files). Each world starts from its prepared save in content/saves/.
# Needs the release build and xvfb-run; for a mid-play picture it prints how many pieces were
# in flight in that frame.
#
#   bash scripts/screenshots.sh OUTDIR
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: bash scripts/screenshots.sh OUTDIR" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
apps=$root/build/release/apps
for program in tovel tovel-save; do
    if [ ! -x "$apps/$program" ]; then
        echo "screenshots: $apps/$program is missing: build the release preset first" >&2
        exit 2
    fi
done
if ! command -v xvfb-run > /dev/null; then
    echo "screenshots: xvfb-run is missing (apt-get install xvfb xauth)" >&2
    exit 2
fi
scripts=$root/content/scripts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot NAME SIZE SECONDS [TOVEL OPTIONS...]: one run of the game on a virtual screen.
shot() {
    local name=$1 size=$2 seconds=$3
    shift 3
    local log=$work/$name.txt
    if ! SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1920x24" "$apps/tovel" \
        --window "$size" --seconds "$seconds" --screenshot "$out/$name.png" --stats "$@" \
        > "$log" 2>&1; then
        echo "screenshots: $name failed:" >&2
        cat "$log" >&2
        exit 1
    fi
    echo "$out/$name.png ($(grep -o 'pieces in flight: [0-9]*' "$log"))"
}

# A fresh data folder holding the world's prepared save.
prepared() {
    local data
    data=$(mktemp -d "$work/data.XXXXXX")
    "$apps/tovel-save" write "$root/content/saves/world_$1.json" "$data/product.sav" > /dev/null
    echo "$data"
}

sale_scripts=(screenshot_sale_corn_post.txt screenshot_sale_corn_post.txt
    screenshot_sale_world2.txt)
sale_seconds=(4.4 4.4 5.0)
popup_scripts=(screenshot_choice_world0.txt screenshot_upgrade_world1.txt
    screenshot_upgrade_world2.txt)
popup_seconds=(5.5 7.0 8.0)
for world in 0 1 2; do
    for size in 720x1280 1280x720; do
        shot "world${world}_${size}_start" "$size" 3.5 --data-dir "$(prepared $world)"
        shot "world${world}_${size}_flying" "$size" "${sale_seconds[$world]}" \
            --data-dir "$(prepared $world)" --script "$scripts/${sale_scripts[$world]}"
        shot "world${world}_${size}_popup" "$size" "${popup_seconds[$world]}" \
            --data-dir "$(prepared $world)" --script "$scripts/${popup_scripts[$world]}"
    done
done
for size in 720x1280 1280x720; do
    shot "showcase_$size" "$size" 3 --data-dir "$work/showcase" --scene showcase
done
