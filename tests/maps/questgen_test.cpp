// The demo-quest generator refuses a quest whose maps add an NPC where it cannot walk, or
// whose trips leave the hero where he cannot walk, naming the script, the map and the place,
// and an AddNPC or a GoToMap it cannot check.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An edit of one file of the demo quest's source: `from` replaced by `to`, or `to` appended
// as a line when `from` is empty; and what the generator must then say.
struct TEdit {
  const char* file;
  const char* from;
  const char* to;
  const char* message;
};

// Builds a copy of the demo quest's source once with each edit alone and expects the
// generator to fail with the edit's message, on standard error alone.
void ExpectRefused(const std::string& name, const std::vector<TEdit>& edits) {
  const fs::path dir =
      fs::temp_directory_path() / ("corvel_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fs::path(CORVEL_SOURCE_DIR) / "tools/demoquest", dir / "source",
           fs::copy_options::recursive);
  for (const TEdit& e : edits) {
    SCOPED_TRACE(std::string(e.file) + ": " + e.to);
    const fs::path file = dir / "source" / e.file;
    const std::string text = ReadText(file);
    std::string edited = text + e.to + "\n";
    if (*e.from) {
      const size_t at = text.find(e.from);
      ASSERT_NE(at, std::string::npos) << e.from;
      edited = text.substr(0, at) + e.to + text.substr(at + std::string(e.from).size());
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << edited;
    const std::string command = std::string("'") + CORVEL_QUESTGEN + "' '" +
                                (dir / "source").string() + "' '" + (dir / "out").string() +
                                "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(ReadText(dir / "err.txt"), std::string("corvel_questgen: ") + e.message + "\n");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }
  fs::remove_all(dir);
}

TEST(QuestGeneratorTest, RefusesAnNpcAddedWhereItsFootprintCannotWalk) {
  ExpectRefused("npcplaces", {
      {"Triggers/village_entry.lua", "", "AddNPC(3, \"Deer\", 600, 330)",
       "village.map: the NPC Deer (kind 3, added by village_entry.lua) stands at (600, 330), "
       "where its footprint cannot walk"},
      // The kind's own name and place: the archer's place in the forest is water here.
      {"Triggers/village_entry.lua", "", "AddNPC(5, \"\", -1, -1)",
       "village.map: the NPC Archer (kind 5, added by village_entry.lua) stands at (544, 96), "
       "where its footprint cannot walk"},
      {"Triggers/cave_entry.lua", "", "AddNPC(9, \"Bear\", 64, 64)",
       "cave_entry.lua: AddNPC of kind 9, which npc.dat does not have"},
      {"Triggers/forest_entry.lua", "", "AddNPC(2, \"Dog\", x, 256)",
       "forest_entry.lua: an AddNPC whose kind, name and place are not written out as numbers "
       "and a quoted name cannot be checked"},
      {"Triggers/chest.lua", "", "AddNPC(2, \"Dog\", 160, 256)",
       "chest.lua adds an NPC but is no map's entry script, so where it stands cannot be "
       "checked"},
  });
}

TEST(QuestGeneratorTest, RefusesATripThatLeavesTheHeroWhereHeCannotWalk) {
  ExpectRefused("trips", {
      // A zoom keeps the hero's place: beside the village's sign, that is the cave's wall.
      {"Triggers/sign.lua", "GoToMap(\"cave.map\", 3)", "GoToMap(\"cave.map\", 5)",
       "sign.lua: GoToMap(\"cave.map\", 5) from the talk cell (3, 4) of village.map leaves the "
       "hero at (73, 80) on cave.map, where his footprint cannot walk"},
      // A map edit: water where the village's east exit enters the forest, and trunks beyond
      // it where the hero would stay instead.
      {"Maps/forest.txt", "<,,,,,,,,,,,,,,,..TT", "<~~~,,,,,,,,,,,,..TT",
       "to_forest.lua: GoToMap(\"forest.map\", 1) from the touch cell (19, 6) of village.map "
       "leaves the hero at (597, 170) on forest.map, where his footprint cannot walk"},
      // The stairs that the cave's clear trigger sets, moved beside a village trunk.
      {"Triggers/cave_clear.lua", "15, 10, 44", "17, 10, 44",
       "stairs.lua: GoToMap(\"village.map\", 0) from the touch cell (17, 10) of cave.map leaves "
       "the hero at (533, 321) on village.map, where his footprint cannot walk"},
      {"Triggers/to_village.lua", "\"village.map\"", "\"town.map\"",
       "to_village.lua: GoToMap(\"town.map\", 2) names town.map, which the quest has no map of"},
      {"Triggers/to_village.lua", "", "GoToMap(name, 2)",
       "to_village.lua: a GoToMap whose map and transition are not written out as a quoted "
       "name and a number cannot be checked"},
      {"Triggers/get_bow.lua", "", "GoToMap(\"forest.map\", 1)",
       "get_bow.lua: GoToMap(\"forest.map\", 1) runs from no map cell and after no AddPlayer, "
       "so where the hero stands when it runs cannot be checked"},
  });
}

}  // namespace
