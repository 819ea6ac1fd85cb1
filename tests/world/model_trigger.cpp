// Touch and talk trigger lookup on object cells.
#include <gtest/gtest.h>

#include <vector>

#include "core/globals.h"
#include "support/tiles.h"
#include "world/collision.h"
#include "world/map.h"

using namespace testsupport;

namespace {

// Indices into the tile table the fixture installs, in its constructor's order: tiles 0 and 1 are
// fully solid 32x32 images, and kFoot is also the footprint tile of the touch lookup.
enum { kSolid = 0, kFoot = 1, kHoled = 2 };  // kHoled: only its right half (x 16..31) is solid

// One object cell for MapWith: column x, row y, tile index, interaction kind (1 for touch and 2
// for talk in these tests), and the trigger number a hit returns.
struct Cell {
  int x, y;
  int tileID, interaction, trigger;
};

// Starts from a fresh TMap::Create map and writes only the listed cells; a later entry at the same
// x and y overwrites an earlier one.
TMapPtr MapWith(const std::vector<Cell>& cells) {
  TMapPtr map = TMap::Create();
  for (const Cell& c : cells) {
    TObject& o = map->mapObject[c.x][c.y];
    o.tileID = c.tileID;
    o.interaction = static_cast<uint8_t>(c.interaction);
    o.trigger = c.trigger;
  }
  return map;
}

// For each test, installs the three tiles through ScopedTiles, swaps the global talk probe imgTalk
// for a four-frame 32x32 image and resets triggerX and triggerY; the destructor puts the saved
// probe back.
class Triggers : public testing::Test {
protected:
  Triggers()
      : tiles_({MakeTile(SolidImage(32, 32)), MakeTile(SolidImage(32, 32)),
                MakeTile(HoledImage(32, 32, 0, 0, 16, 32))}) {
    savedTalk_ = imgTalk;
    // The probe: each frame solid in a quadrant of its own, frame 0 top-left, 1 top-right,
    // 2 bottom-left, 3 bottom-right, so that every frame meets cells no other frame meets.
    imgTalk = MakeImage(32, 32, 4, [](int f, int x, int y) {
      // Frame 3 is odd and at least 2, so its pixel (20, 20) passes both tests and takes the
      // frame's colour, while pixel (5, 20) fails the x test and stays 0.
      return (x >= 16) == (f % 2 == 1) && (y >= 16) == (f >= 2) ? FrameColor(f) : 0u;
    });
    // -5 and -6 name no cell of the field, so seeing them after a lookup shows that it wrote
    // nothing.
    triggerX = -5;
    triggerY = -6;
  }
  ~Triggers() override { imgTalk = savedTalk_; }
  ScopedTiles tiles_;
  TImagePtr savedTalk_;
};

}  // namespace

// The 32-pixel footprint at (48, 48) spans pixels 48..79, which are cells 1 and 2. At x = 47 it
// ends at pixel 78, short of the holed tile's solid pixels 80..95 in cell 2. At x = 32 it ends at
// 63, one pixel before cell 2 starts at 64.
TEST_F(Triggers, TouchLookupTakesTheFirstHitRowByRow) {
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    int x, y;
    int trigger;
    float cellX, cellY;  // -5, -6: left as they were
  };
  // The footprint at (48, 48) covers cells (1..2, 1..2).
  const Case cases[] = {
      {"upper row wins", {{1, 2, kSolid, 1, 8}, {2, 1, kSolid, 1, 7}}, 48, 48, 7, 2, 1},
      {"left wins within a row", {{2, 2, kSolid, 1, 9}, {1, 2, kSolid, 1, 8}}, 48, 48, 8, 1, 2},
      {"trigger 0 still ends the search", {{2, 1, kSolid, 1, 0}, {1, 2, kSolid, 1, 8}}, 48, 48, 0, 2, 1},
      {"cell without tile uses tile 0's mask", {{1, 1, -1, 1, 4}}, 48, 48, 4, 1, 1},
      {"tile below -1 uses tile 0's mask too", {{1, 1, -3, 1, 4}}, 48, 48, 4, 1, 1},
      {"tile outside the table never hits", {{1, 1, 50, 1, 4}}, 48, 48, 0, -5, -6},
      {"mask solid where the footprint is", {{1, 1, kHoled, 1, 5}}, 48, 48, 5, 1, 1},
      {"mask empty where the footprint is", {{2, 1, kHoled, 1, 5}}, 47, 48, 0, -5, -6},
      {"talk cells are not touch cells", {{1, 1, kSolid, 2, 3}}, 48, 48, 0, -5, -6},
      {"other kinds are nothing", {{1, 1, kSolid, 3, 3}}, 48, 48, 0, -5, -6},
      {"edges that touch do not meet", {{2, 1, kSolid, 1, 3}}, 32, 48, 0, -5, -6},
      {"x = 0 still searches", {{0, 0, kSolid, 1, 6}}, 0, 0, 6, 0, 0},
      {"x = 608, y = 384 still search", {{19, 12, kSolid, 1, 6}}, 608, 384, 6, 19, 12},
      {"left of the field", {{0, 0, kSolid, 1, 6}}, -1, 0, 0, -5, -6},
      {"right of the field", {{19, 0, kSolid, 1, 6}}, 609, 0, 0, -5, -6},
      {"below the field", {{0, 12, kSolid, 1, 6}}, 0, 385, 0, -5, -6},
  };
  for (const Case& c : cases) {
    triggerX = -5;
    triggerY = -6;
    TMapPtr map = MapWith(c.cells);
    EXPECT_EQ(CheckTileTrigger(c.x, c.y, *map, 1, kFoot), c.trigger) << c.what;
    EXPECT_EQ(triggerX, c.cellX) << c.what;
    EXPECT_EQ(triggerY, c.cellY) << c.what;
    // Asked again, the same cell and number.
    EXPECT_EQ(CheckTileTrigger(c.x, c.y, *map, 1, kFoot), c.trigger) << c.what;
  }
}

// The last argument is the footprint tile, and 99 lies outside the three-entry table, so no cell
// hits and triggerX keeps -5.
TEST_F(Triggers, TouchLookupWithoutFootprintImageFindsNothing) {
  TMapPtr map = MapWith({{1, 1, kSolid, 1, 3}});
  EXPECT_EQ(CheckTileTrigger(48, 48, *map, 1, 99), 0);
  EXPECT_EQ(triggerX, -5);
}

TEST_F(Triggers, TalkLookupChoosesTheProbeFrameByDirection) {
  // The probe at (48, 48) puts one quadrant in each of the cells (1, 1), (2, 1), (1, 2) and
  // (2, 2): the frame of a direction finds the talk cell of its own quadrant and no other.
  // Up is frame 0, down 1, left 2, right and the diagonals 3.
  const int frameOf[][2] = {{0, 0},   {180, 1}, {270, 2}, {90, 3},
                            {45, 3},  {135, 3}, {225, 3}, {315, 3}};
  // The cell each probe quadrant falls in at (48, 48). For example, quadrant 1 covers x 64..79 and
  // y 48..63, which is cell (2, 1).
  const int cellOf[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
  for (const auto& [direction, frame] : frameOf) {
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
      const auto [x, y] = cellOf[quadrant];
      SCOPED_TRACE(testing::Message()
                   << "direction " << direction << ", cell (" << x << ", " << y << ")");
      triggerX = -5;
      triggerY = -6;
      TMapPtr map = MapWith({{x, y, kSolid, 2, 5}});
      // A hit happens only when the direction's frame is the one whose solid quadrant lies on the
      // talk cell.
      const bool meets = quadrant == frame;
      EXPECT_EQ(CheckTileTriggerTalk(48, 48, *map, 2, direction), meets ? 5 : 0);
      EXPECT_EQ(triggerX, meets ? x : -5);
      EXPECT_EQ(triggerY, meets ? y : -6);
    }
  }
}

TEST_F(Triggers, TalkLookupBoundsAndKinds) {
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    int x, y, interaction;
    int trigger;
  };
  const Case cases[] = {
      {"first hit", {{1, 1, kSolid, 2, 0}, {1, 2, kSolid, 2, 8}}, 40, 40, 2, 0},
      {"cell without tile uses tile 0's mask", {{1, 1, -1, 2, 4}}, 40, 40, 2, 4},
      {"touch cells are not talk cells", {{1, 1, kSolid, 1, 4}}, 40, 40, 2, 0},
      {"only kind 2 is searched", {{1, 1, kSolid, 1, 4}}, 40, 40, 1, 0},
      {"x = 0 finds nothing", {{0, 0, kSolid, 2, 4}}, 0, 10, 2, 0},
      {"y = 0 finds nothing", {{0, 0, kSolid, 2, 4}}, 10, 0, 2, 0},
      {"x = 1 searches", {{0, 0, kSolid, 2, 4}}, 1, 1, 2, 4},
      {"x = 608, y = 384 search", {{19, 12, kSolid, 2, 4}}, 608, 384, 2, 4},
      {"x = 609 finds nothing", {{19, 12, kSolid, 2, 4}}, 609, 384, 2, 0},
  };
  for (const Case& c : cases) {
    TMapPtr map = MapWith(c.cells);
    // Direction 90 uses frame 3, the bottom-right quadrant, which at (40, 40) covers pixels 56..71
    // and so reaches cell (1, 1). Unlike the touch lookup, which searches from 0, the talk lookup
    // finds nothing with x or y at 0 and searches from 1 up to 608.
    EXPECT_EQ(CheckTileTriggerTalk(c.x, c.y, *map, c.interaction, 90), c.trigger) << c.what;
  }
}
