#!/usr/bin/env bash
# Redraws the pictures of this folder from the game, at a tall phone's shape.
# Each screen is reached as a player reaches it (--show), in a store of its
# own: the player's progress is never touched.
set -euo pipefail
cd "$(dirname "$0")"
game=../../build/mazegame
size=540x1170
shot() {  # name, seconds, flags...
    local name=$1 at=$2
    shift 2
    "$game" --size "$size" --screenshot "$name.png" --at "$at" "$@" >/dev/null
}
shot start-menu 1.0 --show start &
shot start-consent 1.0 --show consent &
shot start-helper-v2 1.6 --show start --cohort HelperV2 &
shot level-in-play 3.5 --show play --autoplay &
shot level-popups 2.1 --show play --autoplay &
shot level-boss 1.3 --show play:10 &
shot level-skip-offer 11.5 --show play &
shot level-transition 1.0 --show transition &
wait
shot finish-menu 4.5 --show finish:1 --ads ready &
shot finish-offer 4.5 --show finish:2 --ads ready &
shot finish-balls 5.0 --show finish:5 --ads ready &
shot finish-celebration-paper 3.9 --show finish:1 &
shot finish-confetti 4.0 --show finish:1 --cohort FinishFX &
shot finish-alternative 4.5 --show altfinish:3 &
shot interstitial-advert 5.0 --show interstitial:1 &
shot rewarded-advert 5.5 --show rewarded:5 &
wait
for level in 1 10 50 101 1000; do shot "map-level-$level" 5.0 --show "map:$level" & done
wait
shot panel-skins 1.0 --show skins &
shot panel-upgrades 1.0 --show upgrades &
shot panel-offline 1.0 --show offline &
shot panel-settings 1.0 --show settings &
shot panel-leaderboard 1.0 --show leaderboard &
shot panel-privacy 1.0 --show privacy &
wait
