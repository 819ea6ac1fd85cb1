#pragma once
// What is said of an NPC put where it cannot stand.
#include "world/actor.h"

// An NPC just added to the map in play whose footprint cannot stand where it was put (on a
// cell that blocks, or off the play field) stays there for good, as every step from there is
// refused; said once on standard error with the map, the place and the script and line that
// put it there. NPCs that walk through walls (movement -1 or below) are never stuck.
void SayIfStuck(const TActor& npc);
