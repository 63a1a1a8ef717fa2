#!/usr/bin/env bash
# Frame rate of the game in a real window under Xvfb (Mesa's software
# renderer), builds side by side, as a player sees it (a tool, not a test):
#   bash bench/window_fps.sh [--size WxH] [--frames N] [--draw-scale S] MAZEGAME...
# Each binary plays level 1, then the boss level 20 with 500 balls, turned by
# the solver for N frames (default 600) at WxH (default 540x1170); pairs
# alternate, binary by binary. Printed: the game's own line (frames, fps,
# physics time against real time, drawing scale at the end), or for a build
# without it the frames over the whole run's time.
set -euo pipefail
size=540x1170 frames=600 extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --draw-scale) extra+=(--draw-scale "$2"); shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--size WxH] [--frames N] [--draw-scale S] MAZEGAME..." >&2; exit 2; }
work=$(mktemp -d)
display=:$((70 + RANDOM % 200))
Xvfb "$display" -screen 0 1600x2600x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
sleep 1

# A store that opens the level with the given bonus balls.
store() {
  sqlite3 "$1" "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);
    CREATE TABLE texts(key TEXT PRIMARY KEY, value TEXT NOT NULL);
    INSERT INTO prefs VALUES('Level',$2),('MaxPassedLevel',$2),('BallsAdded',$3);"
}

for scene in "1 0 level 1" "20 360 boss level 20, 500 balls"; do
  read -r level balls name <<<"$scene"
  for game in "$@"; do
    rm -f "$work/p.db"
    store "$work/p.db" "$level" "$balls"
    start=$(date +%s.%N)
    line=$(DISPLAY=$display SDL_VIDEODRIVER=x11 "$game" --prefs "$work/p.db" --show "play:$level" \
      --autoplay --mute --size "$size" --frames "$frames" "${extra[@]}" | grep '^window:' || true)
    # A build without the game's own line: frames over the whole run, start-up included.
    whole=$(echo "$start $(date +%s.%N) $frames" | awk '{printf "%.1f fps over the whole run", $3 / ($2 - $1)}')
    echo "$game  $size  $name: ${line:-$whole}"
  done
done
