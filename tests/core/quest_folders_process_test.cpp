// The real program names each quest folder that the user cannot read at start-up, with the
// reason, on standard error: whatever the folder holds would otherwise be missed without a
// word (an unreadable map folder gives a working folder without maps).
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/checks.h"
#include "support/file_modes.h"
#include "support/files.h"
#include "support/game_process.h"

namespace fs = std::filesystem;

namespace {

TEST(QuestFoldersProcess, UnreadableFoldersAreNamedAtStart) {
  const std::string root = testsupport::ScratchDir("tree");
  const std::string program =
      testsupport::MakeGameTree(root, std::string(CORVEL_FIXTURES) + "/core_quest");
  // No permission at all, or a listing without the right to reach what it lists.
  const fs::perms none = fs::perms::none, listOnly = fs::perms::owner_read | fs::perms::owner_write;
  const struct {
    const char* folder;
    const char* kind;
    fs::perms mode;
  } cases[] = {{"Maps", "map", none},
               {"Images", "image", listOnly},
               {"Sounds", "sound", none},
               {"Music", "music", listOnly},
               {"Triggers", "trigger", none}};
  std::vector<std::unique_ptr<testsupport::TemporaryMode>> modes;
  for (const auto& c : cases)
    modes.push_back(
        std::make_unique<testsupport::TemporaryMode>(root + "/Resources/" + c.folder, c.mode));
  std::string said;
  {
    const testsupport::FileModesInForce inForce;
    if (!inForce.InForce()) GTEST_SKIP() << inForce.Why();
    testsupport::GameProcess game(program, root + "/home", root);
    // The last of the five lines; the game goes on, and ends as it is asked to.
    EXPECT_TRUE(game.WaitForError("Could not read the trigger folder ")) << game.Error();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 0) << game.Error();
    said = game.Error();
  }
  for (const auto& c : cases) {
    const std::string line = std::string("Could not read the ") + c.kind + " folder " + root +
                             "/bin/../Resources/" + c.folder + "/: Permission denied";
    EXPECT_TRUE(testsupport::HasLine(said, [&](const std::string& l) { return l == line; }))
        << line << "\n" << said;
  }
}

}  // namespace
