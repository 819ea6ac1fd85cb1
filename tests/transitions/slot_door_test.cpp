// The check at a slot's door, as a player meets it when loading: a slot of the bounds loads,
// one past them is refused with the reason and changes nothing, the NPCs a stranger's status
// file brings are held to what the game itself writes, and a slot that cannot be read is
// refused as such, not loaded as an empty one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "core/tables.h"
#include "core/user_files.h"
#include "core/working_folder.h"
#include "platform/files/files.h"
#include "platform/system/clock.h"
#include "screens/save_slots.h"
#include "support/checks.h"
#include "support/file_modes.h"
#include "support/files.h"
#include "support/lua_run.h"
#include "transitions/transit_world.h"
#include "transitions/slot_door.h"
#include "transitions/transitions.h"
#include "world/update.h"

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
  // What the slot brings beyond the sizes of the quest's own files of the same names.
  int64_t BytesBeyondTheQuest() const {
    const auto shipped = FolderBytes(settings->mapDir);
    int64_t beyond = 0;
    for (const auto& [name, bytes] : FolderBytes(SlotFolder(0))) {
      const auto own = shipped.find(name);
      const size_t quests = own == shipped.end() ? 0 : own->second.size();
      if (name.back() != '/' && bytes.size() > quests)
        beyond += static_cast<int64_t>(bytes.size() - quests);
    }
    return beyond;
  }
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
// one entry more and it is refused, with the working folder as it was. An NPC file is no
// entry of its own beside a map the quest or the slot holds, and one beside neither is.
TEST_F(SlotDoor, TheEntryBoundLoadsAndOneMoreIsRefused) {
  ASSERT_EQ(Save("HERO"), 1);
  for (int64_t n = 1; n < SLOT_ENTRIES; ++n)
    WriteFileBytes(SlotFolder(0) + "/extra" + std::to_string(n), "");
  fs::copy_file(SlotFolder(0) + "/a.map", SlotFolder(0) + "/x.map");  // the slot's own map
  WriteFileBytes(SlotFolder(0) + "/x.map.npc", "");
  WriteFileBytes(SlotFolder(0) + "/b.map.npc", "");
  ASSERT_EQ(Load("HERO"), 1);
  for (const char* more : {"one-more", "lost.map.npc"}) {
    SCOPED_TRACE(more);
    WriteFileBytes(SlotFolder(0) + "/" + more, "");
    const auto before = FolderBytes(settings->tempDir);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load("HERO"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Could not load the slot folder " + SlotFolder(0) + ": it holds more than 4096 "
              "entries beyond the quest's maps, the NPC files of its maps and the thumbnail\n");
    EXPECT_EQ(FolderBytes(settings->tempDir), before);
    fs::remove(SlotFolder(0) + "/" + more);
  }
}

// What the game saves, it loads: a slot that the door lets in, loaded and saved again, is let
// in again and brings back the working folder as it was saved, at each bound too. The bounds
// are a stranger's: one past them is refused at a load, never at a save.
TEST_F(SlotDoor, WhatTheDoorLetsInSavesAndLoadsAgainAtEachBound) {
  const std::string x = "x.map";  // a map the quest does not ship
  const struct {
    const char* name;
    std::function<void()> fill;  // makes the slot folder of the save HERO
  } cases[] = {
      {"the entry bound, the saved map one the slot alone holds",
       [&] {
         for (int64_t n = 1; n < SLOT_ENTRIES; ++n)
           WriteFileBytes(SlotFolder(0) + "/extra" + std::to_string(n), "");
         fs::copy_file(SlotFolder(0) + "/a.map", SlotFolder(0) + "/" + x);
         WriteFileBytes(SaveRecordPath(0, "HERO") + ".lua",
                        "AddPlayer(2,3,300.0,200.0)\r\nGoToMap(\"" + x + "\",0)\r\nPlayMusic(0)\r\n");
       }},
      {"a sub-folder, as an unpacked archive leaves one",
       [&] {
         fs::create_directories(SlotFolder(0) + "/__MACOSX");
         WriteFileBytes(SlotFolder(0) + "/__MACOSX/._a.map", "resource fork");
       }},
      {"the byte bound (last: the game goes on from it below)",
       [&] {
         const std::string pad = SlotFolder(0) + "/pad";
         WriteFileBytes(pad, "");
         fs::resize_file(pad, static_cast<uintmax_t>(SLOT_BYTES - BytesBeyondTheQuest()));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new game on a.map, saved, and the slot filled.
    ASSERT_EQ(RefillWorkingFolder(true), "");
    WriteFileBytes(settings->tempDir + "save.png", "thumbnail");
    ASSERT_EQ(RunLua("GoToMap('a.map', 7)"), 1);
    fs::remove_all(SlotFolder(0));
    ASSERT_EQ(Save("HERO"), 1);
    c.fill();
    testing::internal::CaptureStderr();
    const int loaded = Load("HERO"), saved = Save("HERO");
    const auto working = FolderBytes(settings->tempDir);
    EXPECT_EQ(Load("HERO"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(FolderBytes(settings->tempDir) == working);
    EXPECT_FALSE(fs::exists(settings->tempDir + "__MACOSX"));
  }

  // One byte past the bound is refused at the door.
  WriteFileBytes(SlotFolder(0) + "/one-more", "!");
  const auto working = FolderBytes(settings->tempDir);
  const std::string past = "Could not load the slot folder " + SlotFolder(0) + ": its files hold ";
  testing::internal::CaptureStderr();
  EXPECT_EQ(Load("HERO"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            past + std::to_string(SLOT_BYTES + 1) + " bytes beyond the sizes of the quest's " +
                "maps, more than " + std::to_string(SLOT_BYTES) + "\n");
  EXPECT_TRUE(FolderBytes(settings->tempDir) == working);
  fs::remove(SlotFolder(0) + "/one-more");

  // The bound is a stranger's: the game in play, which holds the padding the slot brought,
  // saves an NPC more without a word, and only a load of that save meets the door.
  ASSERT_EQ(RunLua("AddNPC(0, 'one more', 40, 40)"), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Save("HERO"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_NE(ReadFileBytes(SlotFolder(0) + "/a.map.npc").find(",one more,"), std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Load("HERO"), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind(past, 0), 0u) << said;
}

// A name is 8-bit text: it comes back byte for byte as it was saved, Latin-1 and UTF-8
// letters, control bytes and bytes of no letter alike, from the game's own save and from a
// stranger's NPC file or one an earlier release wrote, and scripts find it by that name.
TEST_F(SlotDoor, NamesComeBackAsSaved) {
  const std::string names[] = {
      "Ren\xE9",                     // Latin-1
      "Jack\x92s",                   // the Windows-1252 apostrophe
      "Caf\xC3\xA9\ttab",            // UTF-8 and a tab
      "\xE2\x82\xAC \xD0\x9F",       // 0x82 and 0x9F inside letters
      "\xFF\xFE\xA0",                // bytes of no UTF-8 letter
      "a\x1B[2Jb\x07\x7F",           // C0 controls and DEL
      "\x9B\xC2\x9B\xC3",             // C1 alone and as UTF-8
  };
  // The game's own: added by the quest, saved, loaded, and found by name.
  std::string add;
  for (size_t i = 0; i < std::size(names); ++i) {
    std::string quoted;
    for (unsigned char c : names[i]) quoted += "\\" + std::to_string(c);
    add += "AddNPC(0, \"" + quoted + "\", " + std::to_string(10 + i) + ", 40)\n";
  }
  ASSERT_EQ(RunLua(add), 1);
  ASSERT_EQ(Save("HERO"), 1);
  npcList.Clear();
  testing::internal::CaptureStderr();
  ASSERT_EQ(Load("HERO"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(RunLua("found = GetActorX(\"Jack\\146s\")"), 1);
  EXPECT_EQ(LuaNumber("found"), 11);
  auto names_read = Places();
  for (const std::string& n : names) EXPECT_TRUE(names_read.count(n)) << n;

  // A stranger's file, or one an earlier release wrote: the same names come back, unsaid.
  std::string file;
  for (const std::string& n : names) file += "2,3,40,40,0,0,1," + n + ",3,3,2,0,1.00000000,1,0,0,0\r\n";
  WriteFileBytes(SlotFolder(0) + "/a.map.npc", file);
  npcList.Clear();
  testing::internal::CaptureStderr();
  ASSERT_EQ(Load("HERO"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  names_read = Places();
  for (const std::string& n : names) EXPECT_TRUE(names_read.count(n)) << n;
}

// What is past a bound costs no more than the bound: a line of millions of fields takes the
// memory of its bytes, lines past counting are said up to a count, and names far past the
// bound are left out (and the ticks after the load keep up).
TEST_F(SlotDoor, WhatLiesPastABoundCostsNoMoreThanTheBound) {
  ASSERT_EQ(Save("HERO"), 1);
  {
    SCOPED_TRACE("one NPC line and 16,000,000 commas");
    {
      // Written a megabyte at a time: the test's own memory stays below what it measures.
      std::ofstream file(SlotFolder(0) + "/a.map.npc", std::ios::binary);
      file << "2,3,40,40,0,0,1,commas";
      const std::string commas(1000000, ',');
      for (int n = 0; n < 16; ++n) file << commas;
      file << "\r\n";
    }
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    testing::internal::CaptureStderr();
    ASSERT_EQ(Load("HERO"), 1);
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              SlotFolder(0) + "/a.map.npc:1: 16000008 fields where an NPC line has 17; a comma " +
                  "in the name starts a new field, and fields after the 17th are ignored\n");
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "KB more at the peak";
    std::printf("peak resident memory %ld KB more after the load\n",
                after.ru_maxrss - before.ru_maxrss);
    EXPECT_EQ(ReadFileBytes(settings->tempDir + "a.map.npc"), "2,3,40,40,0,0,1,commas,,,,,,,,,\r\n");
  }
  {
    SCOPED_TRACE("200,000 lines that the game never writes: the first 32 said, then a count");
    std::string file;
    for (int n = 0; n < 200000; ++n) file += "2,3,40,40,inf,0,1,x,3,3,2,0,1.0,1,0,0,0\r\n";
    WriteFileBytes(SlotFolder(0) + "/a.map.npc", file);
    testing::internal::CaptureStderr();
    ASSERT_EQ(Load("HERO"), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 33);
    EXPECT_TRUE(said.ends_with(SlotFolder(0) + ": 199968 more lines of its NPC files were held "
                               "back or changed as these were\n"))
        << said.substr(said.size() > 300 ? said.size() - 300 : 0);
    EXPECT_EQ(npcList.Count(), 0u);
  }
  {
    SCOPED_TRACE("1024 NPCs of names of 60,000 bytes, each moving toward the player by name");
    ASSERT_EQ(RunLua("function setCurrentNPC(n) currentNPC = n end"), 1);
    std::string file;
    for (size_t n = 0; n < SLOT_NPCS; ++n) {
      std::string name(60000, 'n');
      name += std::to_string(n);
      file += "2,3,40,40,0,0,1," + name + ",3,3,2,11,1.00000000,1,0,0,0\r\n";
    }
    WriteFileBytes(SlotFolder(0) + "/a.map.npc", file);
    testing::internal::CaptureStderr();
    ASSERT_EQ(Load("HERO"), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(said.starts_with(SlotFolder(0) + "/a.map.npc:1: the name holds more than 1024 "
                                 "bytes; this NPC is left out\n"))
        << said.substr(0, 400);
    EXPECT_TRUE(said.ends_with(": 992 more lines of its NPC files were held back or changed as "
                               "these were\n"));
    EXPECT_EQ(npcList.Count(), 0u);
    const int64_t began = ThreadCpuMicros();
    for (int tick = 0; tick < 4; ++tick) MoveActors();
    const int64_t took = ThreadCpuMicros() - began;
    EXPECT_LT(took, 500000);
    std::printf("four ticks after the load in %.2f ms of processor time\n",
                static_cast<double>(took) / 1000);
  }
}

// A folder of 400,000 entries is refused as soon as the count passes the bound. Made in memory
// where the system offers it: 400,000 files on a disk take most of the test's time.
class SlotDoorInMemory : public SlotDoor {
protected:
  SlotDoorInMemory() {
    if (access("/dev/shm", W_OK) == 0) {
      home = "/dev/shm/corvel-slot-door-" + std::to_string(getpid());
      fs::remove_all(home);
    }
  }
};

TEST_F(SlotDoorInMemory, AFolderOf400000EntriesIsRefusedAtTheBound) {
  ASSERT_EQ(Save("HERO"), 1);
  for (int n = 0; n < 400000; ++n) {
    const int fd =
        open((SlotFolder(0) + "/e" + std::to_string(n)).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  const auto working = FolderBytes(settings->tempDir);
  const int64_t began = ThreadCpuMicros();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Load("HERO"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Could not load the slot folder " + SlotFolder(0) + ": it holds more than 4096 "
            "entries beyond the quest's maps, the NPC files of its maps and the thumbnail\n");
  const int64_t took = ThreadCpuMicros() - began;
  EXPECT_LT(took, 500000);
  std::printf("refused in %.1f ms of processor time\n", static_cast<double>(took) / 1000);
  EXPECT_TRUE(FolderBytes(settings->tempDir) == working);
}

// Each file is read once, held to the size it stated when the entries were counted: a file
// that grows after the count brings nothing more, and the slot is refused.
TEST_F(SlotDoor, AFileThatGrowsAfterTheCountIsRefused) {
  ASSERT_EQ(Save("HERO"), 1);
  const std::string map = SlotFolder(0) + "/a.map";
  const size_t size = fs::file_size(map);
  const TAdmittedSlot slot = AdmitSlot(SlotFolder(0), [&] {
    std::ofstream(map, std::ios::app) << "grown";
  });
  EXPECT_EQ(slot.refusal, "Could not read " + map + ": it holds " + std::to_string(size + 5) +
                              " bytes, more than " + std::to_string(size));
  EXPECT_TRUE(slot.files.empty());
}

// A stranger's status file: more NPCs than the door lets in and numbers the game never
// writes. The NPCs come in held to the bounds, each held line said with its file and line;
// names come in as they are.
TEST_F(SlotDoor, AStrangersNPCFileIsHeldToWhatTheGameWrites) {
  ASSERT_EQ(Save("HERO"), 1);
  const std::string npc = ",3,3,2,0,1.00000000,1,0,0,0\r\n";
  const std::string longest(SLOT_NAME_BYTES, 'L'), digits24(24, '9'), digits40(40, '9');
  std::string file = "2,3,40,40,nan,0,1,not a number" + npc +
                     "2,3,40,40,0,0,1,endless,3,3,2,0,-inf,1,0,0,0\r\n" +
                     "2,3,40,40,0,0,1,\x1B]0;owned\x07\x1B[2J\x9B\xC2\x9B" + npc +
                     "2,3,40,40,0,0,1,Caf\xC3\xA9\ttab" + npc +
                     "2,3,40,40,0,INF,1,falling" + npc +
                     "2,3,40,40,0,0,1," + longest + npc +
                     "2,3,40,40,0,0,1," + longest + "L" + npc +
                     "2,3,40,40," + digits24 + ",0,1,longest number" + npc +
                     "2,3,40,40," + digits40 + ",0,1,past a real" + npc;
  // Lines 10 to 1029 fill the map; line 1030 is one NPC too many.
  for (size_t n = 5; n <= SLOT_NPCS + 5; ++n)
    file += "2,3,40,40,0,0,1,n" + std::to_string(n) + npc;
  WriteFileBytes(SlotFolder(0) + "/a.map.npc", file);

  testing::internal::CaptureStderr();
  ASSERT_EQ(Load("HERO"), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(npcList.Count(), SLOT_NPCS);
  const auto names = Places();
  EXPECT_TRUE(names.count("\x1B]0;owned\x07\x1B[2J\x9B\xC2\x9B"));
  EXPECT_TRUE(names.count("Caf\xC3\xA9\ttab"));
  EXPECT_TRUE(names.count(longest));
  EXPECT_TRUE(names.count("longest number"));
  EXPECT_FALSE(names.count("not a number") || names.count("endless") || names.count("falling") ||
               names.count(longest + "L") || names.count("past a real"));
  const std::string path = SlotFolder(0) + "/a.map.npc";
  EXPECT_EQ(said, path + ":1: the speed across is not a finite number; this NPC is left out\n" +
                      path +
                      ":2: the walking speed is not a finite number; this NPC is left out\n" +
                      path + ":5: the speed down is not a finite number; this NPC is left out\n" +
                      path + ":7: the name holds more than 1024 bytes; this NPC is left out\n" +
                      path + ":9: the speed across is not a finite number; this NPC is left out\n" +
                      path + ":1030: more than 1024 NPCs on " +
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
