// Walkability of actors and flyability of missiles against the map's cells.
#include "world/collision.h"

#include <cmath>
#include <cstdint>

#include "platform/graphics/graphics.h"
#include "platform/system/text.h"
#include "world/tile.h"

namespace {

// The image of tile id, without a copy of its pointer; null when the tile or its image is
// missing.
const TImagePtr* MaskImage(int id) {
  const TTile* tile = TileAt(id);
  return tile && tile->image ? &tile->image : nullptr;
}

// True when the cell blocks at (px, py) against the footprint F placed at (fx, fy).
bool CellBlocksActor(const TMapTile& cell, int px, int py, const TImagePtr& F, int fx, int fy) {
  if (cell.walkability != 0 || cell.tileID < 0) return false;
  const TImagePtr* mask = MaskImage(cell.tileID);
  return mask && ImagesCollide(*mask, px, py, 0, F, fx, fy, 0);
}

// The cell index of a real cell coordinate: whole part of x / 32, as a real, which is
// (x - x mod 32) / 32. The positions tested are held by the field's bounds (and a footprint's
// int size), so x / 32 is within the int range.
float CellOf(float x) { return static_cast<float>(static_cast<int>(x / 32.0f)); }

}  // namespace

bool FootprintInField(double x, double y, int fw, int fh) {
  return x >= (32 - fw) / 2 && y >= (32 - fh) / 2 && x <= 608 && y <= 384;
}

int CheckWalkability(float x, float y, int w, int h, TMap& map, int footprintID) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0;
  const TImagePtr* foot = MaskImage(footprintID);
  const int fw = foot ? (*foot)->width : 0, fh = foot ? (*foot)->height : 0;
  if (!FootprintInField(x, y, fw, fh)) return 0;
  if (!foot) return 1;  // no mask: nothing can meet it

  const float footX = x + static_cast<float>(fw - 32);
  const float footY = y + static_cast<float>(fh - 32);
  const int fx = FloatToInt(footX), fy = FloatToInt(footY);
  const float cx0 = CellOf(footX), cy0 = CellOf(footY);
  const float rx = static_cast<float>(fw) / 32.0f, ry = static_cast<float>(fh) / 32.0f;

  int result = 1;
  for (float dy = -ry; dy <= ry; dy += 1.0f) {
    const float cy = cy0 + dy;
    if (!(cy >= 0 && cy < MAP_HEIGHT)) continue;
    // Inside the map: cells and pixels are small whole numbers.
    const int row = static_cast<int>(cy), py = static_cast<int>(cy * 32.0f);
    for (float dx = -rx; dx <= rx; dx += 1.0f) {
      const float cx = cx0 + dx;
      if (!(cx >= 0 && cx < MAP_WIDTH)) continue;
      const int col = static_cast<int>(cx), px = static_cast<int>(cx * 32.0f);
      if (!RectsOverlap(fx, fy, w, h, px, py, 32, 32)) continue;
      if (CellBlocksActor(map.mapTile[col][row], px, py, *foot, fx, fy)) result = 0;
      if (CellBlocksActor(map.mapFeature[col][row], px, py, *foot, fx, fy)) result = 0;
    }
  }
  return result;
}

int CheckFlyability(float x, float y, int w, int h, TMap& map, int missileTile, int rotation) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0;
  if (x < 0) return 0;
  if (y < 0) return 0;
  if (x > 640) return 0;
  if (y > 416) return 0;

  TImagePtr M = TileImage(missileTile);
  if (M) MidHandleImage(M);
  const int mx = FloatToInt(x), my = FloatToInt(y);
  const float cx0 = CellOf(x), cy0 = CellOf(y);
  const float angle = static_cast<float>(rotation);

  // The image's mask against the missile, both placed on integer points.
  auto collides = [&](const TImagePtr& mask, int px, int py) {
    return mask && M &&
           ImagesCollide2(mask, px, py, 0, 0.0f, 1.0f, 1.0f, M, mx, my, 0, angle, 1.0f, 1.0f);
  };

  int result = 1;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const float cx = cx0 + static_cast<float>(dx), cy = cy0 + static_cast<float>(dy);
      if (!(cx >= 0 && cy >= 0 && cx < MAP_WIDTH && cy < MAP_HEIGHT)) continue;
      const int col = FloatToInt(cx), row = FloatToInt(cy);
      const int px = FloatToInt(cx * 32.0f), py = FloatToInt(cy * 32.0f);
      if (!RectsOverlap(mx, my, w, h, px, py, 32, 32)) continue;
      const TMapTile& feature = map.mapFeature[col][row];
      if (feature.walkability == 0 && feature.tileID >= 0) {
        // A blocking feature hides the object cell below it, whatever its mask found.
        if (collides(TileImage(feature.tileID), px, py)) result = 0;
        continue;
      }
      // An unwalkable object cell stops missiles with tile 0's shape, whatever its tile.
      if (map.mapObject[col][row].walkability == 0 && collides(TileImage(0), px, py)) result = 0;
    }
  }
  if (M) SetImageHandle(M, 0.0f, 0.0f);
  return result;
}
