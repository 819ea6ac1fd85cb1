// Loaders of the data tables: tiles, sounds, music, triggers, items and NPCs.
#include "core/tables.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/config.h"
#include "core/globals.h"
#include "core/quest_files.h"
#include "platform/files/files.h"
#include "platform/files/stream.h"
#include "platform/graphics/graphics.h"
#include "platform/system/app.h"
#include "platform/system/text.h"

namespace {

// Every line of the file, empty ones included; a file that cannot be opened reads as no
// lines, and says so on standard error when `required`.
std::string ReadTable(const std::string& path, bool required) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes) && required) ReportFileFailure("open the table", path, "");
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> ReadLines(const std::string& path) {
  return TextLines(ReadTable(path, true));
}

// Calls `record` with each record line of the table (ForEachRecordLine).
void ReadRecords(const std::string& path, bool required,
                 const std::function<void(size_t number, std::string_view line)>& record) {
  ForEachRecordLine(ReadTable(path, required), [&](size_t number, std::string_view line) {
    record(number, line);
    return true;
  });
}


// What a line of the item or NPC table holds, and what a comma in its text does to it.
struct TRecordKind {
  const char* line;     // "an item line"
  const char* comma;    // where a comma may have slipped in, and how to write one there
  const char* comment;  // what a line meant as a comment is instead
};
constexpr TRecordKind kItemLine{
    "an item line",
    "the name or the description starts a new field (write \"~\" for a comma in a description)",
    "item.dat takes no comments: this line is read as an item, and every item after it has "
    "moved down a slot"};
constexpr TRecordKind kNPCLine{
    "an NPC line", "the name starts a new field",
    "the NPC tables take comments only after //: this line is read as an NPC, and every NPC "
    "after it has moved down one"};

// A line that begins as comments do in other files ("#", "--", ";", "/*"; "//" in item.dat).
bool LooksLikeComment(std::string_view text) {
  for (const char* start : {"//", "#", "--", ";", "/*"})
    if (text.starts_with(start)) return true;
  return false;
}

// What the line tables call their entries, in the order of TLineTable.
struct TLineTableKind {
  const char* file;
  const char* entry;    // "the script of trigger"
  const char* entries;  // "every trigger"
};
constexpr TLineTableKind kLineTables[] = {
    {"tiles.dat", "tile", "every tile"},
    {"sounds.dat", "sound", "every sound"},
    {"music.dat", "track", "every track"},
    {"triggers.dat", "the script of trigger", "every trigger"},
};

// What is said of a record line that is not blank and holds another number of fields than 17.
std::string FieldsNote(const std::string& where, const TRecordFields& fields,
                       const TRecordKind& kind) {
  const size_t count = fields.count;
  if (count == RECORD_FIELDS || fields.line.empty()) return "";
  const std::string what = where + ": " + std::to_string(count) +
                           (count == 1 ? " field" : " fields") + " where " + kind.line +
                           " has 17; ";
  if (LooksLikeComment(fields.line)) return what + kind.comment;
  if (count > RECORD_FIELDS)
    return what + "a comma in " + kind.comma + ", and fields after the 17th are ignored";
  return what + "the missing fields read 0 or empty";
}

// The record line split; another number of fields than 17 is said on standard error with its
// file and line, and the line read all the same.
TRecordFields SplitSaid(const std::string& path, size_t number, std::string_view line,
                        const TRecordKind& kind) {
  const TRecordFields split = SplitRecord(line);
  const std::string note = FieldsNote(path + ":" + std::to_string(number), split, kind);
  if (!note.empty()) WriteError(note);
  return split;
}

// The 17 fields of a record line as texts, padded with empty fields (SplitSaid).
std::vector<std::string> Fields(const std::string& path, size_t number, std::string_view line,
                                const TRecordKind& kind) {
  const TRecordFields split = SplitSaid(path, number, line, kind);
  return {split.field.begin(), split.field.end()};
}

// The end of the line that starts at `at`: the LF or NUL after it, or the end of the bytes.
size_t LineEnd(std::string_view bytes, size_t at) {
  size_t end = std::min(bytes.find('\n', at), bytes.size());
  const size_t nul = bytes.substr(at, end - at).find('\0');
  if (nul != std::string_view::npos) end = at + nul;
  return end;
}

// The line of bytes[at, end) with every CR dropped: a view of the bytes, or of `scratch`
// when there are CRs to drop before its last byte.
std::string_view WithoutCRs(std::string_view bytes, size_t at, size_t end, std::string& scratch) {
  std::string_view line = bytes.substr(at, end - at);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.find('\r') == std::string_view::npos) return line;
  scratch.clear();
  std::remove_copy(line.begin(), line.end(), std::back_inserter(scratch), '\r');
  return scratch;
}

// An NPC's X or Y, written as a real and read as a whole number. A decimal number is read
// as a real and truncated, so that every written value comes back, exponent form and
// values past 32 bits included; "$" and "%" numbers keep the integer reading.
float PositionField(const std::string& field) {
  size_t i = field.find_first_not_of(" \t\n\v\f\r");
  if (i != std::string::npos && (field[i] == '+' || field[i] == '-')) ++i;
  const char c = i < field.size() ? field[i] : '\0';
  const bool decimal = ((c >= '0' && c <= '9') || c == '.') &&
                       !(c == '0' && i + 1 < field.size() && (field[i + 1] | 0x20) == 'x');
  const float value = StringToFloat(field);
  if (!decimal || !std::isfinite(value)) return static_cast<float>(StringToInt(field));
  return std::trunc(value) + 0.0f;  // + 0 turns -0 into 0, as the integer reading gives
}

// The image of a tile line: one frame, or a strip of square frames as high as the image.
TImagePtr LoadTileImage(const std::string& path, int frames) {
  TImagePtr whole = LoadQuestImage(path);
  if (frames == 1 || !whole) return whole;
  const int side = ImageHeight(whole);
  if (side <= 0) return nullptr;
  return LoadQuestAnimImage(path, side, side, frames);
}

const std::string& FolderOr(const std::string TConfig::*field) {
  static const std::string none;
  return settings ? (*settings).*field : none;
}

}  // namespace

std::vector<TTilePtr> LoadImages(const std::string& path) {
  std::vector<TTilePtr> tiles;
  const std::string& folder = FolderOr(&TConfig::imageDir);
  ReadRecords(path, true, [&](size_t number, std::string_view record) {
    const std::string line(record);
    const std::string comment =
        CommentLineNote(TLineTable::tiles, path, number, tiles.size(), line, folder);
    if (!comment.empty()) {
      WriteError(comment);
      tiles.push_back(TTile::Create(nullptr, 1, 0));
      return;
    }
    // File name, frame count, frame rate: only the first two commas separate.
    const int first = Instr(line, ",");
    const int second = first ? Instr(line, ",", first + 1) : 0;
    std::string name = line, count, rate;
    if (first) {
      name = Left(line, first - 1);
      count = second ? Mid(line, first + 1, second - first - 1) : Mid(line, first + 1);
      if (second) rate = Mid(line, second + 1);
    }
    int frames = StringToInt(count);
    if (frames < 1) frames = 1;
    TImagePtr image = LoadTileImage(folder + name, frames);
    tiles.push_back(TTile::Create(image, frames, StringToInt(rate)));
  });
  return tiles;
}

std::vector<TSoundPtr> LoadSounds(const std::string& path, int flags) {
  const std::vector<std::string> lines = ReadLines(path);
  const std::string& folder = FolderOr(flags == 1 ? &TConfig::musicDir : &TConfig::soundDir);
  std::vector<TSoundPtr> sounds;
  for (const std::string& line : lines) {
    const std::string comment = CommentLineNote(TLineTable::sounds, path, sounds.size() + 1,
                                                sounds.size(), line, folder);
    if (!comment.empty()) WriteError(comment);
    // An empty line keeps a number free: a place without a sound, by design.
    const bool none = line.empty() || !comment.empty();
    sounds.push_back(none ? nullptr : LoadQuestSound(folder + line, flags));
  }
  return sounds;
}

std::vector<std::string> LoadMusic(const std::string& path) {
  std::vector<std::string> tracks;
  const std::string& folder = FolderOr(&TConfig::musicDir);
  for (const std::string& line : ReadLines(path)) {
    const std::string comment = CommentLineNote(TLineTable::music, path, tracks.size() + 1,
                                                tracks.size(), line, folder);
    if (!comment.empty()) WriteError(comment);
    tracks.push_back(folder + line);
  }
  return tracks;
}

std::vector<std::string> LoadTriggers(const std::string& path) {
  std::vector<std::string> triggers{""};
  const std::string& folder = FolderOr(&TConfig::triggerDir);
  for (std::string& line : ReadLines(path)) {
    const std::string comment = CommentLineNote(TLineTable::triggers, path, triggers.size(),
                                                triggers.size(), line, folder);
    if (!comment.empty()) WriteError(comment);
    triggers.push_back(std::move(line));
  }
  return triggers;
}

std::vector<TItemPtr> LoadItems(const std::string& path) {
  std::vector<TItemPtr> items(ITEM_TABLE_SLOTS);
  for (auto& item : items) item = std::make_shared<TItem>();
  size_t slot = 1;
  for (const std::string& line : ReadLines(path)) {
    if (slot >= items.size()) {
      WriteError(path + ":" + std::to_string(slot) + ": item.dat holds items in slots 1 to " +
                 std::to_string(items.size() - 1) +
                 ": this line and those after it are not read");
      break;
    }
    const std::vector<std::string> f = Fields(path, slot, line, kItemLine);
    items[slot++] = TItem::Create(
        StringToInt(f[0]), f[1], Replace(f[2], "~", ","), StringToInt(f[3]), StringToInt(f[4]),
        StringToInt(f[5]), StringToInt(f[6]), StringToInt(f[7]), StringToInt(f[8]),
        StringToInt(f[9]), StringToInt(f[10]), StringToInt(f[11]), StringToInt(f[12]),
        StringToFloat(f[13]), StringToInt(f[14]), StringToInt(f[15]), StringToInt(f[16]));
  }
  return items;
}

std::string CommentLineNote(TLineTable table, const std::string& path, size_t number,
                            size_t entry, const std::string& line, const std::string& folder) {
  if (!LooksLikeComment(line) || FileType(folder + line) != FILETYPE_NONE) return "";
  const TLineTableKind& kind = kLineTables[static_cast<int>(table)];
  return path + ":" + std::to_string(number) + ": " + kind.file +
         (table == TLineTable::tiles ? " takes comments only after //" : " takes no comments") +
         ": this line is read as " + kind.entry + " " + std::to_string(entry) + ", and " +
         kind.entries + " after it has moved down one";
}

std::string UnknownTriggerNote(int64_t trigger, size_t lines) {
  const std::string count = std::to_string(lines);
  return "trigger " + std::to_string(trigger) + " is not in triggers.dat, which has " + count +
         (lines == 1 ? " line" : " lines") + ": a trigger number runs from 1 to " + count +
         ", and 0 is none";
}

bool TriggerBeyondTable(int32_t trigger) {
  return !Trigger.empty() && trigger != 0 &&
         (trigger < 0 || static_cast<size_t>(trigger) >= Trigger.size());
}

std::string ItemNumbers() {
  std::vector<int32_t> numbers;
  for (const TItemPtr& item : gameItem)
    if (item && item->itemID != 0) numbers.push_back(item->itemID);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  if (numbers.empty()) return "and no items";
  // Runs of following numbers, "1 to 5"; the last joined with "and".
  std::vector<std::string> runs;
  for (size_t i = 0; i < numbers.size();) {
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    runs.push_back(std::to_string(numbers[i]) +
                   (j > i ? " to " + std::to_string(numbers[j]) : ""));
    i = j + 1;
  }
  std::string said = "only " + runs[0];
  for (size_t i = 1; i < runs.size(); ++i)
    said += (i + 1 == runs.size() ? " and " : ", ") + runs[i];
  return said;
}

std::vector<std::string> TextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string scratch;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = LineEnd(bytes, at);
    lines.emplace_back(WithoutCRs(bytes, at, end, scratch));
    at = end + 1;
  }
  return lines;
}

void ForEachRecordLine(std::string_view bytes,
                       const std::function<bool(size_t number, std::string_view line)>& record) {
  std::string scratch;
  size_t number = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = LineEnd(bytes, at);
    std::string_view line = WithoutCRs(bytes, at, end, scratch);
    at = end + 1;
    ++number;
    line = line.substr(0, line.find("//"));
    if (!line.empty() && !record(number, line)) return;
  }
}

TRecordFields SplitRecord(std::string_view line) {
  // Trimmed as Trim does: every character of code 32 or less at both ends.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  TRecordFields split;
  split.line = line;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    const size_t end = comma == std::string_view::npos ? line.size() : comma;
    if (split.count < RECORD_FIELDS) split.field[split.count] = line.substr(start, end - start);
    ++split.count;
    if (comma == std::string_view::npos) return split;
    start = comma + 1;
  }
}

std::string NPCFieldsNote(const std::string& where, const TRecordFields& fields) {
  return FieldsNote(where, fields, kNPCLine);
}

TActorPtr NPCOfFields(const TRecordFields& split) {
  auto f = [&split](size_t i) { return std::string(split.field[i]); };
  auto whole = [&f](size_t i) { return StringToInt(f(i)); };
  auto real = [&f](size_t i) { return StringToFloat(f(i)); };
  return TActor::Create(
      whole(NPC_TILE), whole(NPC_FOOTPRINT), PositionField(f(NPC_X)), PositionField(f(NPC_Y)),
      real(NPC_SPEED_X), real(NPC_SPEED_Y), whole(NPC_FACING), f(NPC_NAME), whole(NPC_LIFE),
      whole(NPC_MAX_LIFE), whole(NPC_ATTITUDE), whole(NPC_MOVEMENT), real(NPC_WALK_SPEED),
      whole(NPC_DAMAGE), whole(NPC_DEATH_TRIGGER), whole(NPC_TALK_TRIGGER), whole(NPC_ITEM));
}

const char* NonFiniteSpeed(const TRecordFields& fields) {
  constexpr struct {
    TNPCField field;
    const char* name;
  } speeds[] = {{NPC_SPEED_X, "the speed across"},
                {NPC_SPEED_Y, "the speed down"},
                {NPC_WALK_SPEED, "the walking speed"}};
  for (const auto& speed : speeds) {
    const std::string_view field = fields.field[speed.field];
    // A plain decimal of up to 24 characters is always finite as a float; anything else
    // ("inf", "nan", "1e999", 40 digits) is converted to tell.
    if (field.size() <= 24 && field.find_first_not_of("0123456789.+- ") == std::string_view::npos)
      continue;
    if (!std::isfinite(StringToFloat(std::string(field)))) return speed.name;
  }
  return nullptr;
}

std::vector<TActorPtr> LoadNPCs(const std::string& path, bool kinds) {
  std::vector<TActorPtr> actors;
  ReadRecords(path, kinds, [&](size_t number, std::string_view line) {
    const TRecordFields split = SplitSaid(path, number, line, kNPCLine);
    const char* speed = kinds ? NonFiniteSpeed(split) : nullptr;
    if (speed) {
      WriteError(path + ":" + std::to_string(number) + ": " + speed +
                 " is not a finite number; kind " + std::to_string(actors.size()) +
                 " is left out, and AddNPC of it adds nothing");
      actors.push_back(nullptr);
      return;
    }
    actors.push_back(NPCOfFields(split));
  });
  return actors;
}

std::unique_ptr<std::vector<std::string>> SplitString(const std::string& text,
                                                      const std::string& separator) {
  if (separator.size() != 1) return nullptr;
  const std::string line = Trim(text);
  auto fields = std::make_unique<std::vector<std::string>>();
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == separator[0]) {
      fields->push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  fields->push_back(line.substr(start));
  return fields;
}
