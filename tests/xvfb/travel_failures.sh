#!/bin/sh
# Trips that fail, in the real program under Xvfb: the demo quest's maps and scripts with a
# start of our own, which puts the hero in the forest with the dog and the archer, on the path
# a few steps east of the exit to the village. He walks west:
#   gone:     the working folder was removed meanwhile; it is made again, said in a box, and
#             the trip goes on;
#   misspelt: the exit asks for "Village.map"; one box, the hero walks off, stepping back on
#             asks again, and no file of that name is written;
#   full:     (root only: HOME on a small disk) the disk is full; one box saying why, and once
#             there is room again the trip goes on and the forest's NPC file holds both;
#   unscripted: the exit's script is missing; the hero walks on it, and it is said once.
# Each game is then left through the exit question, with status 0.
# Arguments: build folder, fixtures folder (unused).
set -u
. "$(dirname "$0")/lib/common.sh"
xvfb_reexec 1280x800x24 "$0" "$@"
build=$1
tmp=$(mktemp -d)
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  mountpoint -q "$tmp/full/home" 2>/dev/null && umount -l "$tmp/full/home"
  rm -rf "$tmp"
}
trap cleanup EXIT
# make_quest NAME [TO_VILLAGE]: the demo quest with our start (forest_quest).
make_quest() {
  quest=$tmp/quest-$1
  forest_quest "$quest" "${2:-}"
}

# start DIR: the game of $quest in DIR, a new game begun, the hero in the forest.
start() {
  start_game_in "$1"
  xdotool key Return
  wait_for 'has_line "in the forest" || ! kill -0 $game_pid 2>/dev/null'
  has_line "in the forest" || fail "$case: no new game"
}
# Walks west onto the exit until a box shows, and on against the edge for a second after it
# is dismissed.
walk_onto_the_exit() {
  xdotool keydown Left
  wait_for 'box_shown || ! kill -0 $game_pid 2>/dev/null'
  box_shown || fail "$case: no box"
  xdotool key Return
  sleep 1
  xdotool keyup Left
  ! box_shown || fail "$case: a box came back while the hero stood on the exit"
}
# Walks east off the exit.
walk_off() { xdotool keydown Right sleep 0.3 keyup Right; sleep 0.2; }
# Off the exit and back on until its box shows again, as a player retries: again while a
# loaded machine kept the hero on the exit's cell (where the trip is not asked again).
walk_off_and_back_on() {
  for try in 1 2 3 4 5; do
    walk_off
    xdotool keydown Left
    n=0
    until box_shown || ! alive || [ $n -ge 400 ]; do
      sleep 0.02
      n=$((n + 1))
    done
    if box_shown; then
      xdotool key Return
      sleep 1
      xdotool keyup Left
      ! box_shown || fail "$case: a box came back while the hero stood on the exit"
      return
    fi
    xdotool keyup Left
  done
  fail "$case: no box"
}
# Leaves through the exit question: status 0.
leave() {
  xdotool key Escape
  wait_for 'box_shown || ! kill -0 $game_pid 2>/dev/null'
  xdotool key Return
  out=$err
  expect_clean_end "$user" "$case: "
}

case=gone
echo "$case"
make_quest gone
start "$tmp/gone"
# The new game's working folder is filled after its startup script has printed: the save
# dialog opens only once the game is in play, after that.
xdotool key s
wait_for 'box_shown || ! kill -0 $game_pid 2>/dev/null'
xdotool key Escape
wait_for '! box_shown || ! kill -0 $game_pid 2>/dev/null'
rm -rf "$work"
xdotool keydown Left
wait_for 'box_shown || ! kill -0 $game_pid 2>/dev/null'
xdotool keyup Left
box_shown || fail "$case: the loss of the working folder is not told on screen"
xdotool key Return
wait_for 'has_line "E2E village entered" || ! kill -0 $game_pid 2>/dev/null'
has_line "E2E village entered" || fail "$case: the hero did not reach the village"
[ "$(said "The working folder $work/ was gone (No such file or directory); it was made again.")" = 1 ] ||
  fail "$case: the folder made again is not said once"
[ "$(said "The working copy $work/village.map was gone; it starts afresh from ")" = 1 ] ||
  fail "$case: the village afresh is not said once"
[ "$(grep -c . "$work/forest.map.npc")" = 2 ] || fail "$case: the forest's NPCs were not written"
leave
cat "$err"

case=misspelt
echo "$case"
make_quest misspelt 'GoToMap("Village.map", 2)'
start "$tmp/misspelt"
walk_onto_the_exit
walk_off
[ "$(said "Could not open the map $work/Village.map: ")" = 1 ] || fail "$case: not said once"
walk_off_and_back_on
[ "$(said "Could not open the map $work/Village.map: ")" = 2 ] || fail "$case: not asked again"
[ ! -e "$work/Village.map" ] || fail "$case: a file was written as Village.map"
has_line "E2E village entered" && fail "$case: the hero went somewhere"
leave
cat "$err"

case=full
echo "$case"
mkdir -p "$tmp/full/home"
if mount -t tmpfs -o size=2m tmpfs "$tmp/full/home" 2>/dev/null; then
  make_quest full
  start "$tmp/full"
  dd if=/dev/zero of="$tmp/full/home/filler" bs=4k 2>/dev/null
  walk_onto_the_exit
  [ "$(said "Could not write the map $work/forest.map: No space left on device; stayed on forest.map")" = 1 ] ||
    fail "$case: not said once"
  rm "$tmp/full/home/filler"
  # Off the exit and back on, as a player retries; again while a loaded machine kept the hero
  # on the exit's cell (where the trip is not asked again).
  for try in 1 2 3 4 5; do
    walk_off
    xdotool keydown Left
    n=0
    until has_line "E2E village entered" || ! alive || [ $n -ge 400 ]; do
      sleep 0.02
      n=$((n + 1))
    done
    xdotool keyup Left
    has_line "E2E village entered" && break
  done
  has_line "E2E village entered" || fail "$case: the hero did not reach the village"
  [ "$(grep -c . "$work/forest.map.npc")" = 2 ] || fail "$case: the forest's NPCs were not written"
  leave
  cat "$err"
  umount -l "$tmp/full/home"
else
  echo "skipped: a small disk needs root"
fi
case=unscripted
echo "$case"
make_quest unscripted
rm "$quest/Triggers/to_village.lua"
start "$tmp/unscripted"
xdotool keydown Left sleep 2 keyup Left
[ "$(said "Could not load the script $tmp/unscripted/bin/../Resources/Triggers/to_village.lua: ")" = 1 ] ||
  fail "$case: not said once"
leave
cat "$err"
echo "PASS"
