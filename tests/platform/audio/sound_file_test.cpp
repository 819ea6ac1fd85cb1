// Sound effects' files read whole: the reason a WAV or Ogg file of a kind that is not read
// gives, and chained Ogg Vorbis files, which are read up to a stream of another format.
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/sound_data.h"
#include "support/files.h"
#include "support/sounds.h"

namespace {

using namespace std::string_literals;
using testsupport::OggVorbis;

// An Ogg file of one page holding one packet, as a codec's first header: the Ogg framing is
// right, what is inside it is not Vorbis.
std::string OggOfOnePacket(std::string packet) {
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  ogg_packet p{};
  p.packet = reinterpret_cast<unsigned char*>(packet.data());
  p.bytes = static_cast<long>(packet.size());
  p.b_o_s = 1;
  ogg_stream_packetin(&os, &p);
  ogg_page page;
  std::string out;
  while (ogg_stream_flush(&os, &page)) {
    out.append(reinterpret_cast<const char*>(page.header), page.header_len);
    out.append(reinterpret_cast<const char*>(page.body), page.body_len);
  }
  ogg_stream_clear(&os);
  return out;
}

class SoundFile : public testing::Test {
protected:
  void SetUp() override { dir_ = testsupport::ScratchDir("sounds"); }
  std::string Save(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    testsupport::WriteFileBytes(path, bytes);
    return path;
  }
  std::string dir_;
};

TEST_F(SoundFile, OggFilesThatAreNotReadSayWhy) {
  const struct {
    const char* name;
    std::string bytes;
    std::string why;
  } cases[] = {
      {"opus.ogg", OggOfOnePacket("OpusHead\x01\x02\x38\x01\x80\xbb\0\0\0\0\0"s),
       "an Ogg file without Vorbis sound: Ogg Vorbis is read"},
      {"three.ogg", OggVorbis(3, 44100, 2000), "3 channels: mono and stereo are read"},
      {"text.ogg", "no sound here", NotASound()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why = "stale";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadSound(Save(c.name, c.bytes), 0, &why));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(why, c.why);
  }
}

// Each stream of a chain after the first is read while it has the first's channels and rate;
// one of another format ends the sound there, said once on standard error.
TEST_F(SoundFile, ChainedOggIsReadUpToAStreamOfAnotherFormat) {
  const std::string first = OggVorbis(2, 44100, 4410, 440, 1);
  const std::string cut = "Could not load all of the sound ";
  const struct {
    const char* name;
    std::string bytes;
    size_t frames;
    std::string said;  // after the path
  } cases[] = {
      {"same.ogg", first + OggVorbis(2, 44100, 3000, 660, 2), 7410, ""},
      {"mono.ogg", first + OggVorbis(1, 44100, 3000, 660, 2), 4410,
       ": its stream 2 has 1 channel at 44100 Hz, the first 2 channels at 44100 Hz"},
      {"slower.ogg", first + OggVorbis(2, 22050, 3000, 660, 2) + OggVorbis(2, 44100, 100, 440, 3),
       4410, ": its stream 2 has 2 channels at 22050 Hz, the first 2 channels at 44100 Hz"},
      {"third.ogg", first + OggVorbis(2, 44100, 100, 660, 2) +
                        OggVorbis(1, 8000, 100, 440, 3),
       4510, ": its stream 3 has 1 channel at 8000 Hz, the first 2 channels at 44100 Hz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Save(c.name, c.bytes);
    testing::internal::CaptureStderr();
    const TSoundPtr sound = LoadSound(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said.empty() ? "" : cut + path + c.said + "\n");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->rate, 44100);
    EXPECT_EQ(sound->sampleCount, c.frames);
  }
}

}  // namespace
