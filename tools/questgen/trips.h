#pragma once
// Where the quest's trips leave the hero, checked against the built maps.
#include <string>

// Every GoToMap of the quest's scripts leaves the hero where his footprint may walk on the
// map he arrives on, from every place from which the script can run: each place on a touch
// cell that runs it where his footprint meets the cell, each place within a talk's reach of a
// talk cell that runs it, or the place an AddPlayer of the same script gave him before the
// trip. Cells that the scripts set with SetObject count as the map's own. Tested with the
// game's own loaders, walkability and trigger tests on the quest built in `resources`. False
// with a message naming the script, the map and the place, or the trip that cannot be checked.
bool CheckTrips(const std::string& resources, std::string& error);
