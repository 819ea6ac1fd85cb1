// A process that ends while music plays: whatever still holds a music stream lets go of it
// after the audio layer itself has gone, and that must end the process quietly.
#include <gtest/gtest.h>
#include <cstdlib>
#include "core/globals.h"
#include "media/media.h"
#include "music_files.h"
#include "support/files.h"

namespace {

using namespace mediatest;

struct EndCase {
  const char* name;
  bool stopped;  // the stream was stopped before the end, as a stopped track is
  bool viaEnd;   // the platform's End (shutdown callbacks first) rather than a plain exit
};

class EndWithMusic : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndWithMusic, ExitsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string dir = testsupport::ScratchDir("teardown");
  const std::string wav = dir + "/music.wav";
  testsupport::WriteFileBytes(wav, Wav(PcmFormat(2, 44100, 16), Pattern(3 * 8192)));
  const EndCase c = GetParam();
  EXPECT_EXIT(
      {
        if (!SetAudioDriver("OpenAL")) std::_Exit(3);
        musicChannel = CreateAudioStream(wav, 1, 1);
        if (!musicChannel) std::_Exit(4);
        if (c.stopped) StopChannel(musicChannel);
        if (c.viaEnd) End();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Music, EndWithMusic,
    ::testing::Values(EndCase{"Playing", false, false}, EndCase{"Stopped", true, false},
                      EndCase{"PlayingThroughEnd", false, true},
                      EndCase{"StoppedThroughEnd", true, true}),
    [](const ::testing::TestParamInfo<EndCase>& i) { return std::string(i.param.name); });

}  // namespace
