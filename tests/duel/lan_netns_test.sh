#!/usr/bin/env bash
# Two devices on one network: two copies of xq-lan-peer (the game's pages, session, board
# and network controller without a window) in two network namespaces joined by a veth
# pair, each with its own address. The guest finds the host's room by broadcast and joins
# it from the list, both press ready, the host starts, they play ten moves by pressing
# the board, agree a take-back and a draw in the dialogs; the guest's board must equal the
# host's after every step. Then the link is cut: both boards must show the lost-connection
# text on the status line and still answer (the menu comes back). Needs root for the
# namespaces (skips otherwise). Talks to no address outside the two namespaces it creates
# and removes.
set -u
peer=${1:?usage: $0 PATH/TO/xq-lan-peer}
SKIP=77
if [ "$(id -u)" -ne 0 ] || ! command -v ip >/dev/null; then
  echo "SKIP: needs root and iproute2 to create network namespaces"; exit $SKIP
fi
tag=$$
ha=xqh$tag; gb=xqg$tag; va=xvh$tag; vb=xvg$tag
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  ip netns del "$ha" 2>/dev/null; ip netns del "$gb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
if ! ip netns add "$ha" || ! ip netns add "$gb"; then
  echo "SKIP: network namespaces are not available here"; exit $SKIP
fi
ip link add "$va" type veth peer name "$vb" || exit 1
ip link set "$va" netns "$ha" && ip link set "$vb" netns "$gb" || exit 1
ip -n "$ha" addr add 10.213.7.1/24 brd + dev "$va"
ip -n "$gb" addr add 10.213.7.2/24 brd + dev "$vb"
for ns in "$ha" "$gb"; do ip -n "$ns" link set lo up; done
ip -n "$ha" link set "$va" up; ip -n "$gb" link set "$vb" up

ip netns exec "$ha" "$peer" host --timeout 90 >"$work/host" 2>&1 & pids+=($!)
ip netns exec "$gb" "$peer" guest --timeout 90 >"$work/guest" 2>&1 & pids+=($!)

wait_for() {  # FILE PATTERN SECONDS
  for _ in $(seq 1 $(( $3 * 10 ))); do grep -q "$2" "$1" && return 0; sleep 0.1; done
  return 1
}
fail() { echo "FAIL: $1"; echo "--- host"; cat "$work/host"; echo "--- guest"; cat "$work/guest"; exit 1; }

wait_for "$work/host" '^DONE' 60 && wait_for "$work/guest" '^DONE' 10 || fail "the script did not finish"
# Every state the host went through, the guest saw, in the same order.
grep '^STATE' "$work/host" >"$work/host.states"
grep '^STATE' "$work/guest" >"$work/guest.states"
cmp -s "$work/host.states" "$work/guest.states" || fail "the boards differ"
[ "$(wc -l <"$work/host.states")" -ge 13 ] || fail "fewer states than the script makes"
grep -q '^STATE .* finished ' "$work/guest.states" || fail "no agreed draw"

ip -n "$ha" link del "$va"   # cut the cable (both ends go)
wait_for "$work/host" '^LOST 对方已断线，对局暂停' 20 || fail "the host's board did not show the lost link"
wait_for "$work/guest" '^LOST 房主已断线，对局暂停' 20 || fail "the guest's board did not show the lost link"
wait_for "$work/host" '^MENU' 5 && wait_for "$work/guest" '^MENU' 5 || fail "a board froze after the loss"
echo "1 passed, 0 failed"
