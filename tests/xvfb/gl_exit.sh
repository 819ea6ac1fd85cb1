#!/bin/sh
# New game, Escape, "Yes" through the GL renderer, which the other exit tests leave out: the
# real program ends with status 0 and without its working folder, also in the sanitizer build,
# whose leak check at exit must find nothing that the GL driver holds.
# Arguments: build folder, fixtures folder (unused).
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/exit_run.sh"
unset SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION
exit_run play escape playing
echo "PASS"
