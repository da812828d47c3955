#!/usr/bin/env bash
# Two copies of the game on one data folder: the second says the game is already running,
# ends with status 3 and leaves every file of the folder as it was; once the first is
# killed (its lock file stays behind), a new copy starts normally.
# Usage: two_copies_test.sh GAME
set -uo pipefail
game=$1
dir=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  rm -rf "$dir"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen QT_MEDIA_BACKEND=gstreamer GST_PLUGIN_FEATURE_RANK=jackaudiosink:NONE

# Waits until the lock file names $1 (the copy holds the folder) and its store is written.
wait_for_holder() {
  for _ in $(seq 1 300); do
    if [[ "$(cat "$dir/data/qinglan.lock" 2>/dev/null)" == "$1" && -f "$dir/data/save.json" ]]; then
      return 0
    fi
    kill -0 "$1" 2>/dev/null || { echo "FAIL: copy $1 ended early"; return 1; }
    sleep 0.1
  done
  echo "FAIL: copy $1 never took the folder"
  return 1
}
fingerprint() { (cd "$dir/data" && find . -type f -printf '%p %s %T@\n' | sort && cat ./* 2>/dev/null | sha256sum); }

"$game" --data-dir "$dir/data" > "$dir/first.log" 2>&1 &
first=$!
pids+=("$first")
wait_for_holder "$first" || { cat "$dir/first.log"; exit 1; }
sleep 0.5  # let the first copy finish its start-up writes
before=$(fingerprint)

timeout 30 "$game" --data-dir "$dir/data" > "$dir/second.log" 2>&1
rc=$?
if [[ $rc -ne 3 ]]; then
  echo "FAIL: second copy ended with $rc, not 3"; cat "$dir/second.log"; exit 1
fi
if ! grep -q "青岚弈苑已在运行（进程 $first）" "$dir/second.log"; then
  echo "FAIL: second copy did not say the game is running:"; cat "$dir/second.log"; exit 1
fi
if [[ "$(fingerprint)" != "$before" ]]; then
  echo "FAIL: the second copy changed the folder"; exit 1
fi

kill -9 "$first"
wait "$first" 2>/dev/null
"$game" --data-dir "$dir/data" > "$dir/third.log" 2>&1 &
third=$!
pids+=("$third")
wait_for_holder "$third" || { cat "$dir/third.log"; exit 1; }
echo "two copies on one folder: ok"
