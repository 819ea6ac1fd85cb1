// A sound device that goes while music plays: the game says so once and plays on silent, and
// the next change of music opens the device again. OpenAL Soft's wave writer aimed at
// /dev/full is a device that fails for real as soon as it mixes.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "media/media.h"
#include "music_files.h"
#include "support/checks.h"
#include "support/files.h"

namespace {

using namespace mediatest;

const char* const kLostLine =
    "The sound device was lost; the game plays without sound until the music changes.\n";

// Sets environment variables for the death tests' children, and puts them back.
class Env {
public:
  Env(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~Env() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Ticks of the shared refill timer until the condition holds.
bool TickUntil(const std::function<bool()>& condition) {
  return testsupport::WaitFor([&] {
    PostEvent(EVENT_TIMERTICK, 1, 0, 0, TAudioStream::Timer);
    FlushEvents();
    return condition();
  });
}

TEST(LostSoundDevice, IsSaidOnceAndTheNextMusicOpensItAgain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string dir = testsupport::ScratchDir("lost");
  const std::string wav = dir + "/music.wav";
  testsupport::WriteFileBytes(wav, Wav(PcmFormat(2, 44100, 16), Pattern(3 * 8192)));
  testsupport::WriteFileBytes(dir + "/alsoft.conf", "[wave]\nfile = /dev/full\n");
  Env drivers("ALSOFT_DRIVERS", "wave");
  Env conf("ALSOFT_CONF", dir + "/alsoft.conf");
  EXPECT_EXIT(
      {
        AudioStreamModuleInit();
        if (!SetAudioDriver("OpenAL")) std::_Exit(3);
        TChannelPtr music = CreateAudioStream(wav, 1, 1);
        if (!music) std::_Exit(4);
        // Lost at its first mix; the refills go on, saying nothing more.
        if (!TickUntil([] { return AudioDriverName() == "Null"; })) std::_Exit(5);
        for (int i = 0; i < 20; ++i) TickUntil([] { return true; });
        if (ChannelPlaying(music)) std::_Exit(6);
        StopChannel(music);
        music = CreateAudioStream(wav, 1, 1);
        std::_Exit(music && music->Kind() == "OpenAL" && AudioDriverName() == "OpenAL" ? 0 : 7);
      },
      ::testing::ExitedWithCode(0), ::testing::Eq(std::string(kLostLine)));
}

}  // namespace
