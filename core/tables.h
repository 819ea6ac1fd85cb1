#pragma once
// Loaders of the data tables and of NPC files.
#include <cstdint>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "platform/audio/audio.h"
#include "platform/files/files.h"
#include "world/actor.h"
#include "world/item.h"
#include "world/tile.h"

std::vector<TTilePtr> LoadImages(const std::string& path);
std::vector<TSoundPtr> LoadSounds(const std::string& path, int flags);
std::vector<std::string> LoadMusic(const std::string& path);
std::vector<std::string> LoadTriggers(const std::string& path);
std::vector<TItemPtr> LoadItems(const std::string& path);
// A table that cannot be opened reads as empty and says so on standard error; for the NPC
// loader only when `required` (a map not yet left has no NPC status file). Neither the
// quest's npc.dat nor a status file of the working folder is bounded: what a slot may bring
// into the working folder is checked once, when it is loaded.
std::vector<TActorPtr> LoadNPCs(const std::string& path, bool required = false);

// A table's bytes as lines, as the tables are read: each up to LF or NUL, every CR dropped,
// a last line without its end included.
std::vector<std::string> TextLines(const std::string& bytes);
// Calls `record` with each record line of a table's bytes and its place in the file, counted
// from 1, until it returns false: lines as TextLines reads them, "//" starting a comment, and
// a line with nothing before it left out. The view holds until the next call.
void ForEachRecordLine(std::string_view bytes,
                       const std::function<bool(size_t number, std::string_view line)>& record);

// The fields of an item or NPC line.
constexpr size_t RECORD_FIELDS = 17;
// The fields of an NPC line, in their order: npc.dat, the NPC status files, and what a slot's
// door lets in.
enum TNPCField : size_t {
  NPC_TILE, NPC_FOOTPRINT, NPC_X, NPC_Y, NPC_SPEED_X, NPC_SPEED_Y, NPC_FACING, NPC_NAME,
  NPC_LIFE, NPC_MAX_LIFE, NPC_ATTITUDE, NPC_MOVEMENT, NPC_WALK_SPEED, NPC_DAMAGE,
  NPC_DEATH_TRIGGER, NPC_TALK_TRIGGER, NPC_ITEM, NPC_FIELDS
};
static_assert(NPC_FIELDS == RECORD_FIELDS);
struct TRecordFields {
  std::string_view line;  // trimmed of white space at both ends
  // The line split at every ",": the first 17 fields, empty ones after the last.
  std::array<std::string_view, RECORD_FIELDS> field;
  size_t count = 0;  // how many fields the line holds
};
// Splits the line; the views point into it.
TRecordFields SplitRecord(std::string_view line);
// What is said of an NPC line of another number of fields than 17 ("<where>: 18 fields where
// an NPC line has 17; ..."); "" when it holds 17, or nothing but white space.
std::string NPCFieldsNote(const std::string& where, const TRecordFields& fields);
TActorPtr NPCOfFields(const TRecordFields& fields);
// Null (std::nullopt-like: an empty pointer) when the separator is not one character.
std::unique_ptr<std::vector<std::string>> SplitString(const std::string& text, const std::string& separator);
