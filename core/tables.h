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
// Lines past the 47th are not read, and said so on standard error.
std::vector<TItemPtr> LoadItems(const std::string& path);
// A table that cannot be opened reads as empty and says so on standard error; for the NPC
// loader only when `kinds`: the quest's npc.dat, where a line whose speed is not a finite
// number is also said, and its kind left empty as the slot door leaves such an NPC out (its
// number stays taken). A map not yet left has no NPC status file. Neither is bounded: what a
// slot may bring into the working folder is checked once, when it is loaded.
std::vector<TActorPtr> LoadNPCs(const std::string& path, bool kinds = false);

// A line of sounds.dat, music.dat, triggers.dat or tiles.dat that begins as a comment does
// ("#", "--", ";", "/*"; "//" too where the table does not cut it) and names no file in the
// table's folder: the table reads it as an entry all the same, and this is what is said of it
// ("<path>:1: triggers.dat takes no comments: this line is read as the script of trigger 1,
// and every trigger after it has moved down one"). "" for any other line.
enum class TLineTable { tiles, sounds, music, triggers };
// `number` is the line's place in the file from 1, `entry` the number it is read as.
std::string CommentLineNote(TLineTable table, const std::string& path, size_t number,
                            size_t entry, const std::string& line, const std::string& folder);
// What is said of a trigger number that triggers.dat does not reach, `lines` being its count of
// lines: "trigger 9 is not in triggers.dat, which has 6 lines: a trigger number runs from 1 to
// 6, and 0 is none".
std::string UnknownTriggerNote(int64_t trigger, size_t lines);
// True when the trigger table is loaded and `trigger` is neither 0 nor one of its numbers.
bool TriggerBeyondTable(int32_t trigger);
// The item numbers of gameItem for a message: "only 1 to 47", "only 1 to 5, 7 and 9 to 12",
// "and no items".
std::string ItemNumbers();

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
// The first speed of an NPC line that does not read as a finite number ("the walking speed"),
// as the NPC would then move nowhere or everywhere; null when all three do.
const char* NonFiniteSpeed(const TRecordFields& fields);
// Null (std::nullopt-like: an empty pointer) when the separator is not one character.
std::unique_ptr<std::vector<std::string>> SplitString(const std::string& text, const std::string& separator);
