#!/bin/sh
# One game at a time, in the real program under Xvfb (the demo quest with a start of our own in
# the forest). A game is saved as A in slot 1; slot 3 is a copy of it whose forest map runs a
# trap as its entry trigger (the demo's death.lua, KillPlayer; or EndGame), with a file and an
# NPC of its own. The trap springs inside a load (of slot 3, from the title) and inside a trip in
# play (the forest's exit to the village, whose entry trigger is set to the trap), and the
# player leaves the failed game each way: Load Game (slot 1), Start Over, and EndGame's title
# with New Game. The game in play afterwards is the one left to: its working folder holds its
# own files (slot 1 over the quest's maps, or the quest's maps alone) and nothing of slot 3 or
# of the failed trip, and play goes on (no "Loaded Slot 3" box over it: the exit question
# opens and leaves with status 0).
# Arguments: build folder, fixtures folder (unused).
set -u
. "$(dirname "$0")/lib/common.sh"
xvfb_reexec 1280x800x24 "$0" "$@"
build=$1
game_scratch
quest=$tmp/quest
forest_quest "$quest"
printf 'print("E2E end")\nEndGame()\n' >"$quest/Triggers/end.lua"
echo end.lua >>"$quest/Triggers/triggers.dat"
death=1
end=$(grep -c '' "$quest/Triggers/triggers.dat")
maps=$quest/Maps

# How many lines of standard output are the text.
lines() { grep -cx "$1" "$out"; }
# Waits for the text to be said for the Nth time.
wait_said() {
  text=$1 times=$2
  wait_for '[ "$(lines "$text")" -ge "$times" ] || ! alive'
  [ "$(lines "$text")" -ge "$times" ] || fail "$case: \"$text\" not said $times times"
}
# The working folder holds exactly the files of the folders given, the later over the earlier.
holds() {
  want=$tmp/want
  rm -rf "$want"
  mkdir "$want"
  for from in "$@"; do cp "$from"/* "$want"/; done
  diff -r "$want" "$work" >"$tmp/diff" 2>&1 || { cat "$tmp/diff"; fail "$case: the working folder is not the game's own"; }
}
# Leaves through the exit question after the check given: status 0.
leave_after() {
  xdotool key Escape
  wait_for 'box_shown || ! alive'
  alive || fail "$case: the game ended"
  "$@"
  xdotool key Return
  out=$err
  expect_clean_end "$user" "$case: "
}

case=save
echo "$case"
start_game_in "$tmp/save"
xdotool key Return
wait_said "in the forest" 1
xdotool key s
wait_for 'box_shown || ! alive'
xdotool key Return a Return
wait_for '[ -f "$user/Save/0.A.sav" ] || ! alive'
xdotool key Return
wait_for '! box_shown || ! alive'
leave_after true
saves=$user/Save

# start_with TRAP: a game with slot 1 and a slot 3 whose forest runs the trigger TRAP on entry.
start_with() {
  dir=$tmp/$(echo "$case" | tr ' ,' '__')
  mkdir -p "$dir/home/Documents/Corvel User Data"
  cp -r "$saves" "$dir/home/Documents/Corvel User Data/"
  s=$dir/home/Documents/Corvel\ User\ Data/Save
  cp "$s/0.A.sav" "$s/2.B.sav"
  cp "$s/0.A.sav.lua" "$s/2.B.sav.lua"
  cp -r "$s/0" "$s/2"
  printf "\\000\\000\\000\\$(printf %o "$1")" | dd of="$s/2/forest.map" bs=1 seek=4 conv=notrunc 2>/dev/null
  echo "slot 3" >"$s/2/stray.map"
  head -n 1 "$s/2/forest.map.npc" >>"$s/2/forest.map.npc"
  start_game_in "$dir"
}
# Loads slot 3 from the title.
load_slot_3() {
  xdotool key Down Return
  wait_for 'box_shown || ! alive'
  xdotool key Down Return
}
# Walks west into the village, whose entry trigger is set to TRAP on the way.
walk_into() {
  xdotool key Return
  wait_said "in the forest" 1
  printf 'SetEntryTrigger("village.map", %s)\nGoToMap("village.map", 2)\n' "$1" \
    >"$quest/Triggers/to_village.lua"
  xdotool keydown Left
  wait_for 'has_line "E2E death" || has_line "E2E end" || ! alive'
  xdotool keyup Left
}
# True while the failure question is shown: a box whose gold frame runs from row 112 to row
# 303, the height of its question and three answers. The screen of the load dialog stays up
# until the loaded game draws, and the keys of a player who answers before the question shows
# go to the map's flash, as in play.
question_shown() {
  box_shown && screen_near $((origin_x + 40)) $((origin_y + 113)) 220 180 60 &&
    screen_near $((origin_x + 40)) $((origin_y + 301)) 220 180 60
}
# At the failure question: loads slot 1 and closes the box that says so. No key follows itself
# at once: the X server would take the pair for a key held down, repeating.
answer_load_game() {
  wait_for 'question_shown || ! alive'
  xdotool key Return Down Up Return
  wait_said "E2E map2 entered" "$1"
  wait_for 'box_shown || ! alive'
  xdotool key Return
  wait_for '! box_shown || ! alive'
}
# At the failure question: starts over.
answer_start_over() {
  wait_for 'question_shown || ! alive'
  xdotool key Down Return
  wait_said "in the forest" "$1"
}
# After the credits, New Game from the title.
new_game_after_the_credits() {
  wait_said "E2E end" 1
  xdotool key Escape Return
  wait_said "in the forest" "$1"
}

case="load, Load Game"
echo "$case"
start_with $death
load_slot_3
answer_load_game 1
leave_after holds "$maps" "$saves/0"

case="load, Start Over"
echo "$case"
start_with $death
load_slot_3
answer_start_over 1
leave_after holds "$maps"

case="load, EndGame"
echo "$case"
start_with $end
load_slot_3
new_game_after_the_credits 1
leave_after holds "$maps"

case="trip, Load Game"
echo "$case"
start_with $death
walk_into $death
answer_load_game 2
leave_after holds "$maps" "$saves/0"

case="trip, Start Over"
echo "$case"
start_with $death
walk_into $death
answer_start_over 2
leave_after holds "$maps"

case="trip, EndGame"
echo "$case"
start_with $end
walk_into $end
new_game_after_the_credits 2
leave_after holds "$maps"
echo "PASS"
