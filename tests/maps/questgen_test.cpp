// The demo-quest generator refuses a quest whose maps add an NPC where it cannot walk, naming
// the NPC, the map and the place, and an AddNPC it cannot check.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(QuestGeneratorTest, RefusesAnNpcAddedWhereItsFootprintCannotWalk) {
  const fs::path dir =
      fs::temp_directory_path() / ("corvel_npcplaces_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fs::path(CORVEL_SOURCE_DIR) / "tools/demoquest", dir / "source",
           fs::copy_options::recursive);
  const fs::path triggers = dir / "source/Triggers";
  struct TCase {
    const char* script;
    const char* line;  // appended to the script
    const char* message;
  } cases[] = {
      {"village_entry.lua", "AddNPC(3, \"Deer\", 600, 330)",
       "village.map: the NPC Deer (kind 3, added by village_entry.lua) stands at (600, 330), "
       "where its footprint cannot walk"},
      // The kind's own name and place: the archer's place in the forest is water here.
      {"village_entry.lua", "AddNPC(5, \"\", -1, -1)",
       "village.map: the NPC Archer (kind 5, added by village_entry.lua) stands at (544, 96), "
       "where its footprint cannot walk"},
      {"cave_entry.lua", "AddNPC(9, \"Bear\", 64, 64)",
       "cave_entry.lua: AddNPC of kind 9, which npc.dat does not have"},
      {"forest_entry.lua", "AddNPC(2, \"Dog\", x, 256)",
       "forest_entry.lua: an AddNPC whose kind, name and place are not written out as numbers "
       "and a quoted name cannot be checked"},
      {"chest.lua", "AddNPC(2, \"Dog\", 160, 256)",
       "chest.lua adds an NPC but is no map's entry script, so where it stands cannot be "
       "checked"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string script = ReadText(triggers / c.script);
    std::ofstream(triggers / c.script, std::ios::app) << c.line << "\n";
    const std::string command = std::string("'") + CORVEL_QUESTGEN + "' '" +
                                (dir / "source").string() + "' '" + (dir / "out").string() +
                                "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(ReadText(dir / "err.txt"), std::string("corvel_questgen: ") + c.message + "\n");
    std::ofstream(triggers / c.script, std::ios::binary | std::ios::trunc) << script;
  }
  fs::remove_all(dir);
}

}  // namespace
