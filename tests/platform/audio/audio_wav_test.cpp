// The WAV chunk parser: the formats it takes, the chunks it skips and the files it refuses.
#include <gtest/gtest.h>

#include "audio_wav.h"
#include "platform/audio/sound_data.h"

namespace {

struct FormatCase {
  int channels, bits, rate;
};

class WavFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, ParseToTheSameSamples) {
  const FormatCase& c = GetParam();
  std::vector<uint8_t> samples;
  for (int i = 0; i < 12 * c.channels * c.bits / 8; ++i) samples.push_back(static_cast<uint8_t>(i * 7));
  std::vector<uint8_t> file = PcmWav(c.channels, c.rate, c.bits, samples);
  TSoundData sound;
  std::string error;
  ASSERT_TRUE(ParseWav(file.data(), file.size(), sound, &error)) << error;
  EXPECT_EQ(sound.channels, c.channels);
  EXPECT_EQ(sound.bits, c.bits);
  EXPECT_EQ(sound.rate, c.rate);
  EXPECT_EQ(sound.pcm, samples);
  EXPECT_EQ(sound.Frames(), 12u);
}

INSTANTIATE_TEST_SUITE_P(PcmKinds, WavFormats,
                         testing::Values(FormatCase{1, 8, 11025}, FormatCase{2, 8, 22050},
                                         FormatCase{1, 16, 44100}, FormatCase{2, 16, 48000}));

TEST(WavChunks, OtherChunksAndOddPaddingAreSkipped) {
  std::vector<uint8_t> samples{1, 2, 3, 4};
  std::vector<uint8_t> file = RiffFile({{"LIST", {9, 9, 9}},  // odd length: one pad byte
                                        {"fmt ", FmtBody(1, 1, 8000, 16)},
                                        {"fact", {0, 0, 0, 0}},
                                        {"data", samples}});
  TSoundData sound;
  ASSERT_TRUE(ParseWav(file.data(), file.size(), sound));
  EXPECT_EQ(sound.pcm, samples);
}

TEST(WavChunks, DataBeforeFormatIsFound) {
  std::vector<uint8_t> samples{10, 20};
  std::vector<uint8_t> file = RiffFile({{"data", samples}, {"fmt ", FmtBody(1, 1, 8000, 8)}});
  TSoundData sound;
  ASSERT_TRUE(ParseWav(file.data(), file.size(), sound));
  EXPECT_EQ(sound.pcm, samples);
}

TEST(WavChunks, DataClaimingMoreThanTheFileIsCutToWholeFrames) {
  // Seven bytes of 16-bit stereo are one whole frame and three bytes of the next.
  std::vector<uint8_t> samples{1, 2, 3, 4, 5, 6, 7};
  TWavChunk data{"data", samples, 100000};
  std::vector<uint8_t> file = RiffFile({{"fmt ", FmtBody(1, 2, 44100, 16)}, data});
  file.pop_back();  // no pad byte after a cut chunk
  TSoundData sound;
  ASSERT_TRUE(ParseWav(file.data(), file.size(), sound));
  EXPECT_EQ(sound.pcm, (std::vector<uint8_t>{1, 2, 3, 4}));
}

// The extensible form of a format chunk, naming its samples by the tag of its sub-format.
std::vector<uint8_t> Extensible(int subTag, int channels, int bits) {
  std::vector<uint8_t> body = FmtBody(0xFFFE, channels, 48000, bits);
  const uint8_t more[24] = {22, 0, static_cast<uint8_t>(bits), 0, 3, 0, 0, 0,
                            static_cast<uint8_t>(subTag), 0, 0, 0, 0, 0, 0x10, 0};
  body.insert(body.end(), more, more + 24);
  return body;
}

// Each refusal in the words an author acts on; a file that is no RIFF/WAVE at all has no
// reason of the WAV reader's.
TEST(WavErrors, RefusedWithAReason) {
  const std::vector<uint8_t> s{0, 0, 0, 0};
  std::vector<uint8_t> shortFmt = FmtBody(1, 1, 8000, 8);
  shortFmt.resize(10);
  const auto wav = [&](const std::vector<uint8_t>& fmt) { return RiffFile({{"fmt ", fmt}, {"data", s}}); };
  const std::string pcm = ": 8- and 16-bit PCM are read";
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    std::string why;
  } cases[] = {
      {"empty", {}, ""},
      {"not RIFF", std::vector<uint8_t>{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, ""},
      {"not WAVE", RiffFile({{"fmt ", FmtBody(1, 1, 8000, 8)}, {"data", s}}, "AVI "), ""},
      {"no fmt", RiffFile({{"data", s}}), "a WAV without a format chunk"},
      {"no data", RiffFile({{"fmt ", FmtBody(1, 1, 8000, 8)}}), "a WAV without a data chunk"},
      {"fmt too short", wav(shortFmt), "a WAV whose format chunk is cut short"},
      {"float samples", wav(FmtBody(3, 1, 8000, 32)), "32-bit float samples" + pcm},
      {"extensible float", wav(Extensible(3, 2, 32)), "32-bit float samples" + pcm},
      {"mu-law", wav(FmtBody(7, 1, 8000, 8)), "samples of format 7" + pcm},
      {"24 bit", wav(FmtBody(1, 1, 8000, 24)), "24-bit samples" + pcm},
      {"extensible 24 bit", wav(Extensible(1, 2, 24)), "24-bit samples" + pcm},
      {"three channels", wav(FmtBody(1, 3, 8000, 8)), "3 channels: mono and stereo are read"},
      {"rate 0", wav(FmtBody(1, 1, 0, 8)), "a sample rate of 0 Hz: rates of 1 to 1000000 Hz are read"},
  };
  for (const auto& c : cases) {
    TSoundData sound;
    std::string error = "stale";
    EXPECT_FALSE(ParseWav(c.file.data(), c.file.size(), sound, &error)) << c.what;
    EXPECT_EQ(error, c.why) << c.what;
  }
}

}  // namespace
