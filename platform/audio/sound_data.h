#pragma once
// Decoded sound samples and the readers that make them: a RIFF/WAVE chunk parser of our own
// (PCM, 8 or 16 bit, mono or stereo) and Ogg Vorbis through vorbisfile (16 bit).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TSoundData {
  int channels = 0;
  int bits = 0;
  int rate = 0;
  std::vector<uint8_t> pcm;  // interleaved frames; 8 bit unsigned, 16 bit signed little-endian
  std::string cut;           // why the sound ends before its file does; empty when it does not
  size_t Frames() const {
    return channels > 0 && bits > 0 ? pcm.size() / (static_cast<size_t>(channels) * bits / 8) : 0;
  }
};

// The reasons the readers give for a file of their kind that they do not read, in the words
// an author can act on: what the file holds, then what is read.
// For an Ogg file (it begins "OggS") that vorbisfile finds no Vorbis stream in.
extern const char* const kNotVorbis;
// "6 channels: mono and stereo are read".
std::string ChannelRefusal(int channels);
// Why WAV samples of the format tag (an extensible format's sub-format already put in its
// place), channel count and sample size are not read ("24-bit samples: 8- and 16-bit PCM
// are read"); empty when they are.
std::string WavSampleRefusal(unsigned tag, int channels, int bits);
// Why a chained Ogg Vorbis file is not played past its stream `stream` (counted from 1),
// of another format than the first: "its stream 2 has 1 channel at 22050 Hz, the first 2
// channels at 44100 Hz"; empty when the formats are the same.
std::string ChainBreak(int stream, int channels, long rate, int firstChannels, long firstRate);

// Parses a WAV file held in memory. On failure returns false with the reason in error, which
// is empty when the bytes are no RIFF/WAVE file at all.
// A data chunk that claims more bytes than the file holds is cut to what is there.
bool ParseWav(const uint8_t* bytes, size_t size, TSoundData& out, std::string* error = nullptr);
// Decodes a whole Ogg Vorbis file held in memory into 16-bit samples. On failure returns false
// with the reason in error, which is empty when the bytes are no Ogg Vorbis file or damaged.
// A chain is decoded up to a stream whose format differs from the first (out.cut says so).
bool DecodeOggVorbis(const uint8_t* bytes, size_t size, TSoundData& out,
                     std::string* error = nullptr);
// Reads a WAV or Ogg Vorbis file whole. False when it cannot be read or used; with `why`,
// nothing is said and `why` gets the reason: the file's ("No such file or directory"), or
// that of a WAV or Ogg Vorbis file that is not read; empty for a file of neither kind. A
// sound that ends before its file does says so on standard error: "Could not load all of the
// sound <path>: <why>".
bool ReadSoundFile(const std::string& path, TSoundData& out, std::string* why = nullptr);
