#!/bin/sh
# The X server goes away under a game in play (killed, as when it crashes): the real program
# says so in a line of its own and ends as quitting does, with status 0, its working folder
# deleted and the saves as they were. Drawn through the GL renderer, whose driver loses its
# display too. Arguments: build folder, fixtures folder (unused).
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/exit_run.sh"
unset SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION
exit_run play xlost playing
echo "PASS"
