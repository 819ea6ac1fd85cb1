// RIFF/WAVE parsing: walks the chunks, takes "fmt " and "data", skips everything else.
#include <cstring>
#include <string>

#include "platform/audio/sound_data.h"

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// This is the highest sample rate accepted, in frames a second.
constexpr uint32_t kMaxRate = 1000000;

// RIFF fields are little-endian and are read byte by byte, whatever the host's order.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Fail lets each failure path set the reason and return false in one statement.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

}  // namespace

// The checks run in order: float, then any other non-PCM tag, then channels, then size. For
// example, tag 1, 2 channels, 24 bits gives "24-bit samples: 8- and 16-bit PCM are read".
std::string WavSampleRefusal(unsigned tag, int channels, int bits) {
  const std::string pcm = ": 8- and 16-bit PCM are read";
  if (tag == kFormatFloat) return std::to_string(bits) + "-bit float samples" + pcm;
  if (tag != kFormatPcm) return "samples of format " + std::to_string(tag) + pcm;
  if (channels != 1 && channels != 2) return ChannelRefusal(channels);
  if (bits != 8 && bits != 16) return std::to_string(bits) + "-bit samples" + pcm;
  return "";
}

bool ParseWav(const uint8_t* bytes, size_t size, TSoundData& out, std::string* error) {
  // The empty reason tells the caller that these bytes are no WAV file, so another reader may try
  // them.
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return Fail(error, "");
  const uint8_t* fmt = nullptr;
  size_t fmtSize = 0;  // the bytes of the format chunk that the file holds
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // Each chunk is an 8-byte header (four-letter id, 32-bit length) followed by its body; available
  // counts the bytes after the header.
  while (pos + 8 <= size) {
    const uint8_t* chunk = bytes + pos;
    size_t length = U32(chunk + 4);
    size_t body = pos + 8;
    size_t available = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below lie in the first 16 bytes of the format chunk.
      if (length < 16 || available < 16) return Fail(error, "a WAV whose format chunk is cut short");
      fmt = chunk + 8;
      fmtSize = length < available ? length : available;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !data) {
      data = chunk + 8;
      dataSize = length < available ? length : available;
    }
    // A chunk that reaches or passes the end of the file is the last one. For example, with size
    // 100, pos 12 and length 80, available is 80, so the walk stops.
    if (length >= available) break;
    pos = body + length + (length & 1);  // chunks are padded to an even length
  }
  if (!fmt) return Fail(error, "a WAV without a format chunk");
  if (!data) return Fail(error, "a WAV without a data chunk");
  uint16_t format = U16(fmt);
  // An extensible format names its sample format in a GUID whose first two bytes are the tag.
  if (format == kFormatExtensible && fmtSize >= 40) format = U16(fmt + 24);
  int channels = U16(fmt + 2);
  uint32_t rate = U32(fmt + 4);
  int bits = U16(fmt + 14);
  const std::string refusal = WavSampleRefusal(format, channels, bits);
  if (!refusal.empty()) return Fail(error, refusal);
  if (rate == 0 || rate > kMaxRate)
    return Fail(error, "a sample rate of " + std::to_string(rate) + " Hz: rates of 1 to " +
                           std::to_string(kMaxRate) + " Hz are read");
  // After the refusal check, frameBytes is 1 to 4, never 0. For 16-bit stereo it is 4, so a
  // dataSize of 1002 is trimmed to 1000 whole frames.
  size_t frameBytes = static_cast<size_t>(channels) * bits / 8;
  dataSize -= dataSize % frameBytes;
  out.channels = channels;
  out.bits = bits;
  out.rate = static_cast<int>(rate);
  out.pcm.assign(data, data + dataSize);
  return true;
}
