#pragma once
// Map transitions, NPC status files and saved games.
#include <string>
#include "world/actor.h"
#include "world/map.h"

// Plays effect `type` (an effect's number as scripts name it; any other plays as the cut) in
// a modal loop of its own and, for every effect but the flash, makes `current` a copy of
// `next`. Only the direction keys reach GetKeyDown meanwhile. Always 0.
int TransitionMap(TMapPtr& current, TMapPtr& next, int type);
// The red flash over `current`, which stays as it is. Always 0.
int FlashMap(TMapPtr& current);

// A trip to the map whose working copy is at `path`: reads it into nextMap, runs the exit
// trigger, saves the map left, plays the transition, runs the entry trigger and adds the NPCs
// saved for the map entered. A map that cannot be read is not gone to (its box shows, nothing
// runs or is written), nor is one whose map in play could not be written back (said on
// standard error and in a box): the player stays. The same failed trip, asked again by the
// player's touch trigger while he stays on the cell where it asked, is not tried again.
// Trips nested in its triggers are done once: the map passed through keeps its NPCs, and the
// map in play gets its saved NPCs and its entry trigger once per arrival. Trips nest in
// triggers to a fixed depth: one asked for beyond it does nothing but say so on standard
// error. A game begun inside its triggers (KillPlayer, EndGame) ends it: nothing more is done
// for it in that game. 1 when the player left the map in play (by this trip, one that its
// triggers made, or another game begun in them), 0 when the trip did not happen.
int TravelToMap(const std::string& path, int transition);

// Writes the current map to its working copy and the NPC list to its status file (the
// copy's path + ".npc"); nothing for a map without a file. A failure is said on standard
// error. Always 0.
int SaveMapStatus();
// The same without a word: "" when both files were written (or there is no file), else what
// failed, naming the file and the reason ("Could not write the NPC status file
// /u/Temporary Files/forest.map.npc: No space left on device"). Each file is written beside
// and renamed over, so a failure leaves it whole as it was. A working folder that is gone is
// made again first.
std::string WriteMapStatus();
// One line of an NPC file (without its line end): 17 fields joined with ",".
std::string NPCStatusLine(const TActor& npc);
// A name as an NPC line holds it: what would not read back becomes "_" (the field separator,
// the start of a comment, the line ends, NUL); every other byte stays as it is.
std::string NPCStatusName(const std::string& name);

// Save slots, both paths in the save folder as the save dialog builds them: 1 when the slot
// was written whole, 0 when a step failed (the old slot stays; why is said on standard error
// and given in `failure`).
int SaveGame(const std::string& savePath, const std::string& slotDir,
             std::string* failure = nullptr);
// 1 when the slot was loaded (also when the triggers of its save script's trip began another
// game, which then plays: the load does nothing more); 0 when it was not, and nothing of the
// game in play changed: its record, save script or slot folder was refused, or its working
// folder could not be made whole beside the one in play (said on standard error, and given in
// `failure`).
int LoadGame(const std::string& savePath, const std::string& slotDir,
             std::string* failure = nullptr);
