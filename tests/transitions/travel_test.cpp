#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/tables.h"
#include "platform/files/files.h"
#include "screens/save_slots.h"
#include "support/files.h"
#include "support/lua_run.h"
#include "support/pixels.h"
#include "support/write_failures.h"
#include "transitions/transit_world.h"
#include "transitions/transitions.h"

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;
namespace fs = std::filesystem;

namespace {

class TravelTest : public TransitWorld {
protected:
  static std::vector<std::string> Names(const std::vector<TActorPtr>& actors) {
    std::vector<std::string> names;
    for (const TActorPtr& a : actors) names.push_back(a->name);
    return names;
  }
  static std::vector<std::string> NPCNames() { return Names(npcList.ToVector()); }

  // The working folder holds exactly the shipped maps, byte for byte.
  void ExpectPristineWorkingFolder() {
    std::vector<std::string> work = LoadDir(settings->tempDir, 1), shipped = LoadDir(settings->mapDir, 1);
    std::sort(work.begin(), work.end());
    std::sort(shipped.begin(), shipped.end());
    EXPECT_EQ(work, shipped);
    for (const std::string& name : shipped)
      EXPECT_EQ(ReadFileBytes(settings->tempDir + name), ReadFileBytes(settings->mapDir + name)) << name;
  }
};

TEST_F(TravelTest, GoToMapStepsInOrder) {
  currentMap->LoadMap(settings->tempDir + "a.map");
  currentMap->mapExitTrigger = 1;  // exit.lua: marks cell (0, 0) and adds "fromExit"
  TMapPtr b = OpenMap(kBlueTile);
  b->mapEntryTrigger = 2;  // entry.lua: adds "fromEntry"
  ShipMap("b.map", b);
  WriteFileBytes(settings->tempDir + "b.map.npc",
                 NPCStatusLine(*npcType[0]->CopyActor("stored1", 10, 10)) + "\r\n" +
                     NPCStatusLine(*npcType[0]->CopyActor("stored2", 20, 20)) + "\r\n");
  npcList.AddLast(npcType[0]->CopyActor("g1", 200.5f, 100));

  ASSERT_EQ(RunLua("GoToMap('b.map', 7)"), 1);
  EXPECT_EQ(LuaGlobal("log"), "exit;entry;");
  // The map left was saved after its exit trigger, with the trigger's edit and NPC.
  EXPECT_EQ(Names(LoadNPCs(settings->tempDir + "a.map.npc")),
            (std::vector<std::string>{"g1", "fromExit"}));
  TMapPtr left = TMap::Create();
  left->LoadMap(settings->tempDir + "a.map");
  EXPECT_EQ(left->mapTile[0][0].tileID, kMarkTile);
  EXPECT_EQ(currentMap->mapFile, settings->tempDir + "b.map");
  EXPECT_EQ(currentMap->mapTile[5][5].tileID, kBlueTile);
  // The entry trigger's NPCs come first, then those of the status file in file order.
  EXPECT_EQ(NPCNames(), (std::vector<std::string>{"fromEntry", "stored1", "stored2"}));

  // Back again: the NPCs left behind return, at whole pixels.
  RunLua("log = ''");
  ASSERT_EQ(RunLua("GoToMap('a.map', 7)"), 1);
  EXPECT_EQ(LuaGlobal("log"), "");
  EXPECT_EQ(NPCNames(), (std::vector<std::string>{"g1", "fromExit"}));
  EXPECT_EQ(npcList.First()->X, 200.0f);
  EXPECT_EQ(Names(LoadNPCs(settings->tempDir + "b.map.npc")),
            (std::vector<std::string>{"fromEntry", "stored1", "stored2"}));
}

TEST_F(TravelTest, FirstTripFromTheBlankMapSavesNothing) {
  ASSERT_EQ(RunLua("GoToMap('a.map', 7)"), 1);
  EXPECT_EQ(currentMap->mapTile[0][0].tileID, kGreenTile);
  std::vector<std::string> work = LoadDir(settings->tempDir, 1);
  std::sort(work.begin(), work.end());
  EXPECT_EQ(work, (std::vector<std::string>{"a.map", "b.map"}));
}

TEST_F(TravelTest, MapNamesAndFullPaths) {
  const std::string temp = settings->tempDir;
  ASSERT_EQ(RunLua("GoToMap('" + temp + "b.map', 7)"), 1);
  EXPECT_EQ(currentMap->mapFile, temp + "b.map");
  EXPECT_EQ(currentMap->mapTile[0][0].tileID, kBlueTile);

  // The working folder's path anywhere but at the start is part of a name: that map is
  // missing, its text box is closed with the talk key, and the map in play stays.
  Script({Key(EVENT_KEYDOWN, settings->kEnter)});
  ASSERT_EQ(RunLua("GoToMap('x" + temp + "a.map', 7)"), 1);
  EXPECT_EQ(currentMap->mapFile, temp + "b.map");
  EXPECT_EQ(currentMap->mapTile[0][0].tileID, kBlueTile);
  EXPECT_TRUE(script.empty());

  ASSERT_EQ(RunLua("n = select('#', GoToMap('a.map', 7))"), 1);
  EXPECT_EQ(LuaNumber("n"), 0);  // no result
  EXPECT_EQ(RunLua("GoToMap('a.map')"), 0);  // too few arguments end the script
}

// A trip to a map that cannot be read (a name misspelt in case, a map that is nowhere) does
// not happen: its box shows once, the exit trigger does not run, nothing is written, and the
// map in play stays as it was, with its NPCs and the player where he stood. The line names
// the quest's own map and one whose name differs in case or is near, and the script and line
// that asked.
TEST_F(TravelTest, ATripToAMapThatCannotBeReadDoesNotHappen) {
  const std::string temp = settings->tempDir, maps = settings->mapDir;
  const std::string asked = "; " + LuaTempPath("snippet.lua") + " at line 1 asked for it\n";
  const struct {
    const char* map;
    std::string said;
  } cases[] = {
      {"B.map", "Could not open the map " + temp + "B.map: No such file or directory; the quest " +
                    "has no map " + maps + "B.map either, only " + maps +
                    "b.map, whose name differs in case" + asked},
      {"missing.map", "Could not open the map " + temp + "missing.map: No such file or " +
                          "directory; the quest has no map " + maps + "missing.map either" +
                          asked},
      {"a.mpa", "Could not open the map " + temp + "a.mpa: No such file or directory; the quest " +
                    "has no map " + maps + "a.mpa either, but it has " + maps +
                    "a.map, a name near it" + asked},
  };
  currentMap->LoadMap(temp + "a.map");
  currentMap->mapExitTrigger = 1;  // exit.lua: marks cell (0, 0) and adds "fromExit"
  npcList.AddLast(npcType[0]->CopyActor("g1", 200.5f, 100));
  player->X = 300;
  player->Y = 200;
  const auto before = testsupport::FolderBytes(temp);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    Script({Key(EVENT_KEYDOWN, settings->kEnter)});
    testing::internal::CaptureStderr();
    // The script that asked for the trip goes on after it, without another line.
    ASSERT_EQ(RunLua("log = '' after = nil GoToMap('" + std::string(c.map) + "', 1) after = true"),
              1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    EXPECT_TRUE(script.empty());  // its box, closed with the talk key
    EXPECT_EQ(LuaGlobal("after"), "true");
    EXPECT_EQ(LuaGlobal("log"), "");
    EXPECT_EQ(currentMap->mapFile, temp + "a.map");
    EXPECT_EQ(currentMap->mapTile[0][0].tileID, kGreenTile);
    EXPECT_EQ(NPCNames(), (std::vector<std::string>{"g1"}));
    EXPECT_EQ(player->X, 300.0f);
    EXPECT_EQ(player->Y, 200.0f);
    EXPECT_EQ(testsupport::FolderBytes(temp), before);
  }

  // Called through pcall, the trip returns as any command does, made or not.
  Script({Key(EVENT_KEYDOWN, settings->kEnter)});
  testing::internal::CaptureStderr();
  ASSERT_EQ(RunLua("n = select('#', pcall(GoToMap, 'missing.map', 1))"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), cases[1].said);
  EXPECT_EQ(LuaNumber("n"), 1);  // true alone: false would come with its error
  ASSERT_EQ(RunLua("made = pcall(GoToMap, 'b.map', 7)"), 1);
  EXPECT_EQ(LuaGlobal("made"), "true");
  ASSERT_EQ(RunLua("GoToMap('a.map', 7)"), 1);

  // An entry trigger that goes on to a missing map leaves the player on the map entered.
  TMapPtr b = OpenMap(kBlueTile);
  b->mapEntryTrigger = 7;  // to_missing.lua: counts in "entries", on to missing.map
  ShipMap("b.map", b);
  currentMap->mapExitTrigger = 0;
  Script({Key(EVENT_KEYDOWN, settings->kEnter)}, [this] { return LuaNumber("entries") == 1; });
  testing::internal::CaptureStderr();
  ASSERT_EQ(RunLua("entries = 0 GoToMap('b.map', 7)"), 1);
  const std::string said = cases[1].said;
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            said.substr(0, said.find("; " + LuaTempPath("")) + 2) +
                "Triggers/to_missing.lua at line 3 asked for it\n");
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(LuaNumber("entries"), 1);
  EXPECT_EQ(currentMap->mapFile, temp + "b.map");
  EXPECT_EQ(currentMap->mapTile[5][5].tileID, kBlueTile);
  EXPECT_EQ(FileType(temp + "missing.map"), FILETYPE_NONE);
}

// The map in play that cannot be written back on the way out (a write that fails, a full
// disk) is not left: the player is told once, in a line and a box, and its working copy and
// NPC file stay whole. Once writes work again the trip goes on, and a save holds its NPCs.
TEST_F(TravelTest, AMapThatCannotBeWrittenBackIsNotLeft) {
  for (const auto& c : testsupport::kWriteFailures) {
    SCOPED_TRACE(c.name);
    const std::string temp = settings->tempDir;
    std::optional<testsupport::SmallDisk> disk;
    std::optional<testsupport::FileSizeLimit> limit;
    std::string filler;
    if (c.smallDisk) {
      disk.emplace(temp, 64);  // the working folder on a disk of its own
      if (!disk->Mounted()) GTEST_SKIP() << "a small disk needs root";
      ShipMap("a.map", OpenMap(kGreenTile));
      ShipMap("b.map", OpenMap(kBlueTile));
    }
    currentMap->LoadMap(temp + "a.map");
    npcList.Clear();
    npcList.AddLast(npcType[0]->CopyActor("g1", 10, 10));
    WriteFileBytes(temp + "a.map.npc", NPCStatusLine(*npcType[0]->CopyActor("old", 1, 1)) + "\r\n");
    const auto before = testsupport::FolderBytes(temp);
    if (c.smallDisk) filler = disk->Fill();
    else limit.emplace(4000);  // a map is 7556 bytes
    npcList.AddLast(npcType[0]->CopyActor("g2", 20, 20));

    Script({Key(EVENT_KEYDOWN, settings->kEnter)});
    testing::internal::CaptureStderr();
    ASSERT_EQ(RunLua("after = nil GoToMap('b.map', 7) after = true"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Could not write the map " + temp + "a.map: " + c.reason +
                  "; stayed on a.map so that nothing of it is lost.\n");
    EXPECT_EQ(LuaGlobal("after"), "true");
    EXPECT_TRUE(script.empty());  // one box, closed with the talk key
    EXPECT_EQ(currentMap->mapFile, temp + "a.map");
    EXPECT_EQ(NPCNames(), (std::vector<std::string>{"g1", "g2"}));
    if (!filler.empty()) fs::remove(filler);
    limit.reset();
    EXPECT_EQ(testsupport::FolderBytes(temp), before);

    ASSERT_EQ(RunLua("GoToMap('b.map', 7)"), 1);
    EXPECT_EQ(currentMap->mapFile, temp + "b.map");
    EXPECT_EQ(Names(LoadNPCs(temp + "a.map.npc")), (std::vector<std::string>{"g1", "g2"}));
    const std::string record = settings->saveDir + "0.HERO.sav";
    ASSERT_EQ(SaveGame(record, settings->saveDir + "0"), 1);
    EXPECT_EQ(Names(LoadNPCs(settings->saveDir + "0/a.map.npc")),
              (std::vector<std::string>{"g1", "g2"}));
    npcList.Clear();
  }
}

// Trips nested in the triggers of a trip, on three maps with saved NPCs: a ("a1"), b ("b1",
// "b2") and c ("c1"), c with the entry trigger that adds "fromEntry"; the game is on a.
class NestedTravelTest : public TravelTest {
protected:
  struct Triggers {
    int aExit = 0, bEntry = 0;
    TObject bTouch = {};  // where a scroll from the right (1) places the player
    int cEntry = 2;
    TObject cTouch = {};  // where a scroll from the left (2) places the player
  };
  // Ships the three maps with these triggers, and starts on a.
  void Start(const Triggers& t) {
    TMapPtr a = OpenMap(kGreenTile), b = OpenMap(kBlueTile), c = OpenMap(kGreenTile);
    a->mapExitTrigger = t.aExit;
    b->mapEntryTrigger = t.bEntry;
    b->mapObject[1][6] = t.bTouch;
    c->mapEntryTrigger = t.cEntry;
    c->mapObject[18][6] = t.cTouch;
    ShipMap("a.map", a);
    ShipMap("b.map", b);
    ShipMap("c.map", c);
    SaveNPCs("a.map", {"a1"});
    SaveNPCs("b.map", {"b1", "b2"});
    SaveNPCs("c.map", {"c1"});
    ASSERT_EQ(RunLua("GoToMap('a.map', 7) log = ''"), 1);
    ASSERT_EQ(NPCNames(), (std::vector<std::string>{"a1"}));
  }
  // A touch cell with that trigger.
  static TObject Touch(int trigger) {
    TObject cell;
    cell.tileID = 4;
    cell.walkability = 1;
    cell.interaction = 1;
    cell.trigger = trigger;
    return cell;
  }
  static void SaveNPCs(const std::string& map, const std::vector<std::string>& names) {
    std::string lines;
    for (const std::string& name : names)
      lines += NPCStatusLine(*npcType[0]->CopyActor(name, 10, 10)) + "\r\n";
    WriteFileBytes(settings->tempDir + map + ".npc", lines);
  }
  static std::vector<std::string> Saved(const std::string& map) {
    return Names(LoadNPCs(settings->tempDir + map + ".npc"));
  }
  using NameList = std::vector<std::string>;
};

TEST_F(NestedTravelTest, AnEntryTriggerThatTravelsOn) {
  Start({.bEntry = 4});  // b's entry trigger adds "fromOnward" and goes on to c
  ASSERT_EQ(RunLua("GoToMap('b.map', 7)"), 1);
  EXPECT_EQ(LuaGlobal("log"), "onward;entry;");
  EXPECT_EQ(currentMap->mapFile, settings->tempDir + "c.map");
  EXPECT_EQ(NPCNames(), (NameList{"fromEntry", "c1"}));
  EXPECT_EQ(Saved("a.map"), (NameList{"a1"}));
  EXPECT_EQ(Saved("b.map"), (NameList{"fromOnward", "b1", "b2"}));
  EXPECT_EQ(Saved("c.map"), (NameList{"c1"}));
}

TEST_F(NestedTravelTest, ATouchTriggerWhereTheScrollPlacesThePlayer) {
  Start({.bTouch = Touch(5)});  // away.lua: on to c
  ASSERT_EQ(RunLua("GoToMap('b.map', 1)"), 1);
  EXPECT_EQ(LuaGlobal("log"), "away;entry;");
  EXPECT_EQ(player->X, 33.0f);
  EXPECT_EQ(currentMap->mapFile, settings->tempDir + "c.map");
  EXPECT_EQ(NPCNames(), (NameList{"fromEntry", "c1"}));
  EXPECT_EQ(Saved("a.map"), (NameList{"a1"}));
  EXPECT_EQ(Saved("b.map"), (NameList{"b1", "b2"}));
  EXPECT_EQ(Saved("c.map"), (NameList{"c1"}));
}

TEST_F(NestedTravelTest, AnExitTriggerThatTravelsWithoutClearingItself) {
  Start({.aExit = 6, .bEntry = 2});  // a's exit trigger adds "fromLeave" and goes to b itself
  ASSERT_EQ(RunLua("GoToMap('c.map', 7)"), 1);
  // One trip, the exit trigger's: it ran once, and b was entered once.
  EXPECT_EQ(LuaGlobal("log"), "leave;entry;");
  EXPECT_EQ(currentMap->mapFile, settings->tempDir + "b.map");
  EXPECT_EQ(NPCNames(), (NameList{"fromEntry", "b1", "b2"}));
  EXPECT_EQ(Saved("a.map"), (NameList{"a1", "fromLeave"}));
  EXPECT_EQ(Saved("b.map"), (NameList{"b1", "b2"}));
  EXPECT_EQ(Saved("c.map"), (NameList{"c1"}));

  // The guard holds only while the trigger runs: leaving a again runs it again.
  ASSERT_EQ(RunLua("GoToMap('a.map', 7) log = '' GoToMap('c.map', 7)"), 1);
  EXPECT_EQ(LuaGlobal("log"), "leave;entry;");
}

// A touch cell asks for its trip on every tick that the player moves over it: once that trip
// failed, it is not tried again while he stays on the cell. A trip that another script asks
// for there (a talk, an item) is tried and said every time.
TEST_F(NestedTravelTest, OnlyTheTouchTriggerOnItsCellIsNotAskedAgain) {
  constexpr int kTouchMissing = 12;  // touch_missing.lua: GoToMap("missing.map", 7)
  Start({});
  currentMap->mapObject[9][6] = Touch(kTouchMissing);  // under the player at (300, 200)
  const std::string said = "Could not open the map " + settings->tempDir +
                           "missing.map: No such file or directory; the quest has no map " +
                           settings->mapDir + "missing.map either; ";
  const std::string byTouch = said + "Triggers/touch_missing.lua at line 2 asked for it\n";
  const std::string byTalk = said + LuaTempPath("snippet.lua") + " at line 1 asked for it\n";
  const auto touch = [] { player->TriggerEvent(player->X, player->Y, *currentMap); };
  const TEvent close = Key(EVENT_KEYDOWN, settings->kEnter);

  Script({close, close});
  testing::internal::CaptureStderr();
  touch();
  touch();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), byTouch);
  EXPECT_EQ(script.size(), 1u);  // one box

  for (int talk = 1; talk <= 3; ++talk) {
    SCOPED_TRACE(talk);
    Script({close});
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunLua("GoToMap('missing.map', 7)"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), byTalk);
    EXPECT_TRUE(script.empty());
  }

  Script({close});
  testing::internal::CaptureStderr();
  touch();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(script.size(), 1u);
  script.clear();
}

// b and c send the player to each other (bounce_to_c.lua and bounce_to_b.lua go by the
// transitions `toCBy` and `toBBy`, count the arrivals, and the player fails on the arrival
// `failAt`).
constexpr int kToC = 10, kToB = 9;
constexpr int kMostNestedTrips = 8;

struct BounceCase {
  const char* name;
  bool fromTouchCells;  // else from the entry triggers
  const char* stopped;  // on standard error
};
void PrintTo(const BounceCase& c, std::ostream* out) { *out << c.name; }

class BounceTest : public NestedTravelTest, public ::testing::WithParamInterface<BounceCase> {
protected:
  void StartBouncing() {
    if (GetParam().fromTouchCells) {
      // Each map's cell to the other lies where the scroll from the other places the player.
      Start({.bTouch = Touch(kToC), .cEntry = 0, .cTouch = Touch(kToB)});
      RunLua("toBBy = 1 toCBy = 2");
    } else {
      Start({.bEntry = kToC, .cEntry = kToB});
    }
  }
  static std::string GoToB() { return "GoToMap('b.map', toBBy or 7)"; }
};

TEST_P(BounceTest, StopsAtTheMostNestedTrips) {
  StartBouncing();
  testing::internal::CaptureStderr();
  ASSERT_EQ(RunLua(GoToB()), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().stopped);
  EXPECT_EQ(LuaNumber("arrivals"), kMostNestedTrips);
  // Every arrival's script went on after its trip, the one refused too.
  EXPECT_EQ(LuaNumber("returned"), kMostNestedTrips);
  // The last arrival, on c, is whole; b was left with its NPCs each time.
  EXPECT_EQ(currentMap->mapFile, settings->tempDir + "c.map");
  EXPECT_EQ(NPCNames(), (NameList{"c1"}));
  EXPECT_EQ(Saved("b.map"), (NameList{"b1", "b2"}));

  // The chain is over: the next trip goes, and begins a chain of its own.
  testing::internal::CaptureStderr();
  ASSERT_EQ(RunLua("arrivals = 0 GoToMap('a.map', 7) " + GoToB()), 1);
  EXPECT_EQ(LuaNumber("arrivals"), kMostNestedTrips);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().stopped);
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, BounceTest,
    ::testing::Values(
        BounceCase{"EntryTriggers", false,
                   "Did not go to b.map: the entry trigger of c.map asked from inside 8 nested "
                   "trips, the most there may be; the first went from a.map to b.map\n"},
        BounceCase{"TouchCellsWhereThePlayerArrives", true,
                   "Did not go to b.map: a trigger on the arrival at c.map asked from inside 8 "
                   "nested trips, the most there may be; the first went from a.map to b.map\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The player fails on the last arrival of the chain, inside 8 trips, and a new game begins
// there: started over, or loaded from a game saved on a. Its first trip goes.
enum class Begin { StartOver, LoadGame };
const char* Name(Begin begin) { return begin == Begin::StartOver ? "StartOver" : "LoadGame"; }
void PrintTo(Begin begin, std::ostream* out) { *out << Name(begin); }
constexpr uint32_t kLoadedText = 0x00FFFF;  // the colour of "Loaded Slot ..."

class NewGameInsideTheChainTest : public NestedTravelTest,
                                  public ::testing::WithParamInterface<Begin> {};

TEST_P(NewGameInsideTheChainTest, MakesItsFirstTrip) {
  const bool load = GetParam() == Begin::LoadGame;
  Start({.bEntry = kToC, .cEntry = kToB});
  if (load) {
    ASSERT_EQ(SaveGame(SaveRecordPath(0, "HERO"), SlotFolder(0)), 1);
  }
  RunLua("failAt = " + std::to_string(kMostNestedTrips));
  const int enter = settings->kEnter, ret = 13;
  // Starting over: the second answer. Loading: the first answer, the first slot, and the
  // box that says it was loaded, after the loaded game's trip.
  std::deque<TEvent> keys;
  const std::vector<int> codes =
      load ? std::vector<int>{enter, ret, enter} : std::vector<int>{settings->kDown, enter};
  for (int code : codes) keys.push_back(Key(EVENT_KEYDOWN, code));
  bool failed = false;
  Script(keys, [&] {
    // The question comes once the failure's red flash is over, which resets the clock.
    if (!failed && LuaNumber("arrivals") == kMostNestedTrips) {
      failed = true;
      FixedRateLogic->LastTime = -1;
    }
    if (!failed || FixedRateLogic->LastTime == -1) return false;
    return !load || script.size() > 1 || testsupport::FindColour(kLoadedText).x0 >= 0;
  });
  // A screen left waiting gets talk keys, so that the test ends.
  long passes = 0;
  onPass = [&] {
    if (++passes > 5000) PostEvent(Key(EVENT_KEYDOWN, enter));
  };

  testing::internal::CaptureStderr();
  ASSERT_EQ(RunLua("GoToMap('b.map', 7)"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_LT(passes, 5000) << "a screen waited for a key it should not have opened";
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(LuaGlobal("log"), load ? "" : "startup;");
  EXPECT_EQ(currentMap->mapFile, settings->tempDir + "a.map");
}

INSTANTIATE_TEST_SUITE_P(Games, NewGameInsideTheChainTest,
                         ::testing::Values(Begin::StartOver, Begin::LoadGame),
                         [](const auto& info) { return std::string(Name(info.param)); });

// The failure question, answered with keys once the red flash is over; the title menu
// starts a new game on the talk key, and with no saved game the load dialog loads nothing.
struct FailureCase {
  const char* name;
  int downs;      // kDown presses before the answer
  int moreTalks;  // talk keys after the answer: the title menu's, and for the load dialog
                  // either its "no saved games" box or the dropped key of the new game's cut
};

class KillPlayerTest : public TravelTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(KillPlayerTest, AnswersEndInAFreshGame) {
  const FailureCase c = GetParam();
  currentMap->LoadMap(settings->tempDir + "b.map");
  npcList.AddLast(npcType[0]->CopyActor("g1", 10, 10));
  WriteFileBytes(settings->tempDir + "played.map.npc", "left from play");
  const TPlayerPtr failed = player;

  std::deque<TEvent> keys;
  for (int i = 0; i < c.downs; ++i) keys.push_back(Key(EVENT_KEYDOWN, settings->kDown));
  keys.push_back(Key(EVENT_KEYDOWN, settings->kEnter));
  for (int i = 0; i < c.moreTalks; ++i) keys.push_back(Key(EVENT_KEYDOWN, settings->kEnter));
  FixedRateLogic->LastTime = -1;  // the flash resets the clock when it ends
  Script(keys, [] { return FixedRateLogic->LastTime != -1; });
  long idle = 0;
  onPass = [&] {
    if (script.empty() && ++idle > 5000) PostEvent(Key(EVENT_KEYDOWN, settings->kEnter));
  };

  ASSERT_EQ(RunLua("KillPlayer() after = true"), 1);
  EXPECT_EQ(LuaGlobal("after"), "true");  // the calling script goes on in the new game
  EXPECT_LT(idle, 5000) << "a screen waited for a key it should not have opened";
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(LuaGlobal("log"), "startup;");
  EXPECT_NE(player, failed);
  EXPECT_EQ(currentMap->mapFile, settings->tempDir + "a.map");
  // Nothing the abandoned game or the new game's first trip wrote is left.
  ExpectPristineWorkingFolder();
}

INSTANTIATE_TEST_SUITE_P(Answers, KillPlayerTest,
                         ::testing::Values(FailureCase{"LoadGameWithoutSavedGames", 0, 2},
                                           FailureCase{"StartOver", 1, 0},
                                           FailureCase{"Quit", 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TravelTest, EndGameResetsThenCreditsThenTitleMenu) {
  currentMap->LoadMap(settings->tempDir + "b.map");
  WriteFileBytes(settings->tempDir + "b.map", "changed during play");
  // One talk key closes the credits, the next starts a new game from the title menu.
  Script({Key(EVENT_KEYDOWN, settings->kEnter), Key(EVENT_KEYDOWN, settings->kEnter)});
  std::vector<std::string> atCredits;
  long idle = 0;
  onPass = [&] {
    if (atCredits.empty()) atCredits = LoadDir(settings->tempDir, 1);
    if (script.empty() && ++idle > 5000) PostEvent(Key(EVENT_KEYDOWN, settings->kEnter));
  };
  ASSERT_EQ(RunLua("EndGame()"), 1);
  EXPECT_LT(idle, 5000);
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(atCredits.size(), 2u);  // already reset when the credits show
  EXPECT_EQ(LuaGlobal("log"), "startup;");
  ExpectPristineWorkingFolder();
}

}  // namespace
