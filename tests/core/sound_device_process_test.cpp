// The real program without a sound device, and with one that goes in play: one line of the
// game's own on standard error, none of the sound libraries' unless the user asked for them.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/checks.h"
#include "support/files.h"
#include "support/game_process.h"

namespace fs = std::filesystem;
using testsupport::GameProcess;

namespace {

const std::string kNoDevice = "No sound device could be opened; the game plays without sound.\n";
const std::string kLost =
    "The sound device was lost; the game plays without sound until the music changes.\n";

struct DeviceCase {
  const char* name;
  std::vector<std::string> env;  // besides the files' own settings below
  bool titleMusic;
  std::string said;  // the game's line on standard error
  bool quiet;        // and no line of the sound libraries
};

class SoundDevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(SoundDevice, IsSaidInOneLine) {
  const DeviceCase& c = GetParam();
  const std::string root = testsupport::ScratchDir("tree");
  const std::string program =
      testsupport::MakeGameTree(root, std::string(CORVEL_FIXTURES) + "/core_quest");
  if (c.titleMusic) {
    fs::copy_file(fs::path(CORVEL_BINARY_DIR) / "Resources" / "Music" / "menu.ogg",
                  fs::path(root) / "Resources" / "Music" / "menu.ogg");
  }
  // alsa-lib with no PCM defined, whatever the machine's sound cards; OpenAL Soft's wave
  // writer on a file that takes nothing.
  testsupport::WriteFileBytes(root + "/asound.conf", "");
  testsupport::WriteFileBytes(root + "/alsoft.conf", "[wave]\nfile = /dev/full\n");
  std::vector<std::string> env = {"ALSA_CONFIG_PATH=" + root + "/asound.conf",
                                  "ALSOFT_CONF=" + root + "/alsoft.conf"};
  env.insert(env.end(), c.env.begin(), c.env.end());
  GameProcess game(program, root + "/home", root, -1, env);
  ASSERT_TRUE(game.WaitForError(c.said)) << game.Error();
  // The game goes on to its title menu, and ends as "Yes" ends it.
  const fs::path working = fs::path(testsupport::GameUserDir(root)) / "Temporary Files";
  ASSERT_TRUE(testsupport::WaitFor([&] { return fs::exists(working / "second.map"); }));
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(), 0) << game.Error();
  // The quest has no images: the game names each on a line of its own; the sound line comes
  // once, and the libraries' lines (which begin with their names) only when asked for.
  int said = 0, library = 0;
  std::istringstream lines(game.Error());
  for (std::string line; std::getline(lines, line);) {
    said += line + "\n" == c.said ? 1 : 0;
    library += line.rfind("ALSA lib", 0) == 0 || line.rfind("AL lib", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(said, 1) << game.Error();
  if (c.quiet) EXPECT_EQ(library, 0) << game.Error();
  else EXPECT_GT(library, 0) << game.Error();
}

INSTANTIATE_TEST_SUITE_P(
    Start, SoundDevice,
    ::testing::Values(
        DeviceCase{"NoneOpens", {"ALSOFT_DRIVERS=alsa"}, true, kNoDevice, true},
        // A user who sets OpenAL Soft's log level hears both libraries as they are.
        DeviceCase{"NoneOpensWithTheUsersLogLevel",
                   {"ALSOFT_DRIVERS=alsa", "ALSOFT_LOGLEVEL=1"}, true, kNoDevice, false},
        DeviceCase{"LostWhileTheTitleMusicPlays", {"ALSOFT_DRIVERS=wave"}, true, kLost, true}),
    [](const ::testing::TestParamInfo<DeviceCase>& i) { return std::string(i.param.name); });

}  // namespace
