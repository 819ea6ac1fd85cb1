# Shared pieces of the Xvfb test scripts; source it after setting $out (a log to show on failure).

# Re-runs the calling script beside an X server of its own with one screen of the given size
# (e.g. 640x480x24). Xvfb picks a free display itself and names it only once it accepts
# connections (-displayfd), so tests started side by side never race for a display. It does
# not reset when its last client leaves (-noreset): a program that connected while it reset
# would find no X server, as happens between two runs of the game.
# The script finds the server's pid in $XVFB_PID.
# Usage: xvfb_reexec 640x480x24 "$0" "$@"
xvfb_reexec() {
  [ "${XVFB_INNER:-}" = 1 ] && return 0
  screen=$1; shift
  xvfb_dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$xvfb_dir/display" \
    >"$xvfb_dir/log" 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$xvfb_dir"' EXIT
  out="$xvfb_dir/log"
  wait_for 'grep -q "^[0-9][0-9]*\$" "$xvfb_dir/display" || ! kill -0 "$xvfb_pid" 2>/dev/null'
  grep -q '^[0-9][0-9]*$' "$xvfb_dir/display" || fail "Xvfb did not start"
  DISPLAY=:$(cat "$xvfb_dir/display") XVFB_INNER=1 XVFB_PID=$xvfb_pid sh "$@"
  status=$?
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  exit $status
}

fail() {
  echo "FAILED: $1"
  if [ -n "${out:-}" ] && [ -f "$out" ]; then
    echo "--- program output:"
    cat "$out"
  fi
  exit 1
}

# Polls a shell condition every 20 ms until it holds, for at most $2 seconds (60 by default:
# the tests run beside the rest of the suite on a fully loaded machine).
wait_for() {
  deadline=$(( $(date +%s) + ${2:-60} ))
  until eval "$1"; do
    [ "$(date +%s)" -gt "$deadline" ] && fail "timed out waiting for: $1"
    sleep 0.02
  done
}

has_line() { grep -qx "$1" "$out"; }
# How many lines of $err begin with the text.
said() { grep -c "^$1" "$err"; }
# True while the game $game_pid runs.
alive() { kill -0 "$game_pid" 2>/dev/null; }

# True when the screen's pixel at X Y is within 12 of R G B in every channel: the renderer's
# scaling moves colours a little. Needs $build.
screen_near() {
  set -- "$@" $("$build/tests/xpixel" "$1" "$2")
  dr=$(($6 - $3)); dg=$(($7 - $4)); db=$(($8 - $5))
  [ ${dr#-} -le 12 ] && [ ${dg#-} -le 12 ] && [ ${db#-} -le 12 ]
}

# A scratch folder $tmp for a test that runs the game as $game_pid with its output in $out: at
# the end the game, if it still runs, is ended and the folder removed.
game_scratch() {
  tmp=$(mktemp -d)
  out="$tmp/out.txt"
  game_pid=""
  trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; rm -rf "$tmp"' EXIT
}

# Starts the game $game_pid on the demo quest of $build, in a game tree in $tmp.
start_demo_game() {
  [ -f "$build/Resources/Maps/village.map" ] || fail "no demo quest in $build/Resources"
  make_game_tree "$tmp" "$(cd "$build/Resources" && pwd)"
  HOME="$tmp/home" SDL_VIDEODRIVER=x11 line_buffered "$tmp/bin/corvel" >"$out" 2>&1 &
  game_pid=$!
}

# start_game_in DIR [BLOCKS]: the game of the quest folder $quest in a game tree in DIR, at its
# title with its window focused, as $game_pid with standard output in $out and standard error
# in $err; $user and $work are its user and working folders. With BLOCKS its files are held to
# BLOCKS KB (SIGXFSZ ignored, so that a write beyond fails with "File too large"). Failures
# begin with "$case: ".
start_game_in() {
  dir=$1
  make_game_tree "$dir" "$quest"
  user="$dir/home/Documents/Corvel User Data"
  work="$user/Temporary Files"
  out=$dir/out.txt err=$dir/err.txt
  (
    trap '' XFSZ
    [ -n "${2:-}" ] && ulimit -f "$2"
    HOME="$dir/home" SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} line_buffered \
      "$dir/bin/corvel"
  ) >"$out" 2>"$err" &
  game_pid=$!
  wait_window "$case: "
  xdotool windowfocus --sync "$wid" 2>/dev/null
}

# Starts a program in the background with its standard output line-buffered, so that each
# line it prints reaches the log at once: `line_buffered program args... &`. The background
# subshell becomes the program (exec), so $! is the program's own pid and signals reach it.
# stdbuf preloads a library of its own, which a program built with AddressSanitizer must be
# told to accept ahead of the sanitizer's.
line_buffered() {
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" exec stdbuf -oL "$@"
}

# Makes $1/bin/corvel with $1/Resources linked to the quest folder $2 (the game finds its
# resources beside its executable) and a user folder under $1/home whose "config.dat" holds
# the game's defaults but for a window.
make_game_tree() {
  tree=$1 quest=$2
  mkdir -p "$tree/bin" "$tree/home/Documents/Corvel User Data"
  cp "$build/bin/corvel" "$tree/bin/corvel"
  ln -s "$quest" "$tree/Resources"
  "$build/tests/config_file" "$tree/home/Documents/Corvel User Data/config.dat" fullScreen=0 ||
    fail "could not write config.dat"
}

# Waits for the game $game_pid to end (the caller has asked it to) and checks that it ended
# cleanly: status 0, and no working folder left in the user folder $1. $2 prefixes the
# failure messages. Clears game_pid.
expect_clean_end() {
  wait_for '! kill -0 "$game_pid" 2>/dev/null'
  wait "$game_pid"
  status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "${2:-}exit status $status, not 0"
  [ ! -e "$1/Temporary Files" ] || fail "${2:-}the working folder is still there"
}

# Waits for the game $game_pid to show its window and sets $wid to it and $geometry to what
# xdotool says of it. The window is made again when its renderer comes (a window made for
# OpenGL replaces the first), so the last window of the game's title is taken, and only once
# it has its final size: the 640 x 480 picture below the menu strip. Fails if the game ends
# first; $1 prefixes that failure.
wait_window() {
  wid="" geometry=""
  wait_for 'wid=$(xdotool search --pid "$game_pid" --name "^Corvel v1\\.0a - " 2>/dev/null | tail -n 1)
    geometry=$(xdotool getwindowgeometry "$wid" 2>/dev/null)
    echo "$geometry" | grep -q "Geometry: 640x5" || ! kill -0 "$game_pid" 2>/dev/null'
  kill -0 "$game_pid" 2>/dev/null || fail "${1:-}the game ended before its window showed"
  # The picture fills the bottom 640 x 480 of the window, below its menu strip: its top-left
  # corner on the screen.
  origin_x=$(echo "$geometry" | sed -n 's/.*Position: \([-0-9]*\),.*/\1/p')
  top=$(echo "$geometry" | sed -n 's/.*Position: [-0-9]*,\([-0-9]*\).*/\1/p')
  height=$(echo "$geometry" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
  origin_y=$((top + height - 480))
}

# forest_quest DIR [TO_VILLAGE]: in DIR, the demo quest of the build folder $build with a start
# of our own, which puts the hero in the forest with the dog and the archer, on the path a few
# steps east of the exit to the village (it prints "in the forest"); with TO_VILLAGE as the
# script of that exit when given.
forest_quest() {
  res=$(cd "$build/Resources" && pwd)
  [ -f "$res/Maps/forest.map" ] || fail "no demo quest in $build/Resources"
  mkdir -p "$1"
  for f in Images Maps Music Sounds item.dat npc.dat; do ln -s "$res/$f" "$1/$f"; done
  cp -r "$res/Triggers" "$1/Triggers"
  printf 'AddPlayer(0, 1, 96, 192)\nGoToMap("forest.map", 7)\nprint("in the forest")\n' \
    >"$1/Triggers/startup.lua"
  [ -n "${2:-}" ] && printf '%s\n' "$2" >"$1/Triggers/to_village.lua"
  return 0
}

# The colour of the pixel at X Y of the game picture (640 x 480, from its top-left corner; its
# window found by wait_window), as "r g b".
pixel() { "$build/tests/xpixel" $((origin_x + $1)) $((origin_y + $2)); }

# True while a dialog box of the game (its window found by wait_window) is shown: a text box,
# a slot dialog, the exit question, the options screen. Its dark blue middle covers this pixel,
# just inside its left border (and left of the exit question's portrait).
box_shown() { screen_near $((origin_x + 40)) $((origin_y + 208)) 28 36 92; }
