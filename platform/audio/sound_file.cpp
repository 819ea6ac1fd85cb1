// A sound effect's file read whole: a WAV first, then Ogg Vorbis, with the reason of the
// reader whose kind the file is.
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/sound_data.h"
#include "platform/files/files.h"
#include "platform/system/app.h"

std::string NotASound() { return "not a WAV or Ogg Vorbis file"; }

bool ReadSoundFile(const std::string& path, TSoundData& out, std::string* why) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, ANY_SIZE, why)) return false;
  std::string wav, ogg;
  const bool read = ParseWav(bytes.data(), bytes.size(), out, &wav) ||
                    DecodeOggVorbis(bytes.data(), bytes.size(), out, &ogg);
  if (!read) {
    if (why) *why = !wav.empty() ? wav : !ogg.empty() ? ogg : NotASound();
    return false;
  }
  if (!out.cut.empty()) WriteError("Could not load all of the sound " + path + ": " + out.cut);
  return true;
}
