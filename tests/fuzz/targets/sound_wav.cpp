// WAV sound effects: the RIFF chunk parser behind LoadSound.
#include "platform/audio/sound_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TSoundData sound;
  std::string why;
  ParseWav(data, size, sound, &why);
  return 0;
}
