// The WAV reader: which headers it takes, and the bytes its fills deliver.
#include <gtest/gtest.h>
#include "media/media.h"
#include "music_files.h"
#include "support/files.h"

namespace {

using namespace mediatest;

// Each Open writes its bytes to a new file in the scratch folder, so the cases of one test never
// overwrite one another's files.
class WavReader : public ::testing::Test {
protected:
  void SetUp() override { dir_ = testsupport::ScratchDir("wav"); }
  TMusicPtr Open(const std::string& bytes, std::string* why = nullptr) {
    // The counter gives each call its own name: the first call writes music0.wav, the next
    // music1.wav.
    const std::string path = dir_ + "/music" + std::to_string(files_++) + ".wav";
    testsupport::WriteFileBytes(path, bytes);
    return Orvane_Loader_wav(path, why);
  }
  // `count` fills of `length` bytes, concatenated.
  static std::string Fill(TMusic& music, int length, int count = 1) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      // Each buffer starts as 0x7f bytes, so any byte that FillBuffer leaves unwritten shows up in
      // the result.
      std::string buffer(length, '\x7f');
      music.FillBuffer(reinterpret_cast<uint8_t*>(buffer.data()), length);
      out += buffer;
    }
    return out;
  }
  std::string dir_;
  int files_ = 0;
};

// A WAV that is refused says why, as an author acts on it; a file of another kind, or none,
// gives no reason of the WAV reader's.
TEST_F(WavReader, RefusesAnythingButAPcmWave) {
  const std::string fmt = PcmFormat(2, 44100, 16);
  const std::string data = Pattern(64);
  const std::string good = Wav(fmt, data);
  // Overwrites bytes of a copy of the good file at an offset and keeps its length: replaced(0,
  // "riff") changes only the four-byte tag at the start.
  auto replaced = [&](size_t at, const std::string& with) { return std::string(good).replace(at, with.size(), with); };
  // The extensible form: 22 more bytes, the last 16 naming the samples by a tag.
  const auto extensible = [&](int subTag, int bits) {
    // Format tag 65534 marks the extensible form. After it come the extra size 22, the valid bits,
    // a mask of 3, and then the sub-format tag with 14 filler bytes.
    return Wav(PcmFormat(2, 44100, bits, 65534) + U16(22) + U16(bits) + U32(3) + U16(subTag) +
                   std::string(14, '\x01'),
               data);
  };
  // Shared ending of the refusals that name a sample format the reader does not take.
  const std::string pcm = ": 8- and 16-bit PCM are read";
  const struct {
    const char* what;
    std::string bytes;
    std::string why;
  } refused[] = {
      {"Ogg", "OggS" + good.substr(4), ""},
      {"lower-case tag", replaced(0, "riff"), ""},
      {"big-endian form", replaced(0, "RIFX"), ""},
      {"not WAVE", replaced(8, "AVI "), ""},
      {"empty", "", ""},
      {"text", "RIFF is a container format", ""},
      {"float samples", Wav(PcmFormat(2, 44100, 32, 3), data), "32-bit float samples" + pcm},
      {"extensible float", extensible(3, 32), "32-bit float samples" + pcm},
      {"extensible 16-bit PCM", extensible(1, 16),
       "a WAV of the extensible format: music is read from plain PCM WAVs (format 1)"},
      {"A-law", Wav(PcmFormat(1, 8000, 8, 6), data), "samples of format 6" + pcm},
      {"24-bit", Wav(PcmFormat(2, 44100, 24), data), "24-bit samples" + pcm},
      {"extensible 24-bit", extensible(1, 24), "24-bit samples" + pcm},
      {"4-bit", Wav(PcmFormat(1, 44100, 4), data), "4-bit samples" + pcm},
      {"3 channels", Wav(PcmFormat(3, 44100, 16), data), "3 channels: mono and stereo are read"},
      {"0 channels", Wav(PcmFormat(0, 44100, 16), data), "0 channels: mono and stereo are read"},
      {"rate 0", Wav(PcmFormat(2, 0, 16), data),
       "a sample rate of 0 Hz: music is read at rates of 1 to 192000 Hz"},
      {"rate above 192000", Wav(PcmFormat(2, 192001, 16), data),
       "a sample rate of 192001 Hz: music is read at rates of 1 to 192000 Hz"},
      {"short format chunk",
       "RIFF" + U32(0) + "WAVE" + "fmt " + U32(14) + fmt.substr(0, 14) + "data" + U32(64) + data,
       "a WAV whose format chunk is cut short"},
      {"format chunk cut off by the end", "RIFF" + U32(0) + "WAVE" + "fmt " + U32(16) + fmt.substr(0, 10),
       "a WAV whose format chunk is cut short"},
      {"no format chunk", "RIFF" + U32(0) + "WAVE" + "data" + U32(64) + data, "a WAV without a format chunk"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    // Where a reason is expected, `why` starts as "stale", so the check proves the loader wrote
    // its reason. Where none is expected, it starts empty and must stay so.
    std::string why = "stale";
    if (r.why.empty()) why.clear();
    EXPECT_FALSE(Open(r.bytes, &why));
    EXPECT_EQ(why, r.why);
  }
  // A path with no file behind it is refused as well; no reason is asked for here.
  EXPECT_FALSE(Orvane_Loader_wav(dir_ + "/missing.wav"));
}

TEST_F(WavReader, FormatRateAndDataOfAcceptedFiles) {
  const std::string data = Pattern(1000);
  const std::string fmt = PcmFormat(2, 44100, 16);
  // The head stops before the format chunk's size, so each case supplies its own, such as 17 for
  // an odd-length chunk.
  const std::string head = "RIFF" + U32(0) + "WAVE" + "fmt ";
  const struct {
    const char* what;
    std::string bytes;
    int format, rate, size;
  } accepted[] = {
      {"8-bit mono", Wav(PcmFormat(1, 8000, 8), data), 200, 8000, 1000},
      {"16-bit mono", Wav(PcmFormat(1, 22050, 16), data), 201, 22050, 1000},
      {"8-bit stereo", Wav(PcmFormat(2, 11025, 8), data), 202, 11025, 1000},
      {"16-bit stereo", Wav(fmt, data), 203, 44100, 1000},
      {"192000 Hz", Wav(PcmFormat(2, 192000, 16), data), 203, 192000, 1000},
      {"18-byte format chunk", Wav(fmt + U16(0), data), 203, 44100, 1000},
      {"fact and LIST before data",
       Wav(fmt, data, "fact" + U32(4) + "abcd" + "LIST" + U32(2) + "xy"), 203, 44100, 1000},
      {"odd chunk padded", Wav(fmt, data, "note" + U32(3) + "abc" + '\0'), 203, 44100, 1000},
      {"odd chunk without its pad byte", Wav(fmt, data, "note" + U32(3) + "abc"), 203, 44100, 1000},
      {"odd format chunk padded", head + U32(17) + fmt + "x" + '\0' + "data" + U32(1000) + data,
       203, 44100, 1000},
      {"odd format chunk without its pad byte",
       head + U32(17) + fmt + "x" + "data" + U32(1000) + data, 203, 44100, 1000},
      {"part of a frame at the end", Wav(fmt, data + "xyz"), 203, 44100, 1000},
      {"no data chunk", head + U32(16) + fmt, 203, 44100, 0},
      {"data cut short", Wav(fmt, data).substr(0, 44 + 600), 203, 44100, 600},
      {"huge chunk", Wav(fmt, data, "junk" + U32(0xFFFFFFF0u)), 203, 44100, 0},
      // Chunks before the format chunk: a JUNK chunk keeps room for an RF64 header.
      {"JUNK before fmt",
       "RIFF" + U32(0) + "WAVE" + "JUNK" + U32(28) + std::string(28, '\0') + "fmt " + U32(16) +
           fmt + "data" + U32(1000) + data,
       203, 44100, 1000},
      {"LIST and odd chunk without its pad byte before fmt",
       "RIFF" + U32(0) + "WAVE" + "LIST" + U32(4) + "INFO" + "note" + U32(3) + "abc" + "fmt " +
           U32(16) + fmt + "data" + U32(1000) + data,
       203, 44100, 1000},
  };
  for (const auto& a : accepted) {
    SCOPED_TRACE(a.what);
    TMusicPtr music = Open(a.bytes);
    ASSERT_TRUE(music);
    // Each format code is 200, plus 1 for 16-bit, plus 2 for stereo: 8-bit mono is 200 and 16-bit
    // stereo is 203.
    EXPECT_EQ(music->Geti(4), a.format);
    EXPECT_EQ(music->Geti(5), a.rate);
    // The size counts only whole frames that the file really holds. A file cut after 44 + 600
    // bytes gives 600, and a trailing "xyz" is dropped. A huge chunk before the data hides the
    // data, so the size is 0.
    EXPECT_EQ(music->Geti(1), a.size);
    // A new reader sits at offset 0, and Geti(7) starts at 1: the looping that later tests turn
    // off with Seti(7, 0).
    EXPECT_EQ(music->Geti(2), 0);
    EXPECT_EQ(music->Geti(3), 0);
    EXPECT_EQ(music->Geti(7), 1);
    // Fills start at the first byte of the data.
    if (a.size > 0) {
      EXPECT_EQ(Fill(*music, 10), data.substr(0, 10));
    }
  }
}

TEST_F(WavReader, LoopingFillsGoOnFromTheLoopPointInTheSameBuffer) {
  const std::string data = Pattern(10000);
  TMusicPtr music = Open(Wav(PcmFormat(2, 44100, 16), data));
  ASSERT_TRUE(music);
  // The first fill of 8192 takes the start of the 10000 bytes and moves the read offset, Geti(2),
  // to 8192.
  EXPECT_EQ(Fill(*music, 8192), data.substr(0, 8192));
  EXPECT_EQ(music->Geti(2), 8192);
  // The last 1808 bytes, then the data again from its first byte.
  EXPECT_EQ(Fill(*music, 8192), data.substr(8192) + data.substr(0, 8192 - 1808));
  // 8192 - 1808 = 6384: the offset after the wrap.
  EXPECT_EQ(music->Geti(2), 8192 - 1808);
  // Three more fills go on without a seam. They equal the data repeated four times, read from
  // offset 6384 for 24576 bytes.
  EXPECT_EQ(Fill(*music, 8192, 3), (data + data + data + data).substr(8192 - 1808, 3 * 8192));
  // A fill of length 0 returns nothing.
  EXPECT_EQ(Fill(*music, 0), std::string());
  // A piece shorter than the buffer is repeated within it.
  TMusicPtr tiny = Open(Wav(PcmFormat(1, 44100, 8), data.substr(0, 3)));
  ASSERT_TRUE(tiny);
  // The 3-byte piece repeats three times and then starts a fourth, so 10 bytes leave the offset at
  // 10 mod 3 = 1.
  EXPECT_EQ(Fill(*tiny, 10), std::string("\0\1\2\0\1\2\0\1\2\0", 10));
  EXPECT_EQ(tiny->Geti(2), 1);
}

TEST_F(WavReader, WithoutLoopingTheRestIsSilenceAndTheReaderRewinds) {
  const struct {
    const char* what;
    int channels, bits;
    size_t bytes;
    char silence;
  } cases[] = {
      {"exactly one buffer", 2, 16, 8192, '\0'},  // the first fill already reaches the end
      {"16-bit", 2, 16, 1000, '\0'},
      {"8-bit", 1, 8, 1000, '\x80'},  // unsigned samples: silence is their middle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string data = Pattern(c.bytes);
    TMusicPtr music = Open(Wav(PcmFormat(c.channels, 44100, c.bits), data));
    ASSERT_TRUE(music);
    // Looping is turned off and the music is marked as playing before the fill, so reaching the
    // end stops it.
    music->Seti(7, 0);
    music->PlayStatus = 1;
    // Whatever the data does not fill becomes silence. In the one-buffer case that is 8192 - 8192
    // = 0 bytes.
    EXPECT_EQ(Fill(*music, 8192), data + std::string(8192 - c.bytes, c.silence));
    // Reaching the end clears Geti(3) and puts the offset back at 0, so the next fill starts again
    // from the first byte.
    EXPECT_EQ(music->Geti(3), 0);
    EXPECT_EQ(music->Geti(2), 0);
    EXPECT_EQ(Fill(*music, 100), data.substr(0, 100));  // filled again from the loop point
  }
}

TEST_F(WavReader, EmptyDataDeliversSilence) {
  // A format chunk followed only by a LIST chunk: no data at all.
  TMusicPtr music = Open("RIFF" + U32(0) + "WAVE" + "fmt " + U32(16) + PcmFormat(2, 44100, 16) + "LIST" + U32(4) + "abcd");
  ASSERT_TRUE(music);
  // While looping, every fill is 16-bit silence, which is zero bytes.
  EXPECT_EQ(Fill(*music, 64, 2), std::string(128, '\0'));
  music->Seti(7, 0);
  music->PlayStatus = 1;
  Fill(*music, 64);
  // Without looping, a fill of the empty data still ends it, as at the end of a real piece.
  EXPECT_EQ(music->Geti(3), 0);
}

}  // namespace
