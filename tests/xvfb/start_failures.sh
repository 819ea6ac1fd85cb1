#!/bin/sh
# Starts that cannot make the user folder's files, in the real program under Xvfb (the demo
# quest's pictures): a plain file where the save folder should be, and a copy of the maps cut
# short by a limit on the size of the game's files (ulimit -f, as a disk that fills does). The
# reason is said on standard error at once and shown in a box over the title picture; the
# configured enter key closes it and the game ends with status 255 (-1), the file in the way
# untouched.
# Arguments: build folder, fixtures folder (unused).
set -u
. "$(dirname "$0")/lib/common.sh"
xvfb_reexec 1280x800x24 "$0" "$@"
build=$1
game_scratch
quest=$tmp/quest
forest_quest "$quest"

for case in save maps; do
  echo "$case"
  dir=$tmp/$case
  make_game_tree "$dir" "$quest"
  user="$dir/home/Documents/Corvel User Data"
  if [ "$case" = save ]; then
    echo "in the way" >"$user/Save"
    reason="Could not create the $user/Save/ folder.  Please ensure"
    blocks=""
  else
    reason="Could not copy $dir/bin/../Resources/Maps/.* File too large"
    blocks=4
  fi
  err=$dir/err.txt
  out=$err
  (
    trap '' XFSZ
    [ -n "$blocks" ] && ulimit -f "$blocks"
    HOME="$dir/home" SDL_VIDEODRIVER=x11 line_buffered "$dir/bin/corvel"
  ) >"$dir/out.txt" 2>"$err" &
  game_pid=$!
  wait_window "$case: "
  wait_for 'box_shown || ! alive'
  box_shown || fail "$case: no box"
  [ "$(said "$reason")" = 1 ] || fail "$case: the reason is not said"
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key Return
  wait_for '! alive'
  wait "$game_pid"
  status=$?
  game_pid=""
  [ "$status" -eq 255 ] || fail "$case: exit status $status, not 255"
  [ "$case" = maps ] || [ "$(cat "$user/Save")" = "in the way" ] || fail "$case: the file was touched"
  cat "$err"
done
echo "PASS"
