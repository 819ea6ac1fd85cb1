// The check at the door of a save slot. Every bound is checked as it is met: the entries while
// the folder is listed, the bytes from what each entry states and again while it is read, the
// fields and the name while an NPC line is split. So a slot of any size costs no more than the
// bounds let in.
#include "transitions/slot_door.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "core/globals.h"
#include "core/tables.h"
#include "core/user_files.h"
#include "platform/files/files.h"
#include "platform/system/text.h"

namespace {

const std::string kNPCExt = ".npc";
const std::string kThumbnail = "save.png";

bool IsNPCFile(const std::string& name) { return name.ends_with(kNPCExt); }
std::string MapOfNPCFile(const std::string& name) {
  return name.substr(0, name.size() - kNPCExt.size());
}

// The quest's maps with their sizes: the files of the map folder.
std::map<std::string, int64_t> QuestMaps() {
  std::map<std::string, int64_t> maps;
  ListFolder(settings->mapDir, [&maps](const TFolderEntry& entry) {
    if (entry.size >= 0) maps[entry.name] = entry.size;
    return true;
  });
  return maps;
}

// What the door held back or changed, a line each, the first kHeldSaid of them in full: a
// slot may hold millions of lines that the game never writes, and saying each would cost more
// than the slot's bytes.
constexpr size_t kHeldSaid = 32;
class THeld {
public:
  explicit THeld(std::vector<std::string>& lines) : lines_(lines) {}
  void Add(const std::function<std::string()>& line) {
    if (lines_.size() < kHeldSaid)
      lines_.push_back(line());
    else
      ++more_;
  }
  size_t More() const { return more_; }

private:
  std::vector<std::string>& lines_;
  size_t more_ = 0;
};

// What of a status file the door lets in: each NPC line as the game writes one (17 fields),
// up to SLOT_NPCS of them; a line with a speed that is not a finite number or a name longer
// than SLOT_NAME_BYTES is left out. Names come in as they are: a name is 8-bit text. What is
// held back is added to `held`, with the file and line.
std::string AdmitNPCFile(const std::string& path, const std::string& bytes, THeld& held) {
  std::string admitted;
  admitted.reserve(bytes.size());
  size_t npcs = 0;
  ForEachRecordLine(bytes, [&](size_t number, std::string_view line) {
    auto where = [&] { return path + ":" + std::to_string(number); };
    if (npcs == SLOT_NPCS) {
      held.Add([&] {
        return where() + ": more than " + std::to_string(SLOT_NPCS) +
               " NPCs on one map; this line and those after it are left out";
      });
      return false;
    }
    const TRecordFields split = SplitRecord(line);
    if (split.count != RECORD_FIELDS) {
      std::string note = NPCFieldsNote(where(), split);
      if (!note.empty()) held.Add([&] { return std::move(note); });
    }
    const std::string_view name = split.field[NPC_NAME];
    if (name.size() > SLOT_NAME_BYTES) {
      held.Add([&] {
        return where() + ": the name holds more than " + std::to_string(SLOT_NAME_BYTES) +
               " bytes; this NPC is left out";
      });
      return true;
    }
    if (const char* speed = NonFiniteSpeed(split)) {
      held.Add([&] {
        return where() + ": " + speed + " is not a finite number; this NPC is left out";
      });
      return true;
    }
    for (size_t i = 0; i < RECORD_FIELDS; ++i) {
      if (i > 0) admitted += ',';
      admitted += split.field[i];
    }
    admitted += "\r\n";
    ++npcs;
    return true;
  });
  return admitted;
}

}  // namespace

TAdmittedSlot AdmitSlot(const std::string& slotDir, const std::function<void()>& counted) {
  TAdmittedSlot slot;
  const std::string folder = slotDir + "/";
  const std::string refused = "Could not load the slot folder " + slotDir + ": ";
  // A slot without a folder brings no files; one that is no folder, or cannot be listed, is
  // refused: it would pass for a slot without files.
  if (FileType(slotDir) == FILETYPE_NONE) return slot;
  const std::map<std::string, int64_t> quest = QuestMaps();
  // Beyond the bound: the quest's maps, the NPC files of the quest's maps and of the slot's
  // own, and the thumbnail. The NPC files of maps that the quest lacks are told apart once
  // the listing is whole; until then each may be one, so the listing stops where it cannot.
  std::vector<TFolderEntry> entries;
  size_t others = 0, npcFiles = 0;
  bool over = false;
  const std::string unlisted = ListFolder(slotDir, [&](const TFolderEntry& entry) {
    const std::string& name = entry.name;
    if (name == kThumbnail || quest.count(name) ||
        (IsNPCFile(name) && quest.count(MapOfNPCFile(name)))) {
    } else if (IsNPCFile(name)) {
      ++npcFiles;
    } else {
      ++others;
    }
    over = others > SLOT_ENTRIES || others + npcFiles > 2 * SLOT_ENTRIES;
    if (!over) entries.push_back(entry);
    return !over;
  });
  if (!unlisted.empty()) {
    slot.refusal = "Could not read the slot folder " + slotDir + ": " + unlisted;
    return slot;
  }
  if (!over) {
    std::set<std::string> names;
    for (const TFolderEntry& entry : entries) names.insert(entry.name);
    for (const TFolderEntry& entry : entries) {
      const std::string& name = entry.name;
      if (IsNPCFile(name) && !quest.count(MapOfNPCFile(name)) && !names.count(MapOfNPCFile(name)))
        ++others;
    }
    over = others > SLOT_ENTRIES;
  }
  if (over) {
    slot.refusal = refused + "it holds more than " + std::to_string(SLOT_ENTRIES) +
                   " entries beyond the quest's maps, the NPC files of its maps and the " +
                   "thumbnail";
    return slot;
  }
  // Sizes as each entry stated them when listed: a file counts beyond the size of the quest's
  // own file of its name (the quest's maps are its author's, as large as they like).
  int64_t bytes = 0;
  std::vector<TFolderEntry> files;
  for (const TFolderEntry& entry : entries) {
    if (entry.type == FILETYPE_DIR) continue;  // sub-folders stay behind
    const std::string path = folder + entry.name;
    if (entry.size < 0) {
      const std::string why = ReadFailure(path);
      slot.refusal = "Could not read " + path + ": " + (why.empty() ? "it is gone" : why);
      return slot;
    }
    const auto own = quest.find(entry.name);
    const int64_t beyond = entry.size - (own == quest.end() ? 0 : own->second);
    if (beyond > 0) bytes = beyond > INT64_MAX - bytes ? INT64_MAX : bytes + beyond;
    files.push_back(entry);
  }
  if (bytes > SLOT_BYTES) {
    slot.refusal = refused + "its files hold " + std::to_string(bytes) +
                   " bytes beyond the sizes of the quest's maps, more than " +
                   std::to_string(SLOT_BYTES);
    return slot;
  }
  if (counted) counted();
  // Each file read once, held to the size it stated when it was counted.
  THeld held(slot.held);
  for (const TFolderEntry& entry : files) {
    const std::string path = folder + entry.name;
    TWorkingFile file{entry.name, {}};
    std::string why;
    if (!ReadWholeFile(path, file.bytes, entry.size, &why)) {
      slot.refusal = "Could not read " + path + ": " + why;
      slot.files.clear();
      slot.held.clear();
      return slot;
    }
    if (IsNPCFile(entry.name) && !quest.count(entry.name))
      file.bytes = AdmitNPCFile(path, file.bytes, held);
    slot.files.push_back(std::move(file));
  }
  if (held.More())
    slot.held.push_back(slotDir + ": " + std::to_string(held.More()) +
                        " more lines of its NPC files were held back or changed as these were");
  return slot;
}
