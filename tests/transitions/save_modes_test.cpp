// Saves that cannot finish: over a slot or save folder that the file modes keep as it is (a
// copy from read-only media leaves it so), and with a step after the commit failing. The old
// save stays byte for byte, standard error names the file and the reason, and the next start
// lists and loads the old save, also once the mode is mended.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <vector>

#include "platform/files/files.h"
#include "screens/save_slots.h"
#include "support/checks.h"
#include "support/file_modes.h"
#include "support/files.h"
#include "transitions/save_folder.h"
#include "transitions/transit_world.h"
#include "transitions/transitions.h"

namespace fs = std::filesystem;
using testsupport::EndsWith;
using testsupport::FolderBytes;
using testsupport::HasLine;

namespace {

constexpr int kAlphaGold = 111, kOmegaGold = 222;

class SaveModes : public TransitWorld {
protected:
  void SetUp() override {
    TransitWorld::SetUp();
    currentMap->LoadMap(settings->tempDir + "a.map");
    npcList.AddLast(npcType[0]->CopyActor("g1", 40, 50));
    testsupport::WriteFileBytes(settings->tempDir + "save.png", "thumbnail");
  }
  void TearDown() override {
    MendModes();
    TransitWorld::TearDown();
  }
  void ReadOnly(const std::string& folder) {
    chmod(folder.c_str(), 0555);
    readOnly.push_back(folder);
  }
  void MendModes() {
    for (const std::string& folder : readOnly) chmod(folder.c_str(), 0755);
    readOnly.clear();
  }
  int Save(const std::string& name) { return SaveGame(SaveRecordPath(1, name), SlotFolder(1)); }

  // ALPHA saved into slot 2 (index 1), then the game goes on.
  void SaveAlpha() {
    player->gold = kAlphaGold;
    ASSERT_EQ(Save("ALPHA"), 1);
    alpha = FolderBytes(settings->saveDir);
    player->gold = kOmegaGold;
    currentMap->mapTile[3][3].tileID = kMarkTile;
  }

  // What the next start finds: it says nothing, lists ALPHA, finds the save folder as ALPHA
  // left it, and loads ALPHA.
  void ExpectAlphaAfterRestart() {
    testing::internal::CaptureStderr();
    const std::string listed = ListSaveSlots().name[1];
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(listed, "ALPHA");
    EXPECT_EQ(FolderBytes(settings->saveDir), alpha);
    player->gold = 0;
    ASSERT_EQ(LoadGame(SaveRecordPath(1, "ALPHA"), SlotFolder(1)), 1);
    EXPECT_EQ(player->gold, kAlphaGold);
    EXPECT_EQ(currentMap->mapTile[3][3].tileID, kGreenTile);
  }

  std::vector<std::string> readOnly;
  std::map<std::string, std::string> alpha;
};

TEST_F(SaveModes, ASaveOverAReadOnlyFolderKeepsTheOldSaveAndSaysWhy) {
  testsupport::FileModesInForce modes;
  if (!modes.InForce()) GTEST_SKIP() << modes.Why();
  const struct {
    const char* name;
    std::string folder;  // made read-only
    std::string named;   // the path that standard error names
  } cases[] = {
      {"a read-only slot folder", SlotFolder(1), SlotFolder(1)},
      {"a read-only save folder", settings->saveDir, StagingFolder(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(settings->saveDir);
    fs::create_directory(settings->saveDir);
    SaveAlpha();
    ReadOnly(c.folder);

    testing::internal::CaptureStderr();
    const int saved = Save("OMEGA");
    const std::string said = testing::internal::GetCapturedStderr();
    if (saved == 1) {
      // Saved after all: the new save is whole.
      EXPECT_EQ(ListSaveSlots().name[1], "OMEGA");
      EXPECT_EQ(FolderBytes(SlotFolder(1)), FolderBytes(settings->tempDir));
      MendModes();
      continue;
    }
    EXPECT_EQ(FolderBytes(settings->saveDir), alpha);
    EXPECT_TRUE(HasLine(said, [&](const std::string& line) {
      return line.find(c.named) != std::string::npos && EndsWith(line, ": Permission denied");
    })) << said;
    ExpectAlphaAfterRestart();
    MendModes();
    ExpectAlphaAfterRestart();
  }
}

// Something in the way of a step after the commit: a folder made at one of the new save's
// names once the commit folder stands. The commit is taken back; the old slot folder comes
// back at once, or, when the folder in the way holds its name, at the next start after the
// folder has gone.
const std::string* blockedPath = nullptr;
void BlockAfterTheCommit() {
  if (!blockedPath || !fs::exists(CommitFolder(1)) || fs::exists(*blockedPath)) return;
  fs::create_directories(*blockedPath + "/in the way");
}

TEST_F(SaveModes, AStepAfterTheCommitThatFailsPutsTheOldSaveBack) {
  const struct {
    const char* name;
    bool putBackAtOnce;
  } cases[] = {{"1", false}, {"1.OMEGA.sav.lua", true}, {"1.OMEGA.sav", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(settings->saveDir);
    fs::create_directory(settings->saveDir);
    SaveAlpha();
    const std::string blocked = settings->saveDir + c.name;
    blockedPath = &blocked;
    SetFileStepHook(BlockAfterTheCommit);
    testing::internal::CaptureStderr();
    const int saved = Save("OMEGA");
    const std::string said = testing::internal::GetCapturedStderr();
    SetFileStepHook(nullptr);
    blockedPath = nullptr;

    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(HasLine(said, [&](const std::string& line) {
      return line.rfind("Could not rename ", 0) == 0 &&
             line.find(" to " + blocked + ": ") != std::string::npos &&
             (line.find("could not be put back") == std::string::npos) == c.putBackAtOnce;
    })) << said;
    ASSERT_TRUE(fs::exists(blocked + "/in the way"));
    fs::remove_all(blocked);
    if (c.putBackAtOnce) {
      EXPECT_EQ(FolderBytes(settings->saveDir), alpha);
    }
    ExpectAlphaAfterRestart();
  }
}

}  // namespace
