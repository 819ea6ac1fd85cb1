// NPC commands on a small world: matching by name, templates, missiles, walks and timers.
#include <lua.h>

#include <cmath>
#include <cstdio>

#include "core/user_files.h"
#include "platform/system/clock.h"
#include "scripting/commands.h"
#include "scripting/script_world.h"
#include "support/lua_run.h"
#include "world/update.h"

namespace {

using NPCCommandTest = ScriptWorldTest;

// Every NPC in list order as name@X,Y and a space, with the coordinates cut by int(); an empty
// list gives an empty string.
std::string Names() {
  std::string out;
  for (const auto& npc : npcList) {
    out += npc->name + "@" + std::to_string(int(npc->X)) + "," + std::to_string(int(npc->Y)) + " ";
  }
  return out;
}

// Per the expected lists, an empty name takes the template's name and a negative coordinate gives
// way to 100 for kind 0, or 50 for kind 1's y. The string '3' reads as 3 and 4.8 as 4. Kinds 2 and
// -1, three arguments, or a table as the kind add nothing.
TEST_F(NPCCommandTest, AddNPCCopiesTheTemplate) {
  const struct {
    const char* script;
    const char* list;
  } cases[] = {
      {"AddNPC(0, 'a', 10, 20)", "a@10,20 "},
      {"AddNPC(0, '', -1, 100)", "guard@100,100 "},
      {"AddNPC(1, 'w', 0, -1)", "w@0,50 "},
      {"AddNPC(0, 'far', -5, 700)", "far@100,700 "},
      {"AddNPC(1, 'b', '3', 4.8)", "b@3,4 "},
      {"AddNPC(9, 0, 'x', 1, 2)", "x@1,2 "},  // the first argument passed is ignored
      {"AddNPC(2, 'none', 1, 1)", ""},
      {"AddNPC(-1, 'none', 1, 1)", ""},
      {"AddNPC(0, 'short', 1)", ""},
      {"AddNPC({}, 'bad', 1, 1)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Reset();
    RunLua(c.script);
    EXPECT_EQ(Names(), c.list);
  }
  Reset();
  // Last() is the second copy. A fresh copy has movement 9, no target (-1), no goal and no armed
  // wait.
  ASSERT_EQ(RunLua("AddNPC(1, 'w', 5, 5) AddNPC(1, 'w', 6, 6)"), 1);
  const TActor& w = *npcList.Last();
  EXPECT_EQ(w.movement, 9);
  EXPECT_EQ(w.moveToX, -1);
  EXPECT_EQ(w.moveGoal, 0);
  EXPECT_EQ(w.waitUntil, 0);
  EXPECT_NE(w.primary, npcType[1]->primary);  // its own copy of the item
}

// The getters answer for the last exact match, so the fourth NPC's goal 3 and current 2 give "32".
// The setters and RemoveActor act on every exact match.
TEST_F(NPCCommandTest, NamesMatchExactlyAndEveryMatchIsVisited) {
  AddGuard("twin", 10, 20);
  AddGuard("Twin", 30, 40);
  AddGuard("twin ", 50, 60);
  AddGuard("twin", 70, 80);
  AddGuard("_player", 90, 100);
  npcList.First()->moveGoal = 1;  // the first "twin"; the getters read the last
  npcList.First()->moveCurrent = 1;
  npcList.ToVector()[3]->moveGoal = 3;
  npcList.ToVector()[3]->moveCurrent = 2;
  // The name '_player' reads the player at 5,6, not the NPC named '_player' at 90,100.
  player->X = 5;
  player->Y = 6;
  const struct {
    const char* script;
    const char* outcome;
  } cases[] = {
      {"r = GetActorX('twin') .. ',' .. GetActorY('twin')", "70,80"},
      {"r = GetActorX('Twin')", "30"},
      {"r = GetActorX('twin ')", "50"},
      {"r = GetActorX('nobody')", "nil"},
      {"r = select('#', GetActorY('nobody'))", "0"},
      {"r = GetActorX('_player') .. ',' .. GetActorY('_player')", "5,6"},
      {"r = GetMoveGoal('_player')", "0"},
      {"r = GetMoveCurrent('nobody')", "nil"},
      {"r = GetMoveGoal('twin') .. GetMoveCurrent('twin')", "32"},
      {"SetMoveGoal('twin', 4) SetMoveCurrent('twin', 2) r = GetMoveGoal('twin') .. GetMoveCurrent('twin')",
       "42"},
      {"r = GetActorX()", "ended nil"},
      // An NPC added after a lookup is the last of its name at the next one.
      {"r = GetActorX('twin') AddNPC(0, 'twin', 99, 1) r = r .. ',' .. GetActorX('twin')",
       "70,99"},
  };
  // There is no Reset here, so the twin at 99,1 from the last case stays for the checks below.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Outcome(c.script), c.outcome);
  }
  // Only the NPC at 30,40 goes, which leaves twin@10, 'twin '@50, twin@70, '_player'@90 and
  // twin@99 as list[0] to list[4].
  ASSERT_EQ(RunLua("SetAttitude('twin', 5) SetMovement('twin', -1) RemoveActor('Twin')"), 1);
  auto list = npcList.ToVector();
  EXPECT_EQ(list[0]->attitude, 5);
  EXPECT_EQ(list[0]->movement, -1);
  EXPECT_EQ(list[3]->attitude, 2);  // "_player" is another name
  EXPECT_EQ(list[2]->attitude, 5);
  EXPECT_EQ(list[4]->attitude, 5);  // the one added after the lookup
  EXPECT_EQ(Names(), "twin@10,20 twin @50,60 twin@70,80 _player@90,100 twin@99,1 ");
  // All three exact "twin" matches go in one call.
  ASSERT_EQ(RunLua("RemoveActor('twin')"), 1);
  EXPECT_EQ(Names(), "twin @50,60 _player@90,100 ");
}

// The game holds its own NPCs to the bounds a slot's NPC file is held to: a name of more than
// SLOT_NAME_BYTES, or an NPC past SLOT_NPCS on the map, is not added, and said once a line.
TEST_F(NPCCommandTest, AddNPCKeepsToTheBoundsOfASlot) {
  const std::string at = "'AddNPC' in " + LuaTempPath("snippet.lua") + " at line 2 does nothing: ";
  // This is the longest name still added, and one byte more is refused. The expected messages
  // write 1024 for both SLOT_NAME_BYTES and SLOT_NPCS.
  const std::string longest(SLOT_NAME_BYTES, 'n');
  const struct {
    std::string call;
    std::string said;
    size_t added;
  } cases[] = {
      {"AddNPC(0, '" + longest + "', 100, 100)", "", 3},
      {"AddNPC(0, '" + longest + "n', 100, 100)",
       at + "the name holds more than 1024 bytes, the most an NPC's name may\n", 0},
      {"AddNPC(0, '', 100, 100)", "", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call.size());
    Reset();
    testing::internal::CaptureStderr();
    // The call runs three times, so added is 3 when each call succeeds, and a refusal is said only
    // once.
    EXPECT_EQ(Outcome("for i = 1, 3 do\n" + c.call + "\nend r = 'done'"), "done");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    EXPECT_EQ(npcList.Count(), c.added);
  }
  // A full map: the NPCs after the last it may hold are not added, and said once.
  Reset();
  testing::internal::CaptureStderr();
  // The names n1 to n1024 fit, and the three after them are refused with one message.
  EXPECT_EQ(Outcome("for i = 1, " + std::to_string(SLOT_NPCS + 3) +
                    " do\nAddNPC(1, 'n' .. i, 100, 100)\nend r = 'done'"),
            "done");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            at + "the map holds 1024 NPCs, the most a map may\n");
  EXPECT_EQ(npcList.Count(), SLOT_NPCS);
  EXPECT_EQ(npcList.Last()->name, "n1024");
  // A removal frees a place for the next add.
  ASSERT_EQ(RunLua("RemoveActor('n1') AddNPC(1, 'again', 100, 100)"), 1);
  EXPECT_EQ(npcList.Last()->name, "again");
}

// With both triggers set, removing the only NPC leaves died and cleared unset, so RemoveActor runs
// neither trigger.
TEST_F(NPCCommandTest, RemovingTheLastNPCRunsNoTrigger) {
  currentMap->mapClearTrigger = 2;
  TActorPtr guard = AddGuard("guard", 10, 10);
  guard->deathTrigger = 1;
  ASSERT_EQ(RunLua("RemoveActor('guard')"), 1);
  EXPECT_TRUE(npcList.IsEmpty());
  EXPECT_EQ(LuaGlobal("died") + LuaGlobal("cleared"), "nilnil");
}

// Each missile appears as tile@X,Y, velocity, owner and damage; %g keeps 7.9 and 0 short.
std::string Missiles() {
  std::string out;
  for (const auto& m : missileList) {
    char text[96];
    std::snprintf(text, sizeof text, "%d@%g,%g v%g,%g o%d d%d ", m->tileID, m->X, m->Y, m->speedX,
                  m->speedY, m->owner, m->damage);
    out += text;
  }
  return out;
}

// Speed is cut toward zero (7.9 to 7, 0.5 to 0) and follows the facing: 0 is -y, 1 is +y, 3 is +x,
// and 2 negates x, so -7.9 flies at +7. Facing 5 adds a missile that stands still, and 'nobody'
// adds none.
TEST_F(NPCCommandTest, MissilesFlyAlongTheFacingAtTheTruncatedSpeed) {
  const struct {
    int facing;
    float speed;
    const char* missiles;
  } cases[] = {
      {0, 7.9f, "2@100,120 v0,-7 o1 d2 "},
      {1, 7.9f, "2@100,120 v0,7 o1 d2 "},
      {2, -7.9f, "2@100,120 v7,0 o1 d2 "},
      {3, 7.9f, "2@100,120 v7,0 o1 d2 "},
      {3, 0.5f, "2@100,120 v0,0 o1 d2 "},
      {5, 7.9f, "2@100,120 v0,0 o1 d2 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.facing);
    Reset();
    TActorPtr guard = AddGuard("guard", 100, 120);
    guard->facing = c.facing;
    guard->primary->missileSpeed = c.speed;
    ASSERT_EQ(RunLua("AddMissile('guard') AddMissile('nobody')"), 1);
    EXPECT_EQ(Missiles(), c.missiles);
  }
  Reset();
  // Each NPC of the name fires along its own facing, in list order.
  AddGuard("pair", 10, 10)->facing = 3;
  AddGuard("pair", 20, 20)->facing = 0;
  ASSERT_EQ(RunLua("AddMissile('pair')"), 1);
  EXPECT_EQ(Missiles(), "2@10,10 v7,0 o1 d2 2@20,20 v0,-7 o1 d2 ");
}

// Speed splits over dx and dy out of |dx| + |dy|, without cutting. From 100,120 to 130,110 that is
// 8 × 30/40 and 8 × -10/40, giving 6,-2. The NPC's own point, 100.7,120.2 and a missing y add
// nothing.
TEST_F(NPCCommandTest, SpecialMissilesAimAtThePoint) {
  const struct {
    const char* script;
    float speed;
    const char* missiles;
  } cases[] = {
      {"AddSpecialMissile('guard', 130, 110)", 8, "2@100,120 v6,-2 o1 d2 "},
      {"AddSpecialMissile('guard', 110, 110)", 8, "2@100,120 v4,-4 o1 d2 "},
      {"AddSpecialMissile('guard', 100, 200)", 7.9f, "2@100,120 v0,7.9 o1 d2 "},
      {"AddSpecialMissile('guard', 100, 120)", 8, ""},
      {"AddSpecialMissile('guard', 100.7, 120.2)", 8, ""},
      {"AddSpecialMissile('guard', 100)", 8, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Reset();
    AddGuard("guard", 100, 120)->primary->missileSpeed = c.speed;
    RunLua(c.script);
    EXPECT_EQ(Missiles(), c.missiles);
  }
}

// A zero x or y keeps that coordinate, cut to a whole number, so 87.6 gives 87.
TEST_F(NPCCommandTest, MoveActorWalksToTheTargetAndReportsTheGoal) {
  TActorPtr guard = AddGuard("guard", 87.6f, 120);
  ASSERT_EQ(RunLua("MoveActor('guard', 0, 200, 3)"), 1);
  EXPECT_EQ(guard->moveToX, 87);
  EXPECT_EQ(guard->moveToY, 200);
  EXPECT_EQ(guard->moveGoal, 3);
  ASSERT_EQ(RunLua("MoveActor('guard', 300, 0, 3)"), 1);
  EXPECT_EQ(guard->moveToX, 300);
  EXPECT_EQ(guard->moveToY, 120);
  int ticks = 0;
  // The 200-tick cap turns a walk that never arrives into a failed EXPECT_LT instead of a hang.
  while (ticks < 200 && Outcome("r = GetMoveCurrent('guard')") != "3") {
    MoveActors();
    ++ticks;
  }
  EXPECT_LT(ticks, 200);
  // On arrival the NPC is within one step of 300, and moveToX is back at -1.
  EXPECT_NEAR(guard->X, 300, guard->walkSpeed);
  EXPECT_EQ(guard->Y, 120);
  EXPECT_EQ(guard->moveToX, -1);

  // A goal equal to moveCurrent stores the target, but the NPC stays.
  float x = guard->X;
  ASSERT_EQ(RunLua("MoveActor('guard', 50, 0, 3)"), 1);
  for (int i = 0; i < 5; ++i) MoveActors();
  EXPECT_EQ(guard->X, x);
}

// When nothing is armed, Wait arms the clock plus the wait. It gives 1 until the clock passes that
// deadline, then gives 0 and disarms. For example, 5000 + 1000 is 6000, which gives 1 at 6000 and
// 0 at 6001.
TEST_F(NPCCommandTest, WaitArmsPollsAndDisarmsOnTheClock) {
  AddGuard("guard", 10, 10);
  const struct {
    int clock;
    const char* script;
    const char* outcome;
  } steps[] = {
      {5000, "r = Wait('guard', 1000)", "1"},
      {6000, "r = Wait('guard', 1000)", "1"},
      {5500, "r = Wait('guard', 5000)", "1"},  // the armed deadline stands
      {6001, "r = Wait('guard', 1000)", "0"},
      {6002, "r = Wait('guard', 0)", "1"},
      {6002, "r = Wait('guard', 0)", "1"},
      {6003, "r = Wait('guard', 0)", "0"},
      {6003, "r = Wait('nobody', 0)", "nil"},
      {6003, "r = Wait('guard')", "ended nil"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.script + std::string(" at ") + std::to_string(s.clock));
    SetManualClock(s.clock);
    EXPECT_EQ(Outcome(s.script), s.outcome);
  }
  // Two NPCs of one name: both timers are armed, the later one's result is returned.
  AddGuard("pair", 0, 0)->waitUntil = 9000;
  AddGuard("pair", 0, 0);
  SetManualClock(9001);
  EXPECT_EQ(Outcome("r = Wait('pair', 10)"), "1");
  auto list = npcList.ToVector();
  EXPECT_EQ(list[1]->waitUntil, 0);
  EXPECT_EQ(list[2]->waitUntil, 9011);
}

// The player is 100 pixels toward -x on the same row. So facing the player gives facing 2,
// following moves at -walkSpeed in x only, and avoiding moves at +walkSpeed.
TEST_F(NPCCommandTest, SteeringTowardsAndAwayFromThePlayer) {
  TActorPtr guard = AddGuard("guard", 200, 100);
  player->X = 100;
  player->Y = 100;
  ASSERT_EQ(RunLua("FacePlayer('guard')"), 1);
  EXPECT_EQ(guard->facing, 2);
  ASSERT_EQ(RunLua("FollowPlayer('guard')"), 1);
  EXPECT_EQ(guard->speedX, -guard->walkSpeed);
  EXPECT_EQ(guard->speedY, 0);
  ASSERT_EQ(RunLua("AvoidPlayer('guard')"), 1);
  EXPECT_EQ(guard->speedX, guard->walkSpeed);
}

TEST_F(NPCCommandTest, MovementTriggersRunWithOrWithoutTheCurrentNPCFunctions) {
  // Negative coordinates give way to kind 1's own, and moved rising over the ticks shows that its
  // movement trigger ran.
  TActorPtr w = npcType[1]->CopyActor("w", -1, -1);
  npcList.AddLast(w);
  for (int i = 0; i < 20; ++i) MoveActors();
  EXPECT_GT(LuaNumber("moved"), 0);  // no setCurrentNPC defined: the trigger still runs

  // With the hooks defined, each one gets the NPC's name and attitude, "w" and 2.
  ASSERT_EQ(RunLua("moved = 0 function setCurrentNPC(n) seenName = n end "
                   "function setCurrentAttitude(a) seenAttitude = a end"),
            1);
  for (int i = 0; i < 20; ++i) MoveActors();
  EXPECT_GT(LuaNumber("moved"), 0);
  EXPECT_EQ(LuaGlobal("seenName") + LuaGlobal("seenAttitude"), "w2");
  // The hook calls leave the Lua stack empty.
  EXPECT_EQ(lua_gettop(ScriptState()), 0);
}

// The result is 0 when the global is not defined and 1 when it was called, whatever the function
// returns.
TEST(ScriptFunctionCall, AMissingFunctionFailsQuietly) {
  InitLUA();
  EXPECT_EQ(CallScriptFunction("setTriggerDirection", 2.0), 0);
  ASSERT_EQ(RunLua("function setTriggerDirection(d) dir = d return 'x' end"), 1);
  EXPECT_EQ(CallScriptFunction("setTriggerDirection", 3.0), 1);
  EXPECT_EQ(LuaGlobal("dir"), "3");
  EXPECT_EQ(CallScriptFunction("setCurrentNPC", std::string("bob")), 0);
}

}  // namespace
