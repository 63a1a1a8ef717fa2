#pragma once
// The screens of the game, in the order --help and the pictures list them.
// A new screen: its file in this folder (defining `const ShownScreen
// <name>Screen`) and its line here.
#define MAZE_SHOWN_SCREENS(X) \
    X(start)                  \
    X(consent)                \
    X(play)                   \
    X(transition)             \
    X(finish)                 \
    X(altfinish)              \
    X(map)                    \
    X(skins)                  \
    X(upgrades)               \
    X(offline)                \
    X(settings)               \
    X(leaderboard)            \
    X(privacy)                \
    X(interstitial)           \
    X(rewarded)
