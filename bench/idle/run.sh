#!/usr/bin/env bash
# CPU use of the game sitting on the menu for 10 s, offscreen, music off (the player's
# choice here, so only the interface is measured; a second figure with music on follows).
# Last line: "idle: <% of one core>".
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build tree}"
export QT_QPA_PLATFORM=offscreen
game="$BUILD_DIR/app/qinglan-xiangqi"
hz=$(getconf CLK_TCK)

# Percent of one core used by PID over SECONDS (user + system time of all its threads).
cpu_percent() {
  local pid=$1 secs=$2 a b
  a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$secs"
  b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  awk "BEGIN{printf \"%.2f\", 100 * ($b - $a) / $hz / $secs}"
}

measure() {
  local music=$1 data pid pct
  data=$(mktemp -d)
  printf '{"bgm_enabled": %s}\n' "$music" > "$data/save.json"
  "$game" --data-dir "$data" --size 540x960 >/dev/null 2>&1 &
  pid=$!
  sleep 2  # start-up and the entrance fade are over
  pct=$(cpu_percent "$pid" 10)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$data"
  echo "$pct"
}

with_music=$(measure true)
echo "menu with music playing: ${with_music} % of one core"
quiet=$(measure false)
echo "idle: ${quiet}"
