// A sound device that is not there: lost while music plays, or missing when the game starts.
// The game says so once and plays on silent; each change of music tries the device again,
// silently while it stays gone, until it opens. OpenAL Soft's wave writer is the device: its
// file is a link the test points at a pipe (the device works while the test reads the pipe and
// is lost when it stops reading), at a folder that does not exist (the device cannot open) or
// at a plain file (the device works). Nothing waits on the mixer's timing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "media/media.h"
#include "platform/system/app.h"
#include "music_files.h"
#include "support/checks.h"
#include "support/files.h"

namespace {

using namespace mediatest;

const char* const kLostLine =
    "The sound device was lost; the game plays without sound until the music changes.\n";
const char* const kNoDeviceLine =
    "No sound device could be opened; the game plays without sound.\n";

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

// The wave writer's file, a link the test points where it wants the next device to write.
class WaveDevice {
public:
  explicit WaveDevice(const std::string& name)
      : dir_(testsupport::ScratchDir(name)), link_(dir_ + "/out.wav") {
    testsupport::WriteFileBytes(dir_ + "/alsoft.conf", "[wave]\nfile = " + link_ + "\n");
    music = dir_ + "/music.wav";
    testsupport::WriteFileBytes(music, Wav(PcmFormat(2, 44100, 16), Pattern(3 * 8192)));
  }
  std::string Conf() const { return dir_ + "/alsoft.conf"; }
  std::string music;

  void AimAt(const std::string& target) {
    std::filesystem::remove(link_);
    std::filesystem::create_symlink(target, link_);
  }
  // A pipe the test reads from; the device writing into it is lost once the test stops.
  int AimAtPipe() {
    const std::string pipe = dir_ + "/pipe";
    mkfifo(pipe.c_str(), 0600);
    AimAt(pipe);
    return open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  }
  void AimNowhere() { AimAt(dir_ + "/missing/out.wav"); }
  // A plain file: the device writes into it as long as it likes.
  std::string AimAtFile() {
    AimAt(dir_ + "/heard.wav");
    return dir_ + "/heard.wav";
  }

private:
  std::string dir_, link_;
};

// The changes of music after the device went: one while it is still gone plays nothing and
// says nothing; the next, once it is back, plays through it. Exits the child: 0 when so.
[[noreturn]] void ChangeMusicUntilTheDeviceIsBack(WaveDevice& device) {
  device.AimNowhere();
  TChannelPtr music = CreateAudioStream(device.music, 1, 1);
  if ((music && music->Kind() == "OpenAL") || AudioDriverName() != "Null") std::_Exit(10);
  StopChannel(music);
  const std::string heard = device.AimAtFile();
  music = CreateAudioStream(device.music, 1, 1);
  if (!music || music->Kind() != "OpenAL" || AudioDriverName() != "OpenAL") std::_Exit(11);
  // The device writes what it mixes into the file.
  if (!testsupport::WaitFor([&] {
        std::error_code error;
        const auto size = std::filesystem::file_size(heard, error);
        return !error && size > 44;
      })) {
    std::_Exit(12);
  }
  std::_Exit(0);
}

// The game in a child process, whose sound device is the wave writer.
class LostSoundDevice : public testing::Test {
protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  WaveDevice device{testing::UnitTest::GetInstance()->current_test_info()->name()};
  Env drivers{"ALSOFT_DRIVERS", "wave"};
  Env conf{"ALSOFT_CONF", device.Conf()};
};

TEST_F(LostSoundDevice, IsSaidOnceAndEachMusicChangeTriesItAgainUntilItOpens) {
  EXPECT_EXIT(
      {
        PlatformInit();  // the game sets SIGPIPE aside: the writer is told by EPIPE
        const int reader = device.AimAtPipe();
        AudioStreamModuleInit();
        if (reader < 0 || !SetAudioDriver("OpenAL")) std::_Exit(3);
        TChannelPtr music = CreateAudioStream(device.music, 1, 1);
        if (!music || music->Kind() != "OpenAL") std::_Exit(4);
        close(reader);  // the device's next write fails: it is lost
        // The refills notice it; those that follow say nothing more.
        if (!TickUntil([] { return AudioDriverName() == "Null"; })) std::_Exit(5);
        for (int i = 0; i < 20; ++i) TickUntil([] { return true; });
        if (ChannelPlaying(music)) std::_Exit(6);
        StopChannel(music);
        ChangeMusicUntilTheDeviceIsBack(device);
      },
      ::testing::ExitedWithCode(0), ::testing::Eq(std::string(kLostLine)));
}

// A device that comes back at a change of music and is lost again is not said again: the one
// line has said how the game goes on.
TEST_F(LostSoundDevice, LostAgainIsNotSaidAgain) {
  EXPECT_EXIT(
      {
        PlatformInit();
        AudioStreamModuleInit();
        int reader = device.AimAtPipe();
        if (reader < 0 || !SetAudioDriver("OpenAL")) std::_Exit(3);
        for (int loss = 1; loss <= 2; ++loss) {
          // The second music reopens the lost device, on a pipe read anew.
          if (loss == 2) reader = device.AimAtPipe();
          TChannelPtr music = CreateAudioStream(device.music, 1, 1);
          if (reader < 0 || !music || music->Kind() != "OpenAL") std::_Exit(4);
          close(reader);
          if (!TickUntil([] { return AudioDriverName() == "Null"; })) std::_Exit(5);
          StopChannel(music);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), ::testing::Eq(std::string(kLostLine)));
}

TEST_F(LostSoundDevice, OneMissingAtStartIsTriedAgainAtEachMusicChange) {
  EXPECT_EXIT(
      {
        device.AimNowhere();
        AudioStreamModuleInit();
        if (SetAudioDriver("OpenAL") || AudioDriverName() != "Null") std::_Exit(3);
        ChangeMusicUntilTheDeviceIsBack(device);
      },
      ::testing::ExitedWithCode(0), ::testing::Eq(std::string(kNoDeviceLine)));
}

}  // namespace
