#!/bin/sh
# Switching between the window and the full screen on the options screen, on an X server
# without a window manager: after every switch the game's window or full-screen picture has
# the keyboard focus, so that the next key reaches the game without anybody focusing it.
# Arguments: build folder, fixtures folder (unused).
set -u
. "$(dirname "$0")/lib/common.sh"
xvfb_reexec 1280x800x24 "$0" "$@"
build=$1
game_scratch
start_demo_game
config="$tmp/home/Documents/Corvel User Data/config.dat"
wait_window

# True when the keyboard focus is on a window of the game whose geometry begins with $1.
focus_on() {
  f=$(xdotool getwindowfocus 2>/dev/null) &&
    [ "$(xdotool getwindowpid "$f" 2>/dev/null)" = "$game_pid" ] &&
    xdotool getwindowgeometry "$f" 2>/dev/null | grep -q "Geometry: $1"
}
# True when the screen pixel at X Y shows the options box's dark blue (28, 36, 92); the title
# behind the box differs from it by more.
navy_at() { screen_near "$1" "$2" 28 36 92; }
# The points (300, 250) and (580, 250) of the picture lie inside the options box. On the full
# screen the picture is scaled by 5/3 to the screen's height and centred, and the second
# point falls right of the window, which the full-screen picture may show until it is drawn.
box_in_window() { navy_at $((origin_x + 300)) $((origin_y + 250)); }
box_on_full_screen() { navy_at $((107 + 580 * 5 / 3)) $((250 * 5 / 3)); }

# The window that the game opened has the focus; the title's third entry opens the options,
# whose first row switches the display.
wait_for 'focus_on 640x5 || ! alive'
focus_on 640x5 || fail "the new window has no keyboard focus"
xdotool key Down Down Return
wait_for 'box_in_window || ! alive'
for switch in 1 2 3; do
  echo "switch $switch: to the full screen"
  xdotool key Return
  # Focused and showing the box: the full-screen picture is complete.
  wait_for '(focus_on 1280x800 && box_on_full_screen) || ! alive'
  alive || fail "the game ended"
  echo "switch $switch: back to the window"
  xdotool key Return
  wait_for 'focus_on 640x5 || ! alive'
  focus_on 640x5 || fail "after switch $switch back to the window, the window has no keyboard focus"
done

# The arrows, Return and Escape reach the screen: sound switched off, the screen left, and
# the settings written with the window and no sound.
xdotool key Down Return Escape
written() { [ "$("$build/tests/config_file" "$config" fullScreen sound 2>/dev/null)" = "0 0" ]; }
wait_for 'written || ! alive'
written || fail "the settings were not written"
echo "PASS"
