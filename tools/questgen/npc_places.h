#pragma once
// The places of the NPCs that the quest's maps add, checked against the built maps.
#include <string>

// Every NPC that a map's entry script adds with AddNPC stands where its footprint may walk
// on that map, tested with the game's own loaders and walkability test on the quest built in
// `resources`. False with a message naming the NPC, the map and the place, or the script
// whose AddNPC cannot be checked.
bool CheckNpcPlaces(const std::string& resources, std::string& error);
