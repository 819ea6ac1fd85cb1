// The check at a slot's door, as a player meets it when loading: a slot of the bounds loads,
// one past them is refused with the reason and changes nothing, the NPCs a stranger's status
// file brings are held to what the game itself writes, and a slot that cannot be read is
// refused as such, not loaded as an empty one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "core/tables.h"
#include "core/user_files.h"
#include "platform/files/files.h"
#include "screens/save_slots.h"
#include "support/checks.h"
#include "support/file_modes.h"
#include "support/files.h"
#include "support/lua_run.h"
#include "transitions/transit_world.h"
#include "transitions/transitions.h"

namespace fs = std::filesystem;
using testsupport::FolderBytes;
using testsupport::HasLine;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

class SlotDoor : public TransitWorld {
protected:
  void SetUp() override {
    TransitWorld::SetUp();
    ShipMap("b.map", OpenMap(kBlueTile));
    ASSERT_EQ(RunLua("GoToMap('a.map', 7)"), 1);
    WriteFileBytes(settings->tempDir + "save.png", "thumbnail");
  }
  void TearDown() override {
    // Modes a test took away come back, so that its folders can be removed.
    for (const auto& entry : fs::recursive_directory_iterator(settings->saveDir))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    TransitWorld::TearDown();
  }
  int Save(const std::string& name) { return SaveGame(SaveRecordPath(0, name), SlotFolder(0)); }
  int Load(const std::string& name) { return LoadGame(SaveRecordPath(0, name), SlotFolder(0)); }
  // The NPCs in play by name, with their places.
  static std::map<std::string, std::pair<float, float>> Places() {
    std::map<std::string, std::pair<float, float>> at;
    for (const TActorPtr& npc : npcList.ToVector()) at[npc->name] = {npc->X, npc->Y};
    return at;
  }
};

// What the game writes comes back: 300 NPCs placed by a script and one far out along the map
// save and load unchanged, without a word.
TEST_F(SlotDoor, TheGamesOwnNPCsSaveAndLoadUnchanged) {
  ASSERT_EQ(RunLua("for n = 1, 300 do AddNPC(0, 'n' .. n, n * 7 % 600, n * 3 % 400) end "
                   "AddNPC(0, 'far', 20000000, 40)"),
            1);
  const auto placed = Places();
  ASSERT_EQ(placed.size(), 301u);
  ASSERT_EQ(Save("HERO"), 1);
  npcList.Clear();
  testing::internal::CaptureStderr();
  ASSERT_EQ(Load("HERO"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Places(), placed);
  EXPECT_EQ(Places().at("far").first, 20000000.0f);
}

// The entry bound counts what a quest's own slot never holds: at the bound the slot loads,
// one entry more and it is refused, with the working folder as it was.
TEST_F(SlotDoor, TheEntryBoundLoadsAndOneMoreIsRefused) {
  ASSERT_EQ(Save("HERO"), 1);
  for (int64_t n = 0; n < SLOT_ENTRIES; ++n)
    WriteFileBytes(SlotFolder(0) + "/extra" + std::to_string(n), "");
  ASSERT_EQ(Load("HERO"), 1);
  WriteFileBytes(SlotFolder(0) + "/one-more", "");
  const auto before = FolderBytes(settings->tempDir);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Load("HERO"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Could not load the slot folder " + SlotFolder(0) + ": it holds more than 4096 "
            "entries beyond the quest's maps, the NPC files of its maps and the thumbnail\n");
  EXPECT_EQ(FolderBytes(settings->tempDir), before);
}

// A stranger's status file: more NPCs than the door lets in, numbers the game never writes,
// and names that would drive a terminal. The NPCs come in held to the bounds, each held line
// said with its file and line, and no control byte reaches the game.
TEST_F(SlotDoor, AStrangersNPCFileIsHeldToWhatTheGameWrites) {
  ASSERT_EQ(Save("HERO"), 1);
  const std::string npc = ",3,3,2,0,1.00000000,1,0,0,0\r\n";
  std::string file = "2,3,40,40,nan,0,1,not a number" + npc +
                     "2,3,40,40,0,0,1,endless,3,3,2,0,-inf,1,0,0,0\r\n" +
                     "2,3,40,40,0,0,1,\x1B]0;owned\x07\x1B[2J\x9B\xC2\x9B" + npc +
                     "2,3,40,40,0,0,1,Caf\xC3\xA9\ttab" + npc;
  for (size_t n = 3; n <= SLOT_NPCS + 5; ++n)
    file += "2,3,40,40,0,0,1,n" + std::to_string(n) + npc;
  WriteFileBytes(SlotFolder(0) + "/a.map.npc", file);

  testing::internal::CaptureStderr();
  ASSERT_EQ(Load("HERO"), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(npcList.Count(), SLOT_NPCS);
  const auto names = Places();
  EXPECT_TRUE(names.count("?]0;owned??[2J???"));
  EXPECT_TRUE(names.count("Caf\xC3\xA9\ttab"));
  EXPECT_FALSE(names.count("not a number") || names.count("endless"));
  const std::string path = SlotFolder(0) + "/a.map.npc";
  EXPECT_EQ(said, path + ":1: the speed across is not a finite number; this NPC is left out\n" +
                      path +
                      ":2: the walking speed is not a finite number; this NPC is left out\n" +
                      path + ":3: the name holds bytes that could drive a terminal; each is " +
                      "read as \"?\"\n" + path + ":1027: more than 1024 NPCs on " +
                      "one map; this line and those after it are left out\n");
  // The working folder holds what was let in, which the game reads as it is.
  EXPECT_EQ(LoadNPCs(settings->tempDir + "a.map.npc").size(), SLOT_NPCS);
}

// A slot whose folder or a file of it cannot be read is refused with the reason, and nothing
// changes: it is not loaded as a slot without files.
TEST_F(SlotDoor, AnUnreadableSlotIsRefusedWithTheReason) {
  testsupport::FileModesInForce modes;
  if (!modes.InForce()) GTEST_SKIP() << modes.Why();
  ASSERT_EQ(Save("HERO"), 1);
  player->gold = 77;
  const auto before = FolderBytes(settings->tempDir);
  const struct {
    const char* name;
    std::string path;  // made unreadable
    std::string said;
  } cases[] = {
      {"the folder", SlotFolder(0),
       "Could not read the slot folder " + SlotFolder(0) + ": Permission denied\n"},
      {"a map", SlotFolder(0) + "/b.map",
       "Could not read " + SlotFolder(0) + "/b.map: Permission denied\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(SlotFolder(0) + "/b.map", ReadFileBytes(settings->tempDir + "b.map"));
    fs::permissions(c.path, fs::perms::none);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load("HERO"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    fs::permissions(c.path, fs::perms::owner_all);
    EXPECT_EQ(player->gold, 77);
    EXPECT_EQ(FolderBytes(settings->tempDir), before);
  }
}

// Only the save folder itself may be a link: a link named like it inside a slot is a link
// like any other, and the slot is refused.
TEST_F(SlotDoor, ALinkNamedLikeTheSaveFolderInsideASlotIsRefused) {
  ASSERT_EQ(Save("HERO"), 1);
  const std::string outside = home + "/outside";
  fs::create_directories(outside);
  WriteFileBytes(outside + "/a.map", "not the slot's");
  fs::create_symlink(outside, SlotFolder(0) + "/Save");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Load("HERO"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Could not read " + SlotFolder(0) + "/Save: it is a link\n");
}

}  // namespace
