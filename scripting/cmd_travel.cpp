// Map travel and game-flow commands: going to another map, the player's failure, the end
// of the quest.
#include <cstdint>
#include <utility>

#include "core/game.h"
#include "core/game_in_play.h"
#include "core/globals.h"
#include "core/working_folder.h"
#include "dialogs/dialogs.h"
#include "platform/files/files.h"
#include "screens/screens.h"
#include "scripting/args.h"
#include "scripting/command_list.h"
#include "scripting/commands.h"
#include "scripting/save_commands.h"
#include "transitions/map_path.h"
#include "transitions/transitions.h"

namespace {

struct TGoToMap {
  std::string map;
  int32_t transition;
};

TGoToMap GoToMapArgs(lua_State* L) {
  TScriptArgs args(L, 2);
  std::string map = args.String(1);
  return {std::move(map), args.Int(2)};
}

// The trip. One that cannot be made says why and changes nothing.
void GoToMap(const TGoToMap& trip) {
  if (MapNameInWorkingFolder(trip.map))
    TravelToMap(settings->tempDir + MapName(trip.map), trip.transition);
}

// Why the trip could not be made with `folder` as the working folder: its map is named out
// of the folder, or the folder holds no map of that name that can be read.
std::string TripBlocked(const TGoToMap& trip, const std::string& folder) {
  const std::string refusal = MapNameRefusal(trip.map);
  if (!refusal.empty()) return "the map it goes to, " + trip.map + ", is refused: " + refusal;
  const std::string path = folder + MapName(trip.map);
  if (FileType(path) == FILETYPE_NONE)
    return "the map it goes to, " + trip.map + ", is neither in the slot nor the quest's";
  const std::string why = ReadFailure(path);
  return why.empty() ? "" : "the map it goes to, " + trip.map + ", cannot be read: " + why;
}

}  // namespace

TCommandWork AskGoToMap(lua_State* L) {
  const TGoToMap trip = GoToMapArgs(L);
  return {[trip] { GoToMap(trip); },
          [trip](const std::string& folder) { return TripBlocked(trip, folder); }};
}

// The script goes on after the trip, also after one that did not happen.
int LUA_GoToMap(lua_State* L) {
  GoToMap(GoToMapArgs(L));
  return NoResult;
}

int LUA_KillPlayer(lua_State*) {
  FlashMap(currentMap);
  int answer = DisplayOptions("You have failed at your quest.  What would you like to do now?",
                              "Load Game", "Start Over", "Quit", 0, 255, 255, 255, "", 0);
  if (answer == 0) {
    if (DisplayLoadDialog(0) == 0) {
      ResetWorkingFolder();
      DisplayMainMenu();
    }
  } else if (answer == 1) {
    // The startup script's first trip writes the abandoned map into the working folder;
    // the second reset takes that away again. A reset that fails leads to the title.
    bool reset = ResetWorkingFolder();
    if (reset) {
      const TGameInPlay started = TGameInPlay::Next();
      StartGame();
      // Unless the startup script's triggers put another game in its place, with a working
      // folder of its own.
      if (!started.Replaced()) reset = ResetWorkingFolder();
    }
    if (!reset) DisplayMainMenu();
  } else {
    ResetWorkingFolder();
    DisplayMainMenu();
  }
  return NoResult;
}

int LUA_EndGame(lua_State*) {
  ResetWorkingFolder();
  DisplayCredits();
  DisplayMainMenu();
  return NoResult;
}
