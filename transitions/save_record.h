#pragma once
// The save record of a saved game: a big-endian file of the player's fields, the inventory's
// items, the item numbers in the two hands and the story flags. One table of the player's
// fields and one of an item's give the layout that the writer, the reader and the load follow.
#include <cstdint>
#include <string>
#include <vector>

#include "world/item.h"
#include "world/player.h"

struct TSaveRecord {
  TPlayer fields;  // the stored player fields; the rest unused
  std::vector<TItem> items;
  int32_t primary = 0, secondary = 0;
  std::vector<uint8_t> flags;
};

// Writes the record of the game in play; false when it could not be written whole.
bool WriteSaveRecord(const std::string& path);
// Empty when the record was read whole; else why not: it cannot be opened, ends early or
// holds counts outside the format.
std::string ReadSaveRecord(const std::string& path, TSaveRecord& record);
// Puts a record read whole into the game: the player's fields (the stored speeds dropped: a
// loaded player stands still), its items, the items in hand and the flags.
void ApplySaveRecord(const TSaveRecord& record);
