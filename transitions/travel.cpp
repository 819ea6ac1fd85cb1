// The steps of a trip to another map, and what keeps trips nested in its triggers sound: an
// exit or entry trigger, or a touch trigger where the transition places the player, may
// travel on from inside a trip, up to a fixed depth.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/game_in_play.h"
#include "core/globals.h"
#include "core/tables.h"
#include "core/working_folder.h"
#include "dialogs/dialogs.h"
#include "platform/system/app.h"
#include "scripting/commands.h"
#include "transitions/transitions.h"
#include "world/collision.h"

namespace {

// Trips begun so far. A trip that sees the count move while one of its triggers ran knows
// that a nested trip has left the map and finished arriving somewhere.
unsigned tripsBegun = 0;
// From a trip's transition until the map in play has its saved NPCs back in the list.
bool savedNPCsPending = false;
// The maps whose exit trigger is running, by working copy, each with its game.
struct TExitRunning {
  std::string map;
  TGameInPlay game;
};
std::vector<TExitRunning> exitsRunning;

// The NPCs saved for the map in play join the list, once per arrival.
void ReadSavedNPCs() {
  if (!savedNPCsPending) return;
  savedNPCsPending = false;
  if (currentMap->mapFile.empty()) return;
  for (const TActorPtr& npc : LoadNPCs(currentMap->mapFile + ".npc"))
    npcList.AddLast(npc->CopyActor("", -1.0f, -1.0f));
}

// Runs the exit trigger of the map in play unless it is already running for that map in this
// game: an exit trigger that travels without clearing itself would otherwise meet itself
// again. One still running for a game that has since been replaced (its trigger started
// over) holds back none of the new game's trips.
void RunExitTrigger() {
  const std::string map = currentMap->mapFile;
  if (std::any_of(exitsRunning.begin(), exitsRunning.end(), [&](const TExitRunning& running) {
        return running.map == map && !running.game.Replaced();
      }))
    return;
  struct TRunning {
    explicit TRunning(const std::string& map) { exitsRunning.push_back({map, TGameInPlay()}); }
    ~TRunning() { exitsRunning.pop_back(); }
  } running(map);
  RunTrigger(currentMap->mapExitTrigger);
}

// How many trips may be under way at once, each nested in a trigger of the one before. A
// quest sends the player on from an entry trigger once or twice; two maps whose triggers send
// the player to each other would otherwise go back and forth, a transition at a time, until
// Lua's own nesting limit stops them some 200 trips later.
constexpr size_t kMostTripsUnderWay = 8;

// The part of a trip that is running its triggers.
enum class TPart { Exit, Arrival, Entry };

struct TTripUnderWay {
  std::string from, to;  // working copies; `from` is "" on the blank map before the first
  TPart part;
};

// The trips under way, outermost first, and the game they belong to. A new or loaded game
// begins inside the triggers of the old one with a chain of its own: the old game's trips,
// still to finish, leave it alone.
std::vector<TTripUnderWay> chain;
TGameInPlay chainGame;

// A trip's place in the chain while it is under way.
class TChainLink {
public:
  TChainLink(const std::string& from, const std::string& to) : at_(chain.size()) {
    chain.push_back({from, to, TPart::Exit});
  }
  ~TChainLink() {
    if (!game_.Replaced()) chain.pop_back();
  }
  TChainLink(const TChainLink&) = delete;
  TChainLink& operator=(const TChainLink&) = delete;
  void Running(TPart part) {
    if (!game_.Replaced()) chain[at_].part = part;
  }

private:
  TGameInPlay game_;
  size_t at_;
};

// Whose trigger asked for a trip from inside this one.
std::string Asker(const TTripUnderWay& trip) {
  if (trip.part == TPart::Exit) return "the exit trigger of " + MapName(trip.from);
  if (trip.part == TPart::Arrival) return "a trigger on the arrival at " + MapName(trip.to);
  return "the entry trigger of " + MapName(trip.to);
}

// True, after a line on standard error, when a trip to `path` would nest too deep.
bool TooDeep(const std::string& path) {
  if (chain.size() < kMostTripsUnderWay) return false;
  const TTripUnderWay& first = chain.front();
  const std::string from = first.from.empty() ? "" : " from " + MapName(first.from);
  WriteError("Did not go to " + MapName(path) + ": " + Asker(chain.back()) +
             " asked from inside " + std::to_string(kMostTripsUnderWay) +
             " nested trips, the most there may be; the first went" + from + " to " +
             MapName(first.to));
  return true;
}

// The trip that the player's touch trigger asked for and that failed last (its map could not
// be read, or the map in play not written), with the touch cell under the player then. A
// touch trigger runs on every tick that the player moves over its cell: asked again by that
// trigger from the same map before he has left that cell, the trip is not tried again, so
// that one box is shown and the player can walk away. A trip that any other script asks for
// (a talk, an item, an NPC's trigger) is tried every time.
struct TFailedTrip {
  std::string from, to;
  TTouchCell cell;
};
std::optional<TFailedTrip> failedTrip;

void NoteFailedTrip(const std::string& path, bool byTouch) {
  if (byTouch) failedTrip = TFailedTrip{currentMap->mapFile, path, PlayerTouchCell()};
}

bool RepeatsFailedTrip(const std::string& path, bool byTouch) {
  return byTouch && failedTrip && failedTrip->from == currentMap->mapFile &&
         failedTrip->to == path && failedTrip->cell.column >= 0 &&
         failedTrip->cell.arrivals == PlayerTouchCell().arrivals;
}

// Reads the destination into the spare map; false, after its box, when it cannot be read. A
// working folder taken away in play is made again, and a working copy that is gone starts
// afresh from the quest's map folder.
bool ReadDestination(const std::string& path) {
  const std::string name = WorkingCopyName(path);
  if (KeepWorkingFolder() && !name.empty()) RestoreShippedMap(name);
  return nextMap->LoadMapFile(path);
}

// Writes the map in play and its NPCs back before it is left; false, after a line on
// standard error and the same text in a box, when that failed: the player stays.
bool WriteBack() {
  if (currentMap->mapFile.empty()) return true;
  const std::string failure = WriteMapStatus();
  if (failure.empty()) return true;
  const std::string said =
      failure + "; stayed on " + MapName(currentMap->mapFile) + " so that nothing of it is lost.";
  SayFailure(said, 0);
  return false;
}

// What a game left behind is forgotten once another game makes its first trip: its trips
// under way no longer count toward how deep trips nest, its failed trip is not held back,
// and the NPCs of a map it was arriving at are not read.
void KeepToTheGameInPlay() {
  if (!chainGame.Replaced()) return;
  chain.clear();
  failedTrip.reset();
  savedNPCsPending = false;
  chainGame = TGameInPlay();
}

}  // namespace

int TravelToMap(const std::string& path, int transition) {
  KeepToTheGameInPlay();
  const bool byTouch = InTouchTrigger();
  if (TooDeep(path) || RepeatsFailedTrip(path, byTouch)) return 0;
  // The triggers that this trip runs are not the touch trigger that may have asked for it.
  const TTouchTriggerScope triggers(false);
  TChainLink link(currentMap->mapFile, path);
  // A map left while it is still arriving keeps its saved NPCs: they are in the list before
  // its exit trigger runs and the list is written.
  ReadSavedNPCs();
  // A map that cannot be read is not gone to: nothing runs, nothing is written.
  if (!ReadDestination(path)) {
    NoteFailedTrip(path, byTouch);
    return 0;
  }
  // Once a trip that its triggers asked for has taken the player on, or another game has
  // begun in them, nothing of this trip is left to do: the map in play is not its own.
  const TGameInPlay game;
  unsigned trip = tripsBegun;
  const auto overtaken = [&] { return tripsBegun != trip || game.Replaced(); };
  RunExitTrigger();
  if (overtaken()) return 1;
  if (!WriteBack()) {
    NoteFailedTrip(path, byTouch);
    return 0;
  }
  failedTrip.reset();
  trip = ++tripsBegun;
  savedNPCsPending = true;
  link.Running(TPart::Arrival);
  TransitionMap(currentMap, nextMap, transition);
  if (overtaken()) return 1;
  link.Running(TPart::Entry);
  RunTrigger(currentMap->mapEntryTrigger);
  if (overtaken()) return 1;
  ReadSavedNPCs();
  return 1;
}
