#pragma once
// The three commands that a saved game's script is made of, each split in two: reading its
// arguments from the call (with the errors of the command itself) gives the work the call asks
// for. The command does that work at once; a load does it once the script has run whole.
#include <functional>
#include <string>

struct lua_State;

struct TCommandWork {
  std::function<void()> run;
  // Why the work could not be done with `folder` (its path ends with "/") as the working
  // folder, or "" when it can; none for work that needs nothing of the folder. A load asks
  // this of the folder it has made before that folder takes the place of the one in play.
  std::function<std::string(const std::string& folder)> blocked;
};

TCommandWork AskAddPlayer(lua_State* L);
TCommandWork AskGoToMap(lua_State* L);
TCommandWork AskPlayMusic(lua_State* L);
