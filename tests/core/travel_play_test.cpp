// Trips that cannot be made, played in the demo quest (tools/demoquest) on the headless display
// with queued keys: the hero stands in the forest with the dog and the archer and walks west
// onto the exit to the village, whose trip fails. A failure never costs the forest's NPCs and
// never locks the hero in behind one box after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/tables.h"
#include "core/working_folder.h"
#include "platform/files/files.h"
#include "support/files.h"
#include "support/lua_run.h"
#include "support/quest_play.h"
#include "support/write_failures.h"
#include "transitions/transitions.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

class TravelPlay : public testsupport::QuestPlay {
protected:
  // The demo quest, with the village exit's script replaced by `toVillage` when given.
  void Start(const std::string& toVillage = "") {
    std::string quest = (fs::path(CORVEL_BINARY_DIR) / "Resources").string();
    if (!toVillage.empty()) {
      const std::string own = testsupport::ScratchDir("quest");
      for (const auto& entry : fs::directory_iterator(quest))
        if (entry.path().filename() != "Triggers")
          fs::create_symlink(entry.path(), own + "/" + entry.path().filename().string());
      fs::copy(quest + "/Triggers", own + "/Triggers");
      testsupport::WriteFileBytes(own + "/Triggers/to_village.lua", toVillage);
      quest = own;
    }
    StartQuest(quest, "travel-play");
    onModalPoll = [this] { ++modalPolls; };
    // Into the forest by the path from the village: the hero stands on the path west.
    ASSERT_EQ(RunLua("GoToMap('forest.map', 7)"), 1);
    ASSERT_TRUE(OnMap("forest.map"));
    ASSERT_EQ(NPCs(), (Names{"Archer", "Dog"}));
    modalPolls = 0;
  }

  // Names of NPCs, in alphabetical order (the list is kept in the order of their heights).
  using Names = std::vector<std::string>;
  static Names Sorted(const std::vector<TActorPtr>& npcs) {
    Names names;
    for (const TActorPtr& npc : npcs) names.push_back(npc->name);
    std::sort(names.begin(), names.end());
    return names;
  }
  static Names NPCs() { return Sorted(npcList.ToVector()); }
  static Names Saved(const std::string& npcFile) { return Sorted(LoadNPCs(npcFile)); }
  // Holds a key for `passes` passes, or fewer when `done` holds first.
  void Hold(int key, int passes, const std::function<bool()>& done = [] { return false; }) {
    PostEvent(EVENT_KEYDOWN, key);
    for (int i = 0; i < passes && !done(); ++i) Pass();
    PostEvent(EVENT_KEYUP, key);
    Pass();
  }
  // Walks west onto the exit and on against the edge of the field for a while.
  void WalkOntoTheExit() {
    Hold(kLeft, 200, [this] { return modalPolls > 0 || !OnMap("forest.map"); });
    Hold(kLeft, 60);
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  long modalPolls = 0;  // each box closes at its first poll; no transition plays meanwhile
};

// A misspelt exit: one box, the forest as it was, no file of the misspelt name; the hero walks
// off the cell, and stepping on it again asks again.
TEST_F(TravelPlay, AMisspeltExitShowsItsBoxOnceAndLetsTheHeroWalkOff) {
  Start("GoToMap(\"Village.map\", 2)\n");
  const std::string forest = testsupport::ReadFileBytes(settings->tempDir + "forest.map");
  testing::internal::CaptureStderr();
  WalkOntoTheExit();
  const float x = player->X;
  Hold(kRight, 20);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(modalPolls, 1);
  EXPECT_EQ(Count(said, "Could not open the map " + settings->tempDir + "Village.map"), 1u)
      << said;
  EXPECT_NE(said.find("only " + settings->mapDir + "village.map, whose name differs in case"),
            std::string::npos)
      << said;
  EXPECT_GT(player->X, x);
  EXPECT_TRUE(OnMap("forest.map"));
  EXPECT_EQ(NPCs(), (Names{"Archer", "Dog"}));
  TMapPtr inPlay = currentMap->CopyMap();
  inPlay->WriteMapFile(settings->tempDir + "check.map");
  EXPECT_EQ(testsupport::ReadFileBytes(settings->tempDir + "check.map"), forest);
  EXPECT_EQ(FileType(settings->tempDir + "Village.map"), FILETYPE_NONE);

  modalPolls = 0;
  WalkOntoTheExit();
  EXPECT_EQ(modalPolls, 1);
}

// A disk that fills in the forest: the trip west does not happen and says why, once; with room
// again the hero goes, and the dog and the archer are there when he comes back, and in a save.
TEST_F(TravelPlay, AFullDiskCostsTheForestNothing) {
  Start();
  std::string said;
  {
    testsupport::FileSizeLimit limit(4000);  // a map is 7556 bytes
    testing::internal::CaptureStderr();
    WalkOntoTheExit();
    said = testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(said, "Could not write the map " + settings->tempDir +
                      "forest.map: File too large; stayed on forest.map so that nothing of it "
                      "is lost.\n");
  EXPECT_EQ(modalPolls, 1);
  EXPECT_TRUE(OnMap("forest.map"));

  Hold(kRight, 20);
  Hold(kLeft, 200, [] { return OnMap("village.map"); });
  ASSERT_TRUE(OnMap("village.map"));
  EXPECT_EQ(Saved(settings->tempDir + "forest.map.npc"), (Names{"Archer", "Dog"}));
  ASSERT_EQ(SaveGame(settings->saveDir + "0.HERO.sav", settings->saveDir + "0"), 1);
  EXPECT_EQ(Saved(settings->saveDir + "0/forest.map.npc"), (Names{"Archer", "Dog"}));
  ASSERT_EQ(RunLua("GoToMap('forest.map', 1)"), 1);
  EXPECT_EQ(NPCs(), (Names{"Archer", "Dog"}));
}

// The cave's north exit says "You leave the damp darkness behind." once the hero is out (and
// marks it said with flag 9). A write-back that fails keeps him in the cave: the exit's
// script goes on after the trip, finds him still there, and does neither; once the disk has
// room the trip is made and both happen.
TEST_F(TravelPlay, TheCaveExitSaysItsLineOnlyOnceTheHeroIsOut) {
  Start();
  ASSERT_EQ(RunLua("GoToMap('cave.map', 7)"), 1);
  ASSERT_TRUE(OnMap("cave.map"));
  // Under the exit, two cells wide at the top of the cave.
  player->X = 296;
  player->Y = 40;
  modalPolls = 0;
  {
    testsupport::FileSizeLimit limit(4000);  // a map is 7556 bytes
    testing::internal::CaptureStderr();
    Hold(kUp, 100, [this] { return modalPolls > 0 || !OnMap("cave.map"); });
    Hold(kUp, 30);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Could not write the map " + settings->tempDir +
                  "cave.map: File too large; stayed on cave.map so that nothing of it is lost.\n");
  }
  EXPECT_TRUE(OnMap("cave.map"));
  EXPECT_EQ(flags[9], 0);

  Hold(kDown, 10);
  Hold(kUp, 100, [] { return OnMap("forest.map"); });
  ASSERT_TRUE(OnMap("forest.map"));
  EXPECT_EQ(flags[9], 1);
}

// The working folder taken away in the forest: a save makes it again and holds the forest;
// taken away once more, the trip west makes it again and the village starts afresh from the
// quest's map, each said once; a save then holds the forest as the hero left it. Each loss is
// told in one box too.
TEST_F(TravelPlay, AWorkingFolderTakenAwayIsMadeAgain) {
  Start();
  const std::string temp = settings->tempDir;
  const std::string madeAgain =
      "The working folder " + temp + " was gone (No such file or directory); it was made again.\n";
  ASSERT_TRUE(DeleteDir(temp, 1));
  testing::internal::CaptureStderr();
  ASSERT_EQ(SaveGame(settings->saveDir + "0.HERO.sav", settings->saveDir + "0"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), madeAgain);
  EXPECT_EQ(modalPolls, 1);  // its box
  EXPECT_EQ(Saved(settings->saveDir + "0/forest.map.npc"), (Names{"Archer", "Dog"}));

  ASSERT_TRUE(DeleteDir(temp, 1));
  testing::internal::CaptureStderr();
  Hold(kLeft, 200, [] { return OnMap("village.map"); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            madeAgain + "The working copy " + temp + "village.map was gone; it starts afresh from " +
                settings->mapDir + "village.map.\n");
  ASSERT_TRUE(OnMap("village.map"));
  ASSERT_EQ(SaveGame(settings->saveDir + "1.HERO.sav", settings->saveDir + "1"), 1);
  EXPECT_EQ(Saved(settings->saveDir + "1/forest.map.npc"), (Names{"Archer", "Dog"}));

}

// A loss is told on screen once: the maps that went with the working folder start afresh
// with their lines alone, after the folder's box; a working copy lost on its own later has a
// box of its own.
TEST_F(TravelPlay, EachLossIsToldInOneBox) {
  Start();
  const std::string temp = settings->tempDir;
  const std::string afresh = "The working copy " + temp + "village.map was gone; it starts " +
                             "afresh from " + settings->mapDir + "village.map.\n";
  ASSERT_TRUE(DeleteDir(temp, 1));
  ASSERT_EQ(SaveGame(settings->saveDir + "0.HERO.sav", settings->saveDir + "0"), 1);
  EXPECT_EQ(modalPolls, 1);  // the folder's box
  testing::internal::CaptureStderr();
  RestoreShippedMap("village.map");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), afresh);
  EXPECT_EQ(modalPolls, 1);
  ASSERT_TRUE(DeleteFile(temp + "village.map"));
  testing::internal::CaptureStderr();
  RestoreShippedMap("village.map");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), afresh);
  EXPECT_EQ(modalPolls, 2);
  EXPECT_TRUE(fs::exists(temp + "village.map"));
}

}  // namespace
