/*
 * Builds the media tests' data and their scripted music source: a recognisable byte pattern, a
 * plain vorbisfile decode of an Ogg file, and an Ogg stream whose last page claims more frames.
 * ScriptedMusic advances STREAM_POS against STREAM_SIZE, looping to 0 or stopping at the end, and
 * logs reads of property 3.
 */
#include "music_files.h"

#include <algorithm>
#include <cstring>
#include <vorbis/vorbisfile.h>

namespace mediatest {

std::string Pattern(size_t bytes) {
  std::string out(bytes, '\0');
  for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<char>(i % 251);
  return out;
}

std::vector<int16_t> DecodeOggFile(const std::string& path) {
  std::vector<int16_t> out;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return out;
  char buffer[4096];
  int bitstream = 0;
  // ov_read asks for little-endian, 16-bit, signed samples, returns bytes read, and returns 0 at
  // the end of the file.
  for (long n; (n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &bitstream)) != 0;) {
    // A negative result is a decode error; it is skipped and reading goes on.
    if (n < 0) continue;
    const auto* samples = reinterpret_cast<const int16_t*>(buffer);
    // Two bytes per sample: 4096 bytes give 2048 samples.
    out.insert(out.end(), samples, samples + n / 2);
  }
  ov_clear(&file);
  return out;
}

ScriptedMusic::ScriptedMusic(std::string n, std::vector<std::string>* l, int size)
    : name(std::move(n)), log(l) {
  STREAM_SIZE = size;
}

int ScriptedMusic::FillBuffer(uint8_t* buffer, int length) {
  ++fills;
  std::memset(buffer, fills & 0xFF, static_cast<size_t>(length));
  if (onFill) onFill(fills);
  // Size 0 is endless, so the position never moves.
  if (STREAM_SIZE == 0) return 0;
  STREAM_POS += length;
  if (STREAM_POS >= STREAM_SIZE) {
    if (STREAM_LOOP == 1) {
      STREAM_POS = 0;
    } else {
      PlayStatus = 0;
      Stop();
    }
  }
  return 0;
}

int ScriptedMusic::Stop() {
  STREAM_POS = 0;
  return 0;
}

int ScriptedMusic::Free() {
  ++frees;
  return 0;
}

int32_t ScriptedMusic::Geti(int property) {
  if (property == 3 && log) log->push_back(name);
  return TMusic::Geti(property);
}

std::string ClaimingMore(std::string link, int more) {
  const size_t last = link.rfind("OggS");
  uint64_t granule = 0;
  // The granule position is 8 little-endian bytes at offset 6 of the last page's header.
  for (int i = 7; i >= 0; --i) granule = granule << 8 | static_cast<uint8_t>(link[last + 6 + i]);
  granule += static_cast<uint64_t>(more);
  for (int i = 0; i < 8; ++i) link[last + 6 + i] = static_cast<char>(granule >> (8 * i));
  ogg_page page;
  page.header = reinterpret_cast<unsigned char*>(&link[last]);
  // The header is 27 bytes plus a segment table whose length is byte 26.
  page.header_len = 27 + static_cast<uint8_t>(link[last + 26]);
  page.body = page.header + page.header_len;
  page.body_len = static_cast<long>(link.size() - last) - page.header_len;
  ogg_page_checksum_set(&page);
  return link;
}

}  // namespace mediatest
