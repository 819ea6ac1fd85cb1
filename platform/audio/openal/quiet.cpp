// Keeps OpenAL Soft and alsa-lib off standard error: what became of the sound device the game
// says in its own words. A user who sets OpenAL Soft's log level is debugging the sound and
// hears both libraries as they are.
#include <alsa/asoundlib.h>

#include <cstdlib>

#include "platform/audio/openal/quiet.h"

namespace {

extern "C" void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAudioLibraries() {
  static bool done = false;
  if (done) return;
  done = true;
  if (std::getenv("ALSOFT_LOGLEVEL")) return;
  // OpenAL Soft reads its log level once, before its first device opens.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  // OpenAL Soft loads alsa-lib on its own; it is the same library, so the handler holds there.
  snd_lib_error_set_handler(DropAlsaError);
}
