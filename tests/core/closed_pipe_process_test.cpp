// A reader that goes away ends nothing: the real program whose standard output, standard error
// or sound device writes into a pipe whose reader closes (a launcher's log, `corvel | head -n 1`)
// plays on, its lines dropped or its sound device lost, and ends with status 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/checks.h"
#include "support/files.h"
#include "support/game_process.h"

namespace fs = std::filesystem;
using testsupport::GameProcess;

namespace {

// Reads from the pipe until a line has come whole, or (with `sound`) until the wave writer's
// samples are no longer silent: the title music plays through it. False when the time ran
// out first.
bool ReadFirst(int reader, bool sound) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::string wave;
  while (std::chrono::steady_clock::now() < end) {
    pollfd ready{reader, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char byte;
    while (read(reader, &byte, 1) == 1) {
      if (!sound) {
        if (byte == '\n') return true;
        continue;
      }
      wave += byte;
      const size_t data = wave.find("data");
      if (data != std::string::npos && wave.size() > data + 8 && byte != 0) return true;
    }
  }
  return false;
}

// Far more than a pipe holds, so that the game still writes when its reader has gone.
std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

const char* const kNothing = "does nothing: music.dat has no track 99";
const char* const kLost =
    "The sound device was lost; the game plays without sound until the music changes.\n";

struct PipeCase {
  const char* name;
  const char* pipe;  // the file in the scratch folder that is a pipe
  std::string setup;  // the setup script
  bool sound;  // the wave writer writes into the pipe; the reader goes once the music plays
  // What shows that the game went on after the reader left: a text on standard error, or
  // (when that is the pipe) on standard output.
  std::string goesOn;
};

class ClosedPipe : public ::testing::TestWithParam<PipeCase> {};

TEST_P(ClosedPipe, EndsNothing) {
  const PipeCase& c = GetParam();
  const std::string root = testsupport::ScratchDir("tree");
  const std::string program =
      testsupport::MakeGameTree(root, std::string(CORVEL_FIXTURES) + "/core_quest");
  testsupport::WriteFileBytes(root + "/Resources/Triggers/setup.lua", c.setup);
  const std::string pipe = root + "/" + c.pipe;
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Not inherited: the game must hold no reader of its own pipe.
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::vector<std::string> env;
  if (c.sound) {
    fs::copy_file(fs::path(CORVEL_BINARY_DIR) / "Resources" / "Music" / "menu.ogg",
                  fs::path(root) / "Resources" / "Music" / "menu.ogg");
    // Without dither the samples stay 0 until the music plays.
    testsupport::WriteFileBytes(
        root + "/alsoft.conf",
        "sample-type = int16\ndither = false\n[wave]\nfile = " + pipe + "\n");
    env = {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + root + "/alsoft.conf"};
  }
  GameProcess game(program, root + "/home", root, -1, env);
  const bool read = ReadFirst(reader, c.sound);
  close(reader);
  ASSERT_TRUE(read);
  const bool errorIsPipe = std::string(c.pipe) == "stderr.txt";
  if (errorIsPipe) {
    EXPECT_TRUE(testsupport::WaitFor(
        [&] { return game.Output().find(c.goesOn) != std::string::npos; }))
        << game.Output();
  } else {
    EXPECT_TRUE(game.WaitForError(c.goesOn)) << game.Error();
  }
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(), 0);
  if (c.sound) {
    const std::string said = game.Error();
    EXPECT_EQ(said.find(kLost), said.rfind(kLost)) << said;  // said once
  }
}

INSTANTIATE_TEST_SUITE_P(
    Game, ClosedPipe,
    ::testing::Values(
        PipeCase{"StandardOutput", "stdout.txt",
                 "for i = 1, 20000 do print('line ' .. i) end\nPlayMusic(99)\n", false,
                 std::string("at line 2 ") + kNothing},
        PipeCase{"StandardError", "stderr.txt",
                 Repeated("PlayMusic(99)\n", 5000) + "print('set up')\n", false, "set up\n"},
        PipeCase{"SoundDevice", "sound.wav", "", true, kLost}),
    [](const ::testing::TestParamInfo<PipeCase>& i) { return std::string(i.param.name); });

}  // namespace
