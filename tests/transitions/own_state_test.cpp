// Property tests of what the game makes against what it saves and loads: random names, NPC
// counts, speeds and maps visited, each a game's own state, come back byte for byte, and the
// door of a slot lets their save in unchanged. The seed is fixed, so a failure repeats.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/user_files.h"
#include "screens/save_slots.h"
#include "support/files.h"
#include "support/lua_run.h"
#include "transitions/slot_door.h"
#include "transitions/transit_world.h"
#include "transitions/transitions.h"

using testsupport::FolderBytes;

namespace {

constexpr unsigned kSeed = 53;

// A name as an NPC line holds it: the bytes the line cannot hold (the separator, the start of
// a comment, the line ends, NUL) read "_"; every other byte stays.
std::string AsWritten(std::string name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == ',' || c == '\r' || c == '\n' || c == '\0' || (c == '/' && i > 0 && name[i - 1] == '/'))
      name[i] = '_';
  }
  return name;
}

// A name as a script hands it to a command: text crosses into the game up to its first NUL.
std::string AsHanded(const std::string& name) { return name.substr(0, name.find('\0')); }

// A Lua string literal of any bytes.
std::string LuaLiteral(const std::string& bytes) {
  std::string quoted = "\"";
  for (unsigned char c : bytes) quoted += "\\" + std::to_string(c);
  return quoted + "\"";
}

class OwnState : public TransitWorld {
protected:
  std::mt19937 random{kSeed};

  size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); }

  // Random bytes, the ones an NPC line cannot hold and a terminal's ESC more often than chance.
  std::string RandomName(size_t length) {
    static const char kSpecial[] = {',', '/', '\r', '\n', '\0', '\x1B', '\x92', ' '};
    std::string name;
    for (size_t i = 0; i < length; ++i)
      name += Below(4) == 0 ? kSpecial[Below(sizeof kSpecial)] : static_cast<char>(Below(256));
    return name;
  }
  // Mostly short, now and then at the name bound, past it, or longer than a word.
  size_t RandomLength() {
    switch (Below(10)) {
      case 0: return SLOT_NAME_BYTES;
      case 1: return SLOT_NAME_BYTES + 1 + Below(80);
      case 2: return 41 + Below(260);
      default: return Below(41);
    }
  }
  // A finite speed as a quest's npc.dat may give one: plain, tiny, huge, or any finite bits.
  float RandomSpeed() {
    static const float kEdges[] = {0.0f, -0.0f, 1.5f, -4.0f, FLT_MAX, -FLT_MAX, FLT_MIN,
                                   1e-45f, 16777217.0f, 1e30f};
    if (Below(2) == 0) return kEdges[Below(std::size(kEdges))];
    for (;;) {
      const float speed = std::bit_cast<float>(static_cast<uint32_t>(random()));
      if (std::isfinite(speed)) return speed;
    }
  }

  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const TActorPtr& npc : npcList.ToVector()) names.push_back(npc->name);
    return names;
  }
  int Save() { return SaveGame(SaveRecordPath(0, "HERO"), SlotFolder(0)); }
  int Load() { return LoadGame(SaveRecordPath(0, "HERO"), SlotFolder(0)); }
};

// Names of random bytes, added by a script, come back as the NPC file holds them after a trip
// away and back, and again after a save and a load; a script finds each by that name.
TEST_F(OwnState, NamesOfRandomBytesSurviveATripASaveAndALoad) {
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + " of seed " + std::to_string(kSeed));
    ASSERT_EQ(RunLua("GoToMap('a.map', 7)"), 1);
    npcList.Clear();
    std::string add;
    std::vector<std::string> expected;
    const size_t count = 1 + Below(8);
    for (size_t i = 0; i < count; ++i) {
      const std::string name = RandomName(Below(10) == 0 ? SLOT_NAME_BYTES : Below(41));
      add += "AddNPC(0, " + LuaLiteral(name) + ", " + std::to_string(10 + i) + ", 40)\n";
      const std::string handed = AsHanded(name);
      expected.push_back(handed.empty() ? npcType[0]->name : AsWritten(handed));
    }
    testing::internal::CaptureStderr();
    ASSERT_EQ(RunLua(add), 1);
    ASSERT_EQ(RunLua("GoToMap('b.map', 7) GoToMap('a.map', 7)"), 1);
    EXPECT_EQ(Names(), expected) << "after a trip";
    ASSERT_EQ(Save(), 1);
    npcList.Clear();
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Names(), expected) << "after a save and a load";
    // The last NPC bearing a name is the one a getter reads.
    const size_t last = count - 1 - Below(count);
    size_t bearer = 0;
    for (size_t i = 0; i < count; ++i)
      if (expected[i] == expected[last]) bearer = i;
    ASSERT_EQ(RunLua("found = GetActorX(" + LuaLiteral(expected[last]) + ")"), 1);
    EXPECT_EQ(LuaNumber("found"), static_cast<double>(10 + bearer));
  }
}

// Whatever the game makes, it saves, and the door lets the save in unchanged: random NPC
// counts (up to past the bound a map may hold), names (up to past the name bound), speeds of
// the kinds, and maps visited. Where the game refused to make a state, the script was told.
TEST_F(OwnState, WhatTheGameMakesItSavesAndTheDoorLetsInUnchanged) {
  constexpr int kMaps = 5;
  for (int m = 0; m < kMaps; ++m) ShipMap("x" + std::to_string(m) + ".map", OpenMap(kGreenTile));
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + " of seed " + std::to_string(kSeed));
    ASSERT_EQ(RefillWorkingFolder(true), "");
    ASSERT_EQ(RunLua("GoToMap('a.map', 7)"), 1);
    npcList.Clear();
    testing::internal::CaptureStderr();
    const size_t visits = 1 + Below(kMaps);
    for (size_t v = 0; v < visits; ++v) {
      TActor& kind = *npcType[0];
      kind.speedX = RandomSpeed();
      kind.speedY = RandomSpeed();
      kind.walkSpeed = RandomSpeed();
      const size_t count = Below(4) == 0 ? SLOT_NPCS + 1 + Below(4) : Below(30);
      std::string add = "GoToMap('x" + std::to_string(Below(kMaps)) + ".map', 7)\n";
      for (size_t i = 0; i < count; ++i)
        add += "AddNPC(0, " + LuaLiteral(RandomName(RandomLength())) + ", " +
               std::to_string(Below(640)) + ", " + std::to_string(Below(416)) + ")\n";
      ASSERT_EQ(RunLua(add), 1);
      EXPECT_LE(npcList.Count(), SLOT_NPCS);
      for (const TActorPtr& npc : npcList.ToVector()) EXPECT_LE(npc->name.size(), SLOT_NAME_BYTES);
    }
    std::vector<std::string> inPlay = Names();
    for (std::string& name : inPlay) name = AsWritten(name);
    const std::string told = testing::internal::GetCapturedStderr();
    std::istringstream lines(told);
    for (std::string line; std::getline(lines, line);)
      EXPECT_TRUE(line.rfind("'AddNPC' in ", 0) == 0 ||
                  line.find(" where it cannot stand: ") != std::string::npos)
          << line;

    testing::internal::CaptureStderr();
    ASSERT_EQ(Save(), 1);
    const TAdmittedSlot slot = AdmitSlot(SlotFolder(0));
    EXPECT_EQ(slot.refusal, "");
    EXPECT_TRUE(slot.held.empty()) << slot.held.front();
    const auto saved = FolderBytes(SlotFolder(0));
    ASSERT_EQ(slot.files.size(), saved.size());
    for (const TWorkingFile& file : slot.files) {
      ASSERT_EQ(saved.count(file.name), 1u) << file.name;
      EXPECT_TRUE(saved.at(file.name) == file.bytes) << file.name << " was let in changed";
    }
    npcList.Clear();
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Names(), inPlay);
  }
}

}  // namespace
