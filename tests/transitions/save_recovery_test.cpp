// Start-up finishes only this game's own saves that were cut short. Staging and commit
// folders that came from elsewhere (an archive unpacked into the save folder, say) are left as
// they are, said once on standard error, and never put in a slot's place; the player's slots
// stay byte for byte as they were. (Saves of this game killed at each step are finished as
// before: save_kill_test.)
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/globals.h"
#include "screens/save_slots.h"
#include "support/files.h"
#include "support/lua_run.h"
#include "transitions/save_folder.h"
#include "transitions/transit_world.h"
#include "transitions/transitions.h"

namespace fs = std::filesystem;
using testsupport::FolderBytes;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

class SaveRecovery : public TransitWorld {
protected:
  void SetUp() override {
    TransitWorld::SetUp();
    ASSERT_EQ(RunLua("GoToMap('a.map', 7)"), 1);
    WriteFileBytes(settings->tempDir + "save.png", "thumbnail");
    // The player's slot 3, with a file of its own in its folder.
    ASSERT_EQ(SaveGame(SaveRecordPath(2, "MINE"), SlotFolder(2)), 1);
    WriteFileBytes(SlotFolder(2) + "/notes.txt", "mine");
    // A save of this game, left in its staging folder: it gives this user folder's mark.
    ASSERT_EQ(SaveGame(SaveRecordPath(0, "OURS"), SlotFolder(0)), 1);
  }
  // Makes the save folder hold exactly the snapshot's entries.
  static void Restore(const std::map<std::string, std::string>& snapshot) {
    fs::remove_all(settings->saveDir);
    fs::create_directories(settings->saveDir);
    for (const auto& [name, bytes] : snapshot) {
      if (name.back() == '/')
        fs::create_directories(settings->saveDir + name);
      else
        WriteFileBytes(settings->saveDir + name, bytes);
    }
  }
  static std::string Mark() { return ReadFileBytes(baseHomeDir + "/save.mark"); }
};

TEST_F(SaveRecovery, FoldersFromElsewhereAreLeftAloneAndSaidOnce) {
  const std::string& saveDir = settings->saveDir;
  const std::string mark = Mark();
  const auto pristine = FolderBytes(saveDir);
  const struct {
    const char* name;
    int slot;  // the slot whose staging or commit folder it is (0-based)
    std::string folder;
    std::map<std::string, std::string> files;  // "" as the bytes of a folder
  } cases[] = {
      {"a commit folder bringing another save into slot 3", 2, saveDir + ".2.committed",
       {{"2.EVIL.sav", "EVIL RECORD"}, {"2.EVIL.sav.lua", "GoToMap(\"a.map\",0)"},
        {"2/a.map", "evil map"}}},
      {"a staging folder whose roll-back would put a record over slot 3's", 1,
       saveDir + ".1.staged", {{"replaced/2.MINE.sav", "EVIL RECORD"}}},
      {"this game's mark beside another slot's entries", 0, saveDir + ".0.staged",
       {{"mark", mark}, {"replaced/2.MINE.sav", "EVIL RECORD"}}},
      {"a staging folder with a mark of another user folder", 2, saveDir + ".2.staged",
       {{"mark", std::string(32, 'a')}, {"2.EVIL.sav", "EVIL RECORD"}}},
  };
  ASSERT_EQ(mark.size(), 32u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restore(pristine);
    for (const auto& [name, bytes] : c.files) {
      fs::create_directories(fs::path(c.folder + "/" + name).parent_path());
      WriteFileBytes(c.folder + "/" + name, bytes);
    }
    const auto before = FolderBytes(saveDir);
    const std::string line = "The folder " + c.folder + " was not made by a save of this " +
                             "game: it is left as it is, and slot " +
                             std::to_string(c.slot + 1) + " cannot be saved into while it is there\n";
    // A start, then the load dialog's listing: said once.
    testing::internal::CaptureStderr();
    RecoverSaves();
    const TSaveSlots slots = ListSaveSlots();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    EXPECT_TRUE(FolderBytes(saveDir) == before);
    EXPECT_EQ(slots.name[2], "MINE");
    // A save into that slot is refused with the reason, and nothing changes.
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveGame(SaveRecordPath(c.slot, "NEXT"), SlotFolder(c.slot)), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    EXPECT_TRUE(FolderBytes(saveDir) == before);
    // Moved away, the slot saves again.
    fs::remove_all(c.folder);
    EXPECT_EQ(SaveGame(SaveRecordPath(c.slot, "NEXT"), SlotFolder(c.slot)), 1);
  }
}

// A save of this game killed as it began, before its mark was whole, is no stranger's: the
// next start removes what it left, silently, and the slot saves again.
TEST_F(SaveRecovery, ASaveKilledBeforeItsMarkWasWholeIsUndone) {
  const std::string mark = Mark();
  const auto before = FolderBytes(settings->saveDir);
  for (const std::string& left : {std::string("-"), std::string(""), mark.substr(0, 5)}) {
    fs::create_directories(settings->saveDir + ".1.staged");
    if (left != "-") WriteFileBytes(settings->saveDir + ".1.staged/mark", left);
    testing::internal::CaptureStderr();
    RecoverSaves();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(FolderBytes(settings->saveDir) == before);
  }
}

}  // namespace
