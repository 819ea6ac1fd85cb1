// An NPC put where it cannot stand is said once, with the script and line that put it there.
#include "scripting/script_world.h"
#include "support/lua_run.h"

namespace {

class NPCPlacementTest : public ScriptWorldTest {};

// Kind 0 (a 32 x 32 sprite on a 16 x 16 footprint, which lies at its bottom right) and kind 1
// (the same, steered by a movement trigger) next to a wall cell at column 5, row 5.
TEST_F(NPCPlacementTest, AnNPCWhereItCannotStandIsSaidOnce) {
  currentMap->mapFeature[5][5] = {0, 0};
  currentMap->mapFile = settings->tempDir + "field.map";
  const std::string at = LuaTempPath("snippet.lua") + " at line 1 puts an NPC named ";
  const std::string stays = ", so it stays there for good\n";
  const struct {
    const char* script;
    std::string said;
  } cases[] = {
      {"AddNPC(0, 'Guard', 184, 184) AddNPC(0, 'Guard', 184, 184)",
       at + "\"Guard\" at x 184, y 184 of field.map where it cannot stand: its footprint meets "
            "a cell that blocks (at column 5, row 5)" + stays},
      {"AddNPC(1, 'Wolf', 700, 20)",
       at + "\"Wolf\" at x 700, y 20 of field.map where it cannot stand: its footprint is off "
            "the play field" + stays},
      {"AddNPC(0, 'Near', 240, 184)", ""},  // beside the wall
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    testing::internal::CaptureStderr();
    ASSERT_EQ(RunLua(c.script), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
  }
  // A wanderer walks through walls: never stuck, never said.
  npcType[0]->movement = -1;
  testing::internal::CaptureStderr();
  ASSERT_EQ(RunLua("AddNPC(0, 'Ghost', 184, 184)"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(npcList.Count(), 5u);  // each is added all the same
}

}  // namespace
