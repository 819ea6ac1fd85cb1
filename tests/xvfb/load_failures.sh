#!/bin/sh
# Loads and new games that fail, in the real program under Xvfb (the demo quest with a start of
# our own in the forest):
#   load:     the game runs with a limit on the size of its files (ulimit -f); a slot holding a
#             file larger than that cannot be copied in. The load is refused with a box, the
#             reason is said on standard error, and the game in play goes on: the forest's
#             working copy and NPCs as they were, nothing left beside the working folder.
#   new game: a plain file stands where the working folder should be; New Game says why in a
#             box over the title picture (no play drawn behind it) and the title stays.
# Each game is then left through the exit question, with status 0.
# Arguments: build folder, fixtures folder (unused).
set -u
. "$(dirname "$0")/lib/common.sh"
xvfb_reexec 1280x800x24 "$0" "$@"
build=$1
game_scratch
quest=$tmp/quest
forest_quest "$quest"

# Leaves through the exit question: status 0.
leave() {
  xdotool key Escape
  wait_for 'box_shown || ! alive'
  xdotool key Return
  out=$err
  expect_clean_end "$user" "$case: "
}

case=load
echo "$case"
start_game_in "$tmp/load" 100
xdotool key Return
wait_for 'has_line "in the forest" || ! alive'
has_line "in the forest" || fail "$case: no new game"
# Saved as A in the first slot.
xdotool key s
wait_for 'box_shown || ! alive'
xdotool key Return a Return
wait_for '[ -f "$user/Save/0.A.sav" ] || ! alive'
xdotool key Return
wait_for '! box_shown || ! alive'
# The slot gets a file that the game may not write; the forest's state in play is kept.
head -c 200000 /dev/zero >"$user/Save/0/big.map"
forest=$(cat "$work/forest.map" | md5sum)
xdotool key l
wait_for 'box_shown || ! alive'
xdotool key Return
wait_for '[ "$(said "Could not write $work.loading/big.map: File too large")" = 1 ] || ! alive'
box_shown || fail "$case: no box"
xdotool key Return Escape
wait_for '! box_shown || ! alive'
alive || fail "$case: the game ended"
[ "$(cat "$work/forest.map" | md5sum)" = "$forest" ] || fail "$case: the working folder changed"
[ ! -e "$work.loading" ] && [ ! -e "$work.replaced" ] || fail "$case: a folder was left beside"
grep -q "^E2E village entered" "$out" && fail "$case: the hero went somewhere"
leave
cat "$err"

case="new game"
echo "$case"
start_game_in "$tmp/new"
# The title picture drawn (the window shows black first).
wait_for 'title=$(pixel 5 470); [ "$title" != "0 0 0" ] || ! alive'
rm -rf "$work"
echo "not a folder" >"$work"
xdotool key Return
wait_for 'box_shown || ! alive'
box_shown || fail "$case: no box"
now=$(pixel 5 470)
[ "$now" = "$title" ] || fail "$case: something was drawn over the title ($title, now $now)"
[ "$(said "Could not create $work: File exists")" = 1 ] || fail "$case: the reason is not said"
has_line "in the forest" && fail "$case: a game began"
xdotool key Return
wait_for '! box_shown || ! alive'
rm "$work"
leave
cat "$err"
echo "PASS"
