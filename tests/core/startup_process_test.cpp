// Fatal start-up errors of the real program: folders that cannot be made end it with the
// message and the reason on standard error, then in a box that waits to be closed (here a
// signal ends it, as closing it does), and exit status -1; a working folder that cannot be
// emptied ends it with the reason the same way.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/checks.h"
#include "support/file_modes.h"
#include "support/files.h"
#include "support/game_process.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status = -1;  // exit status, -1 when the process did not exit normally
  std::string err;
  bool waited = false;  // the game stayed, its box open, once the reason was said
};

class StartupProcess : public ::testing::Test {
protected:
  void SetUp() override {
    root = testsupport::ScratchDir("startup");
    fs::create_directories(root / "home");
  }

  // Runs the game with HOME set to `home`, or with HOME unset when `home` is empty.
  Outcome Run(const std::string& home) {
    fs::remove(root / "stderr.txt");  // an earlier run's, which would pass for this one's
    testsupport::GameProcess game(std::string(CORVEL_BINARY_DIR) + "/bin/corvel", home,
                                  root.string());
    Outcome o;
    if (testsupport::WaitFor([&] { return !game.Error().empty() || !game.Running(); })) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      o.waited = game.Running();
    }
    game.Signal(SIGTERM);
    o.status = game.Wait();
    o.err = game.Error();
    return o;
  }
  // The game's text, and the reason on a line of its own.
  static std::string Message(const std::string& folder, const std::string& why) {
    return "Could not create the " + folder +
           " folder.  Please ensure that you have the appropriate permissions to create this "
           "folder.\n\t" + why + "\n";
  }
  fs::path root;
};

TEST_F(StartupProcess, NoDocumentsFolder) {
  const std::string home = (root / "home").string();
  const Outcome o = Run(home);
  EXPECT_EQ(o.status, 255);
  EXPECT_TRUE(o.waited);
  EXPECT_NE(o.err.find(Message(home + "/Documents/Corvel User Data", "No such file or directory")),
            std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(root / "home" / "Documents"));
}

TEST_F(StartupProcess, HomeUnsetMeansTheRoot) {
  if (fs::exists("/Documents")) GTEST_SKIP() << "/Documents exists on this machine";
  const Outcome o = Run("");
  EXPECT_EQ(o.status, 255);
  EXPECT_TRUE(o.waited);
  EXPECT_NE(o.err.find(Message("/Documents/Corvel User Data", "HOME is not set")),
            std::string::npos) << o.err;
}

// Under the user's own file modes: a Documents folder that the user may not write in, and
// a working folder whose files the user may not remove.
TEST_F(StartupProcess, FoldersTheUserMayNotWriteInSayWhy) {
  const fs::path documents = root / "home" / "Documents", user = documents / "Corvel User Data";
  const struct {
    const char* name;
    fs::path locked;  // holds a file, and is made read-only
    std::string said;
  } cases[] = {
      {"Documents", documents, Message(user.string(), "Permission denied")},
      {"the working folder", user / "Temporary Files",
       "Could not empty the working folder " + user.string() +
           "/Temporary Files/: Permission denied\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(documents);
    fs::create_directories(c.locked);
    testsupport::WriteFileBytes((c.locked / "left.map").string(), "an earlier game's");
    const testsupport::TemporaryMode readOnly(c.locked,
                                              fs::perms::owner_read | fs::perms::owner_exec);
    Outcome o;
    {
      const testsupport::FileModesInForce modes;
      if (!modes.InForce()) GTEST_SKIP() << modes.Why();
      o = Run((root / "home").string());
    }
    EXPECT_EQ(o.status, 255);
    EXPECT_TRUE(o.waited);
    EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
    EXPECT_TRUE(fs::exists(c.locked / "left.map"));
  }
}

// A plain file where a folder should be: the folders before it are made, in order.
struct BlockedCase {
  const char* name;
  const char* blocked;  // under the user folder
  bool saveMade;
};

class StartupBlocked : public StartupProcess, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(StartupBlocked, PlainFileInTheWay) {
  const fs::path user = root / "home" / "Documents" / "Corvel User Data";
  fs::create_directories(user);
  std::ofstream(user / GetParam().blocked) << "in the way";
  const Outcome o = Run((root / "home").string());
  EXPECT_EQ(o.status, 255);
  EXPECT_TRUE(o.waited);
  EXPECT_NE(o.err.find(Message(user.string() + "/" + GetParam().blocked + "/", "File exists")),
            std::string::npos) << o.err;
  EXPECT_TRUE(fs::is_regular_file(user / "config.dat"));
  EXPECT_EQ(fs::is_directory(user / "Save"), GetParam().saveMade);
}

INSTANTIATE_TEST_SUITE_P(Folders, StartupBlocked,
                         ::testing::Values(BlockedCase{"Save", "Save", false},
                                           BlockedCase{"Working", "Temporary Files", true}),
                         [](const ::testing::TestParamInfo<BlockedCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
