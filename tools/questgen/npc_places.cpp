// NPC places: each AddNPC of a map's entry script against that map, as the game loads it.
#include "tools/questgen/npc_places.h"

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

#include "core/globals.h"
#include "core/tables.h"
#include "tools/questgen/quest_files.h"
#include "world/collision.h"
#include "world/map.h"
#include "world/tile.h"

namespace fs = std::filesystem;

namespace {

// The map file whose entry trigger runs each script, by script name.
std::map<std::string, std::string> EntryScripts(const fs::path& maps,
                                                const std::vector<std::string>& triggers) {
  // If two maps share an entry script, the later file in FilesOf's sorted order wins.
  std::map<std::string, std::string> mapOf;
  for (const fs::path& file : FilesOf(maps, ".map")) {
    TMapPtr map = TMap::Create();
    map->LoadMap(file.string());
    const int entry = map->mapEntryTrigger;
    // The triggers list is indexed by trigger number. An entry of 0, or one beyond the list, adds
    // nothing to the result.
    if (entry >= 1 && entry < static_cast<int>(triggers.size()))
      mapOf[triggers[entry]] = file.filename().string();
  }
  return mapOf;
}

// One AddNPC(kind, "name", x, y) of `script` with its arguments written out, against `map`.
bool CheckPlace(const std::smatch& call, const std::string& script, const std::string& mapName,
                TMap& map, const std::vector<TActorPtr>& kinds, std::string& error) {
  // The regex's groups 1 to 4 are the kind, the quoted name, x and y; the kind holds only digits.
  const int kind = std::stoi(call[1]);
  if (kind < 0 || kind >= static_cast<int>(kinds.size())) {
    error = script + ": AddNPC of kind " + call[1].str() + ", which npc.dat does not have";
    return false;
  }
  const TActor& npc = *kinds[kind];
  // An empty quoted name falls back to the kind's own name in messages.
  const std::string name = call[2].str().empty() ? npc.name : call[2].str();
  // -1 keeps the kind's own place, as AddNPC does.
  const float x = call[3] == "-1" ? npc.X : std::stof(call[3]);
  const float y = call[4] == "-1" ? npc.Y : std::stof(call[4]);
  // The sprite's width and height, together with the kind's footprint, give what CheckWalkability
  // tests at (x, y).
  const TImagePtr sprite = TileImage(npc.tileID);
  if (CheckWalkability(x, y, ImageWidth(sprite), ImageHeight(sprite), map, npc.footprintID))
    return true;
  std::ostringstream place;
  place << "(" << x << ", " << y << ")";
  error = mapName + ": the NPC " + name + " (kind " + std::to_string(kind) + ", added by " +
          script + ") stands at " + place.str() + ", where its footprint cannot walk";
  return false;
}

}  // namespace

bool CheckNpcPlaces(const std::string& resources, std::string& error) {
  // Must come first: it sets baseAppDir, settings and Tile, which the loaders below and TileImage
  // read.
  UseBuiltQuest(resources);
  const std::vector<TActorPtr> kinds = LoadNPCs(baseAppDir + "/npc.dat", true);
  const std::vector<std::string> triggers = LoadTriggers(settings->triggerDir + "triggers.dat");
  const std::map<std::string, std::string> mapOf = EntryScripts(settings->mapDir, triggers);

  // Matches, for example, AddNPC(2, "Elder", 120, -1). Places are optionally negative numbers with
  // an optional fraction, and a name may not contain a quote.
  const std::regex addNpc(
      R"re(^AddNPC\s*\(\s*(\d+)\s*,\s*"([^"]*)"\s*,\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\s*\))re");
  for (const fs::path& file : FilesOf(settings->triggerDir, ".lua")) {
    const std::string script = file.filename().string(), text = Text(file);
    size_t at = text.find("AddNPC");
    // A script that never mentions AddNPC is skipped. One that does must be some map's entry
    // script.
    if (at == std::string::npos) continue;
    const auto map = mapOf.find(script);
    if (map == mapOf.end()) {
      error = script + " adds an NPC but is no map's entry script, so where it stands "
                       "cannot be checked";
      return false;
    }
    TMapPtr built = TMap::Create();
    built->LoadMap(settings->mapDir + map->second);
    // Each occurrence of "AddNPC" is checked, even inside a comment or string. The ^ anchors the
    // search at that occurrence, so each one must itself be a call written out in full.
    for (; at != std::string::npos; at = text.find("AddNPC", at + 1)) {
      std::smatch call;
      if (!std::regex_search(text.cbegin() + static_cast<std::ptrdiff_t>(at), text.cend(), call,
                             addNpc)) {
        error = script + ": an AddNPC whose kind, name and place are not written out as "
                         "numbers and a quoted name cannot be checked";
        return false;
      }
      if (!CheckPlace(call, script, map->second, *built, kinds, error)) return false;
    }
  }
  return true;
}
