// Trips: each GoToMap of the quest's scripts, from every place it can run, against the map
// it arrives on.
#include "tools/questgen/trips.h"

#include <map>
#include <regex>
#include <set>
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

// An object cell whose trigger runs a script: touch (1) or talk (2).
struct TCell {
  std::string map;
  int column, row, interaction;
  auto operator<=>(const TCell&) const = default;
};

// Where a script runs: on which maps, and from which object cells.
struct TWhere {
  std::set<std::string> maps;
  std::set<TCell> cells;
};

// A place of the hero, with where he stands there from (for the message).
struct TPlace {
  float x, y;
  std::string map;  // "" when an AddPlayer gave it
  std::string from;
};

// The hero's sprite and footprint tiles, as the quest's AddPlayer gives them, and the sprite's size.
struct THero {
  int tile = -1, footprint = 0;
  int w = 0, h = 0;
};

// A talk reaches a cell from this far: the probe flies a few pixels ahead of the hero.
constexpr int kTalkReach = 16;

// The script without its "--" comments, so that a comment naming a command is not taken for it.
std::string Code(const std::string& text) {
  static const std::regex comment(R"(--[^\n]*)");
  return std::regex_replace(text, comment, "");
}

bool Walkable(float x, float y, TMap& map, const THero& hero) {
  return CheckWalkability(x, y, hero.w, hero.h, map, hero.footprint) == 1;
}

std::string Place(float x, float y) {
  std::ostringstream s;
  s << "(" << x << ", " << y << ")";
  return s.str();
}

class TTrips {
public:
  explicit TTrips(const std::vector<std::string>& triggers) : triggers_(triggers) {}

  bool Check(std::string& error);

private:
  const std::vector<std::string>& triggers_;
  std::map<std::string, TMapPtr> maps_;       // by file name, with the scripts' cells set
  std::map<std::string, std::string> code_;   // scripts by file name, comments taken out
  std::map<std::string, TWhere> where_;       // by script name
  THero hero_;

  std::string ScriptOf(int trigger) const {
    return trigger >= 1 && trigger < static_cast<int>(triggers_.size()) ? triggers_[trigger] : "";
  }
  void ReadMaps();
  bool FollowScripts();
  std::vector<std::string> MapsNamed(const std::string& name, const std::string& script);
  std::vector<TPlace> PlacesOf(const std::string& script);
  bool CheckTrip(const std::string& script, const std::smatch& call,
                 const std::vector<TPlace>& places, std::string& error);
};

void TTrips::ReadMaps() {
  for (const fs::path& file : FilesOf(settings->mapDir, ".map")) {
    const std::string name = file.filename().string();
    TMapPtr map = TMap::Create();
    map->LoadMap(file.string());
    maps_[name] = map;
    for (int trigger : {map->mapEntryTrigger, map->mapExitTrigger, map->mapClearTrigger})
      if (!ScriptOf(trigger).empty()) where_[ScriptOf(trigger)].maps.insert(name);
    for (int c = 0; c < MAP_WIDTH; ++c)
      for (int r = 0; r < MAP_HEIGHT; ++r) {
        const TObject& o = map->mapObject[c][r];
        const std::string script = ScriptOf(o.trigger);
        if (script.empty() || (o.interaction != 1 && o.interaction != 2)) continue;
        where_[script].maps.insert(name);
        where_[script].cells.insert({name, c, r, o.interaction});
      }
  }
}

// The maps a script running on its maps means by a map argument.
std::vector<std::string> TTrips::MapsNamed(const std::string& name, const std::string& script) {
  if (name == "_current") return {where_[script].maps.begin(), where_[script].maps.end()};
  if (maps_.count(name)) return {name};
  return {};
}

// Scripts that run where other scripts set them: map triggers set by Set...Trigger and object
// cells set by SetObject, written out in numbers, followed until nothing new is found.
bool TTrips::FollowScripts() {
  static const std::regex setTrigger(R"re(Set(?:Entry|Exit|Clear)Trigger\s*\(\s*"([^"]+)"\s*,\s*(\d+)\s*\))re");
  static const std::regex setObject(
      R"re(SetObject\s*\(\s*"([^"]+)"\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(-?\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\))re");
  bool grew = false;
  for (const auto& [script, code] : code_) {
    if (where_[script].maps.empty()) continue;
    for (std::sregex_iterator it(code.begin(), code.end(), setTrigger), end; it != end; ++it) {
      const std::string target = ScriptOf(std::stoi((*it)[2]));
      if (target.empty()) continue;
      for (const std::string& map : MapsNamed((*it)[1], script))
        grew |= where_[target].maps.insert(map).second;
    }
    for (std::sregex_iterator it(code.begin(), code.end(), setObject), end; it != end; ++it) {
      const int c = std::stoi((*it)[2]), r = std::stoi((*it)[3]), trigger = std::stoi((*it)[6]);
      const int interaction = std::stoi((*it)[7]), mode = std::stoi((*it)[8]);
      const std::string target = ScriptOf(trigger);
      if (target.empty() || !InMap(c, r) || (interaction != 1 && interaction != 2)) continue;
      for (const std::string& map : MapsNamed((*it)[1], script)) {
        TObject& o = maps_[map]->mapObject[c][r];
        if (mode != 1 && !(mode == 0 && o.trigger == 0)) continue;
        o.tileID = std::stoi((*it)[4]);
        o.walkability = static_cast<uint8_t>(std::stoi((*it)[5]));
        o.trigger = trigger;
        o.interaction = static_cast<uint8_t>(interaction);
        grew |= where_[target].maps.insert(map).second;
        grew |= where_[target].cells.insert({map, c, r, interaction}).second;
      }
    }
  }
  return grew;
}

// Every place from which the hero can run a script through its cells.
std::vector<TPlace> TTrips::PlacesOf(const std::string& script) {
  std::vector<TPlace> places;
  for (const TCell& cell : where_[script].cells) {
    TMap& map = *maps_[cell.map];
    const int trigger = map.mapObject[cell.column][cell.row].trigger;
    const std::string from = std::string(cell.interaction == 1 ? "the touch cell " : "the talk cell ") +
                             Place(cell.column, cell.row) + " of " + cell.map;
    const int left = cell.column * 32, top = cell.row * 32;
    for (int y = top - 32 - kTalkReach; y <= top + 32 + kTalkReach; ++y)
      for (int x = left - 32 - kTalkReach; x <= left + 32 + kTalkReach; ++x) {
        if (!Walkable(x, y, map, hero_)) continue;
        const bool reaches =
            cell.interaction == 1
                ? CheckTileTrigger(x, y, map, 1, hero_.footprint) == trigger &&
                      static_cast<int>(triggerX) == cell.column && static_cast<int>(triggerY) == cell.row
                : RectsOverlap(x - kTalkReach, y - kTalkReach, 32 + 2 * kTalkReach, 32 + 2 * kTalkReach,
                               left, top, 32, 32) == 1;
        if (reaches) places.push_back({static_cast<float>(x), static_cast<float>(y), cell.map, from});
      }
  }
  return places;
}

// One GoToMap("map", transition) against every place it can start from. The scrolls (1 to 4)
// place the hero one cell inside the edge they enter by when he may stand there; the others
// leave him where he was, and 6 keeps the map.
bool TTrips::CheckTrip(const std::string& script, const std::smatch& call,
                       const std::vector<TPlace>& places, std::string& error) {
  const std::string name = call[1], trip = call[0];
  const int code = std::stoi(call[2]);
  if (code > 7) {
    error = script + ": " + trip + " has transition " + call[2].str() + ", which is not one of 0 to 7";
    return false;
  }
  if (code != 6 && !maps_.count(name)) {
    error = script + ": " + trip + " names " + name + ", which the quest has no map of";
    return false;
  }
  for (const TPlace& from : places) {
    const std::string arrival = code == 6 ? from.map : name;
    if (arrival.empty()) {
      error = script + ": " + trip + " keeps a map that the hero was only placed on by AddPlayer, "
                                     "so where he stands cannot be checked";
      return false;
    }
    TMap& map = *maps_[arrival];
    float x = from.x, y = from.y, edgeX = x, edgeY = y;
    if (code == 1) edgeX = static_cast<float>(33 + (32 - hero_.w) / 2);
    if (code == 2) edgeX = static_cast<float>(575 + (32 - hero_.w) / 2);
    if (code == 3) edgeY = static_cast<float>(33 + (32 - hero_.h) / 2);
    if (code == 4) edgeY = static_cast<float>(351 + (32 - hero_.h) / 2);
    if (Walkable(edgeX, edgeY, map, hero_)) x = edgeX, y = edgeY;
    if (Walkable(x, y, map, hero_)) continue;
    error = script + ": " + trip + " from " + from.from + " leaves the hero at " + Place(x, y) +
            " on " + arrival + ", where his footprint cannot walk";
    return false;
  }
  return true;
}

bool TTrips::Check(std::string& error) {
  for (const fs::path& file : FilesOf(settings->triggerDir, ".lua"))
    code_[file.filename().string()] = Code(Text(file));
  ReadMaps();
  while (FollowScripts()) {
  }

  static const std::regex addPlayer(R"re(AddPlayer\s*\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*\))re");
  static const std::regex goToMap(R"re(^GoToMap\s*\(\s*"([^"]+)"\s*,\s*(\d+)\s*\))re");
  for (const auto& [script, code] : code_) {
    std::smatch player;
    if (hero_.tile < 0 && std::regex_search(code, player, addPlayer)) {
      hero_.tile = std::stoi(player[1]);
      hero_.footprint = std::stoi(player[2]);
      hero_.w = ImageWidth(TileImage(hero_.tile));
      hero_.h = ImageHeight(TileImage(hero_.tile));
    }
  }
  for (const auto& [script, code] : code_) {
    size_t at = code.find("GoToMap");
    if (at == std::string::npos) continue;
    if (hero_.tile < 0) {
      error = script + " travels with GoToMap, but no script adds the hero with an AddPlayer whose "
                       "tile, footprint and place are written out as numbers, so where he arrives "
                       "cannot be checked";
      return false;
    }
    const std::vector<TPlace> cellPlaces = PlacesOf(script);
    for (; at != std::string::npos; at = code.find("GoToMap", at + 1)) {
      std::smatch call;
      const auto start = code.cbegin() + static_cast<std::ptrdiff_t>(at);
      if (!std::regex_search(start, code.cend(), call, goToMap)) {
        error = script + ": a GoToMap whose map and transition are not written out as a quoted "
                         "name and a number cannot be checked";
        return false;
      }
      // An AddPlayer earlier in the script gives the place; else the cells that run it do.
      std::vector<TPlace> places = cellPlaces;
      const std::string before = code.substr(0, at);
      std::smatch player;
      for (auto it = before.cbegin(); std::regex_search(it, before.cend(), player, addPlayer);
           it = player[0].second)
        places = {{std::stof(player[3]), std::stof(player[4]), "", "the place AddPlayer gave"}};
      if (places.empty()) {
        error = script + ": " + call[0].str() + " runs from no map cell and after no AddPlayer, so "
                         "where the hero stands when it runs cannot be checked";
        return false;
      }
      if (!CheckTrip(script, call, places, error)) return false;
    }
  }
  return true;
}

}  // namespace

bool CheckTrips(const std::string& resources, std::string& error) {
  UseBuiltQuest(resources);
  const std::vector<std::string> triggers = LoadTriggers(settings->triggerDir + "triggers.dat");
  return TTrips(triggers).Check(error);
}
