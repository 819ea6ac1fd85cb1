#pragma once
// Walkability, flyability and trigger lookup against the map's cells.
#include <cstdint>

#include "world/map.h"

// 1 when the two rectangles (left, top, width, height) overlap or touch, else 0. Inline: it
// is the pre-test of every pixel test.
inline int RectsOverlap(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2) {
  // The edges in 64 bits: a box far out (a position that saturated at the int range) has an
  // edge beyond it, which 32 bits cannot hold.
  const auto edge = [](int at, int size) { return int64_t{at} + size; };
  if (x1 > edge(x2, w2)) return 0;
  if (edge(x1, w1) < x2) return 0;
  if (y1 > edge(y2, h2)) return 0;
  if (edge(y1, h1) < y2) return 0;
  return 1;
}
// True when a footprint of fw x fh at (x, y) lies where actors may stand on the field.
bool FootprintInField(double x, double y, int fw, int fh);
int CheckWalkability(float x, float y, int w, int h, TMap& map, int footprintID);
int CheckFlyability(float x, float y, int w, int h, TMap& map, int missileTile, int rotation);
int CheckTileTrigger(int x, int y, TMap& map, int interaction, int footprintID);

// The touch cell under the player as the last touch lookup found it: column and row (-1, -1
// when on none), and a count that grows each time the lookup ends on another cell or on none,
// so that its holder can tell a player who stays on a cell from one who left it and came
// back.
struct TTouchCell {
  int column = -1, row = -1;
  unsigned arrivals = 0;
};
const TTouchCell& PlayerTouchCell();
// True while the script of the player's touch trigger runs, and not the triggers of a trip
// that it asked for: a script that a touch cell asks for again on every tick.
bool InTouchTrigger();
// For its lifetime, marks what runs: the player's touch trigger (true) or anything else,
// such as the triggers of a trip (false).
class TTouchTriggerScope {
public:
  explicit TTouchTriggerScope(bool touch);
  ~TTouchTriggerScope();
  TTouchTriggerScope(const TTouchTriggerScope&) = delete;
  TTouchTriggerScope& operator=(const TTouchTriggerScope&) = delete;

private:
  bool before_;
};
int CheckTileTriggerTalk(int x, int y, TMap& map, int interaction, int direction);
