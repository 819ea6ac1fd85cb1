// Ogg Vorbis decoding of a whole file held in memory, through vorbisfile's callbacks.
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <string>

#include "platform/audio/sound_data.h"

namespace {

struct TMemoryFile {
  const uint8_t* bytes;
  size_t size;
  size_t pos;
};

size_t ReadMemory(void* ptr, size_t size, size_t count, void* source) {
  auto* f = static_cast<TMemoryFile*>(source);
  if (size == 0) return 0;
  size_t items = (f->size - f->pos) / size;
  if (items > count) items = count;
  if (items == 0) return 0;  // an empty file has no bytes to copy from
  std::memcpy(ptr, f->bytes + f->pos, items * size);
  f->pos += items * size;
  return items;
}

// "1 channel", "2 channels".
std::string Channels(int n) { return std::to_string(n) + (n == 1 ? " channel" : " channels"); }

}  // namespace

// An Ogg file of another codec (Opus, FLAC, Theora alone) is known for what it is.
const char* const kNotVorbis = "an Ogg file without Vorbis sound: Ogg Vorbis is read";

std::string ChannelRefusal(int channels) {
  return Channels(channels) + ": mono and stereo are read";
}

std::string ChainBreak(int stream, int channels, long rate, int firstChannels, long firstRate) {
  if (channels == firstChannels && rate == firstRate) return "";
  const auto format = [](int n, long hz) {
    return Channels(n) + " at " + std::to_string(hz) + " Hz";
  };
  return "its stream " + std::to_string(stream) + " has " + format(channels, rate) + ", the first " +
         format(firstChannels, firstRate);
}

bool DecodeOggVorbis(const uint8_t* bytes, size_t size, TSoundData& out, std::string* error) {
  if (error) error->clear();
  TMemoryFile file{bytes, size, 0};
  // Read once through, as a stream: opened for seeking, vorbisfile (1.3.7) starts a chained
  // file at its second logical stream.
  ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
  OggVorbis_File vf;
  const int opened = ov_open_callbacks(&file, &vf, nullptr, 0, callbacks);
  if (opened != 0) {
    const bool ogg = size >= 4 && std::memcmp(bytes, "OggS", 4) == 0;
    if (opened == OV_ENOTVORBIS && ogg && error) *error = kNotVorbis;
    return false;
  }
  vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->channels > 2) {
    if (info && error) *error = ChannelRefusal(info->channels);
    ov_clear(&vf);
    return false;
  }
  out.channels = info->channels;
  out.bits = 16;
  out.rate = static_cast<int>(info->rate);
  out.pcm.clear();
  out.cut.clear();
  char chunk[16384];
  int section = 0, current = 0;
  for (;;) {
    long got = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section);
    if (got == OV_HOLE) continue;
    if (got <= 0) break;
    // Each read holds samples of one stream of a chain, counted from 0, whose format the
    // decoder then holds; one of another format than the first ends the sound.
    if (section != current) {
      const vorbis_info* next = ov_info(&vf, -1);
      out.cut = next ? ChainBreak(section + 1, next->channels, next->rate, out.channels, out.rate)
                     : "";
      if (!out.cut.empty()) break;
      current = section;
    }
    out.pcm.insert(out.pcm.end(), chunk, chunk + got);
  }
  ov_clear(&vf);
  return !out.pcm.empty();
}
