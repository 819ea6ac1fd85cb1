// What is said of an NPC put where it cannot stand.
#include "world/placement.h"

#include <cmath>
#include <string>

#include "core/globals.h"
#include "core/working_folder.h"
#include "platform/graphics/graphics.h"
#include "scripting/commands.h"
#include "world/collision.h"
#include "world/said_once.h"
#include "world/tile.h"

// Nothing is said when no map is in play or the NPC walks through walls, and nothing when
// CheckWalkability returns 1. It returns 0 for a position that is not finite, for a footprint off
// the field, or for a cell whose mask meets the footprint.
void SayIfStuck(const TActor& npc) {
  if (!currentMap || npc.movement <= -1) return;
  const TImagePtr sprite = TileImage(npc.tileID);
  if (CheckWalkability(npc.X, npc.Y, ImageWidth(sprite), ImageHeight(sprite), *currentMap,
                       npc.footprintID))
    return;
  // The cell of the footprint's top-left corner, which lies at the sprite's bottom right.
  const TImagePtr footprint = TileImage(npc.footprintID);
  // These are the same corner offsets that CheckWalkability uses. For example, X 100 with a
  // 32-wide footprint gives fx 100, which is column 3. Y 50 with a 16-high footprint gives fy 34,
  // which is row 1.
  const double fx = npc.X + ImageWidth(footprint) - 32, fy = npc.Y + ImageHeight(footprint) - 32;
  const std::string name = MapName(currentMap->mapFile);
  // FootprintInField is asked again to pick the reason. Out of the field, including a position
  // that is not a number, the footprint is said to be off the field. Otherwise the refusal came
  // from a blocking cell.
  const std::string where = FootprintInField(npc.X, npc.Y, ImageWidth(footprint),
                                             ImageHeight(footprint))
                                ? "its footprint meets a cell that blocks (at column " +
                                      std::to_string(static_cast<int>(std::floor(fx / 32))) +
                                      ", row " +
                                      std::to_string(static_cast<int>(std::floor(fy / 32))) + ")"
                                : "its footprint is off the play field";
  const std::string place = RunningScriptPlace();
  SayOnce((place.empty() ? std::string("An NPC") : place + " puts an NPC") + " named \"" +
          npc.name + "\" at x " + std::to_string(static_cast<long long>(npc.X)) + ", y " +
          std::to_string(static_cast<long long>(npc.Y)) + " of " +
          (name.empty() ? "the map in play" : name) + " where it cannot stand: " + where +
          ", so it stays there for good");
}
