#!/usr/bin/env bash
# Redraws the pictures of this folder from the game, at a tall phone's shape.
# The game lists them (--show list: file, second, screen, flags), one table
# with the screens themselves. Each screen is reached as a player reaches it
# (--show), in a store of its own: the player's progress is never touched.
set -euo pipefail
cd "$(dirname "$0")"
game=../../build/mazegame
size=540x1170
"$game" --show list | while read -r name at show flags; do
    # shellcheck disable=SC2086  # the flags are words of their own
    echo "$game" --size "$size" --screenshot "$name.png" --at "$at" --show "$show" $flags
done | xargs -P 8 -I{} sh -c '{} >/dev/null'
