// The map: creation, deep copy, drawing and the 7556-byte map file.
#include "world/map.h"

#include <algorithm>
#include <vector>

#include "core/globals.h"
#include "core/tables.h"
#include "core/working_folder.h"
#include "dialogs/dialogs.h"
#include "platform/files/files.h"
#include "platform/files/stream.h"
#include "platform/graphics/graphics.h"
#include "platform/system/app.h"
#include "platform/system/text.h"
#include "scripting/commands.h"
#include "world/said_once.h"
#include "world/tile.h"

TMapPtr TMap::Create() {
  auto map = std::make_shared<TMap>();
  map->mapID = -1;
  return map;
}

TMapPtr TMap::CopyMap() const { return std::make_shared<TMap>(*this); }

namespace {

// Draws the current frame of the cell's tile at the cell's place; empty cells and tiles
// outside the table draw nothing.
void DrawCell(const TMapTile& cell, int x, int y, float offsetX, float offsetY) {
  if (cell.tileID < 0) return;
  TTile* tile = TileAt(cell.tileID);
  if (!tile) return;
  DrawImage(tile->image, x * 32 + offsetX, y * 32 + offsetY, tile->currentFrame);
}

// A file of the map folder whose name differs from `name` in case alone; "" when none.
std::string CaseVariant(const std::string& folder, const std::string& name) {
  for (const std::string& entry : LoadDir(folder, 1))
    if (entry != name && Lower(entry) == Lower(name)) return entry;
  return "";
}

// The edit distance of two names, a swap of two neighbours counting as one edit.
size_t Distance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                          d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The file of the map folder whose name is nearest to `name`, a slip of one or two letters
// ("forset.map" for "forest.map"); "" when none is that near.
std::string NearName(const std::string& folder, const std::string& name) {
  std::string nearest;
  size_t best = 3;
  for (const std::string& entry : LoadDir(folder, 1)) {
    const size_t distance = Distance(Lower(entry), Lower(name));
    if (distance < best && distance * 3 <= name.size()) {
      best = distance;
      nearest = entry;
    }
  }
  return nearest;
}

// Why the map at `path` cannot be opened; for a working copy, also what the quest's map
// folder holds under that name (or a name near it), since the working folder is gone when
// the game ends; and the script and line that asked for the map, when one did.
std::string MapOpenFailure(const std::string& path) {
  const std::string place = RunningScriptPlace();
  const std::string asked = place.empty() ? "" : "; " + place + " asked for it";
  std::string why = ReadFailure(path);
  if (why.empty()) why = "it cannot be read";
  std::string said = "Could not open the map " + path + ": " + why;
  if (!settings) return said + asked;
  const std::string name = WorkingCopyName(path);
  if (name.empty()) return said + asked;
  const std::string shipped = settings->mapDir + name;
  if (FileType(shipped) == FILETYPE_FILE)
    return said + "; the quest's map " + shipped + " is there" + asked;
  said += "; the quest has no map " + shipped + " either";
  const std::string folder = ExtractDir(shipped) + "/";
  const std::string variant = CaseVariant(folder, StripDir(shipped));
  const std::string near = variant.empty() ? NearName(folder, StripDir(shipped)) : "";
  if (!variant.empty()) said += ", only " + folder + variant + ", whose name differs in case";
  if (!near.empty()) said += ", but it has " + folder + near + ", a name near it";
  return said + asked;
}

// A file shorter than a map reads as zeros from where it ends: said with the first cell that
// is not wholly in it.
void SayCutShort(const std::string& path, int64_t size) {
  if (size >= MAP_FILE_SIZE) return;
  std::string from = "its header and every cell";
  if (size >= 16) {
    const int64_t cell = (size - 16) / 29;
    from = "its cells from column " + std::to_string(cell % MAP_WIDTH) + ", row " +
           std::to_string(cell / MAP_WIDTH) + " on";
  }
  SayOnce(path + " is " + std::to_string(size) + " bytes where a map file has " +
          std::to_string(MAP_FILE_SIZE) + ": it is cut short, and " + from +
          " read as 0: tile 0 on the ground, feature and object layers, blocking where tile "
          "0's picture is solid, and no trigger");
}

// Trigger numbers of the map that triggers.dat does not have run nothing: the map's own
// three, and those of its touch and talk cells, each said once with its place.
void SayUnknownTriggers(const TMap& map, const std::string& path) {
  const auto say = [&](const std::string& place, int32_t trigger, const char* runs) {
    if (TriggerBeyondTable(trigger))
      SayOnce(path + ", " + place + ": " + UnknownTriggerNote(trigger, Trigger.size() - 1) +
              "; " + runs);
  };
  say("its entry trigger", map.mapEntryTrigger, "entering it runs nothing");
  say("its clear trigger", map.mapClearTrigger, "clearing it runs nothing");
  say("its exit trigger", map.mapExitTrigger, "leaving it runs nothing");
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      const TObject& cell = map.mapObject[x][y];
      if (cell.interaction != 1 && cell.interaction != 2) continue;
      say("column " + std::to_string(x) + ", row " + std::to_string(y), cell.trigger,
          cell.interaction == 1 ? "touching the cell runs nothing" :
                                  "talking to the cell runs nothing");
    }
  }
}

}  // namespace

int TMap::DrawMap(float offsetX, float offsetY) {
  for (const auto& timer : timerList) timer->CheckTimer();
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      DrawCell(mapTile[x][y], x, y, offsetX, offsetY);
      DrawCell(mapFeature[x][y], x, y, offsetX, offsetY);
      DrawCell(mapObject[x][y], x, y, offsetX, offsetY);
    }
  }
  return 0;
}

int TMap::DrawOverlay(float offsetX, float offsetY) {
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      const TOverlay& cell = mapOverlay[x][y];
      if (cell.tileID < 0) continue;
      SetAlpha(cell.alpha);
      DrawCell(cell, x, y, offsetX, offsetY);
    }
  }
  SetAlpha(1.0f);
  return 0;
}

int TMap::LoadMap(const std::string& path) {
  LoadMapFile(path);
  return 0;
}

bool TMap::LoadMapFile(const std::string& path) {
  // A file of any length is read for the map's 7556 bytes: the rest is never read.
  TStreamPtr stream = ReadStream(path);
  mapFile = path;
  if (!stream) {
    WriteError(MapOpenFailure(path));
    DisplayText(path + " does not exist.", 255, 255, 255, "", 0, 0);
    return false;
  }
  SayCutShort(path, StreamSize(stream));
  BigEndianStream(stream);
  mapID = ReadInt(stream);
  mapEntryTrigger = ReadInt(stream);
  mapClearTrigger = ReadInt(stream);
  mapExitTrigger = ReadInt(stream);
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      TMapTile& ground = mapTile[x][y];
      TMapTile& feature = mapFeature[x][y];
      TObject& object = mapObject[x][y];
      TOverlay& overlay = mapOverlay[x][y];
      ground.tileID = ReadInt(stream);
      ground.walkability = static_cast<uint8_t>(ReadByte(stream));
      feature.tileID = ReadInt(stream);
      feature.walkability = static_cast<uint8_t>(ReadByte(stream));
      object.tileID = ReadInt(stream);
      object.walkability = static_cast<uint8_t>(ReadByte(stream));
      object.interaction = static_cast<uint8_t>(ReadByte(stream));
      object.trigger = ReadInt(stream);
      overlay.tileID = ReadInt(stream);
      overlay.walkability = static_cast<uint8_t>(ReadByte(stream));
      overlay.alpha = ReadFloat(stream);
    }
  }
  CloseStream(stream);
  SayUnknownTriggers(*this, path);
  return true;
}

int TMap::SaveMap(const std::string& path, int verbose) {
  (void)verbose;
  const std::string failure = WriteMapFile(path);
  if (!failure.empty()) WriteError(failure);
  return 0;
}

// Writes a temporary file beside the map and renames it over the map, so that a failed or
// interrupted write never leaves a short map behind. The game writes maps into the working
// folder only, scratch that every start refills: nothing is synced.
std::string TMap::WriteMapFile(const std::string& path) const {
  const auto failed = [&path] {
    return "Could not write the map " + path + ": " + FileFailureReason();
  };
  const std::string temp = path + ".tmp";
  TStreamPtr stream = WriteStream(temp);
  if (!stream) return failed();
  BigEndianStream(stream);
  WriteInt(stream, mapID);
  WriteInt(stream, mapEntryTrigger);
  WriteInt(stream, mapClearTrigger);
  WriteInt(stream, mapExitTrigger);
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      const TMapTile& ground = mapTile[x][y];
      const TMapTile& feature = mapFeature[x][y];
      const TObject& object = mapObject[x][y];
      const TOverlay& overlay = mapOverlay[x][y];
      WriteInt(stream, ground.tileID);
      WriteByte(stream, ground.walkability);
      WriteInt(stream, feature.tileID);
      WriteByte(stream, feature.walkability);
      WriteInt(stream, object.tileID);
      WriteByte(stream, object.walkability);
      WriteByte(stream, object.interaction);
      WriteInt(stream, object.trigger);
      WriteInt(stream, overlay.tileID);
      WriteByte(stream, 1);  // the overlay's walkability byte is always written as 1
      WriteFloat(stream, overlay.alpha);
    }
  }
  return ReplaceFile(stream, temp, path, TKeep::Scratch) ? "" : failed();
}
