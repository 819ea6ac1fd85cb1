// The check at the door of a save slot: counts and sizes first, from what each entry states,
// so that an oversized slot is refused before a byte of it is read; then every file read
// whole, and the NPC status files checked line by line.
#include "transitions/slot_door.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "core/globals.h"
#include "core/tables.h"
#include "core/user_files.h"
#include "platform/files/files.h"
#include "platform/system/app.h"
#include "platform/system/text.h"

namespace {

const std::string kNPCExt = ".npc";
const std::string kThumbnail = "save.png";

// The quest's maps as its working folder holds them: the entries of a slot that SaveGame
// writes for every quest, which the entry bound does not count.
struct TQuestNames {
  std::set<std::string> maps;
  bool Own(const std::string& name) const {
    return name == kThumbnail || maps.count(name) ||
           (name.ends_with(kNPCExt) && maps.count(name.substr(0, name.size() - kNPCExt.size())));
  }
};

TQuestNames QuestNames() {
  TQuestNames names;
  for (const std::string& name : LoadDir(settings->mapDir, 1))
    if (FileType(settings->mapDir + name) == FILETYPE_FILE) names.maps.insert(name);
  return names;
}

// The name with every byte that is not part of a printable character (a tab aside) made "?".
std::string PrintableName(const std::string& name) {
  std::string out;
  for (size_t at = 0; at < name.size();) {
    const size_t length = name[at] == '\t' ? 1 : PrintableLength(name, at);
    if (length == 0) {
      out += '?';
      ++at;
    } else {
      out.append(name, at, length);
      at += length;
    }
  }
  return out;
}

// What of a status file the door lets in: its NPC lines as the reader takes them (17 fields
// each), up to SLOT_NPCS of them, the lines whose numbers the game could not have written
// left out.
std::string AdmitNPCFile(const std::string& path, const std::string& bytes) {
  std::string admitted;
  size_t npcs = 0;
  for (const TNumberedLine& line : RecordLines(TextLines(bytes))) {
    const std::string where = path + ":" + std::to_string(line.number);
    if (npcs == SLOT_NPCS) {
      WriteError(where + ": more than " + std::to_string(SLOT_NPCS) +
                 " NPCs on one map; this line and those after it are left out");
      break;
    }
    std::vector<std::string> fields = NPCFields(path, line);
    const TActorPtr npc = NPCOfFields(fields);
    const struct {
      float value;
      const char* field;
    } numbers[] = {{npc->X, "X"},
                   {npc->Y, "Y"},
                   {npc->speedX, "the speed across"},
                   {npc->speedY, "the speed down"},
                   {npc->walkSpeed, "the walking speed"}};
    const char* unwritable = nullptr;
    for (const auto& number : numbers)
      if (!std::isfinite(number.value) && !unwritable) unwritable = number.field;
    if (unwritable) {
      WriteError(where + ": " + unwritable + " is not a finite number; this NPC is left out");
      continue;
    }
    const std::string name = PrintableName(fields[7]);
    if (name != fields[7]) {
      WriteError(where + ": the name holds control characters or bytes that are not UTF-8; " +
                 "each is read as \"?\"");
      fields[7] = name;
    }
    std::string text = fields[0];
    for (size_t i = 1; i < fields.size(); ++i) text += "," + fields[i];
    admitted += text + "\r\n";
    ++npcs;
  }
  return admitted;
}

}  // namespace

TAdmittedSlot AdmitSlot(const std::string& slotDir) {
  TAdmittedSlot slot;
  const std::string folder = slotDir + "/";
  const std::string refused = "Could not load the slot folder " + slotDir + ": ";
  // A slot without a folder brings no files; one that is no folder, or cannot be listed, is
  // refused: it would pass for a slot without files.
  if (FileType(slotDir) == FILETYPE_NONE) return slot;
  const std::string unlisted = ListFailure(slotDir);
  if (!unlisted.empty()) {
    slot.refusal = "Could not read the slot folder " + slotDir + ": " + unlisted;
    return slot;
  }
  const std::vector<std::string> names = LoadDir(slotDir, 1);
  // Counted from what each entry states, before anything is read.
  const TQuestNames quest = QuestNames();
  struct TEntry {
    std::string name;
    int64_t size;
  };
  std::vector<TEntry> files;
  int64_t entries = 0, bytes = 0;
  for (const std::string& name : names) {
    if (!quest.Own(name)) ++entries;
    const std::string path = folder + name;
    if (FileType(path) == FILETYPE_DIR) continue;  // sub-folders stay behind
    const int64_t size = FileSize(path);
    if (size < 0) {
      const std::string why = ReadFailure(path);
      slot.refusal = "Could not read " + path + ": " + (why.empty() ? "it is gone" : why);
      return slot;
    }
    // A file counts beyond the size of the quest's own file of its name: the quest's maps are
    // its author's and may be as large as they like; a slot brings no more than that.
    const int64_t beyond = size - std::max<int64_t>(0, FileSize(settings->mapDir + name));
    if (beyond > 0) bytes = beyond > INT64_MAX - bytes ? INT64_MAX : bytes + beyond;
    files.push_back({name, size});
  }
  if (entries > SLOT_ENTRIES) {
    slot.refusal = refused + "it holds " + std::to_string(entries) +
                   " entries beyond the quest's maps, their NPC files and the thumbnail, " +
                   "more than " + std::to_string(SLOT_ENTRIES);
    return slot;
  }
  if (bytes > SLOT_BYTES) {
    slot.refusal = refused + "its files hold " + std::to_string(bytes) +
                   " bytes beyond the sizes of the quest's maps, more than " +
                   std::to_string(SLOT_BYTES);
    return slot;
  }
  // Each file read once and whole, held to the size it stated when it was counted.
  for (const TEntry& entry : files) {
    const std::string path = folder + entry.name;
    std::vector<uint8_t> read;
    std::string why;
    if (!ReadWholeFile(path, read, entry.size, &why)) {
      slot.refusal = "Could not read " + path + ": " + why;
      slot.files.clear();
      return slot;
    }
    slot.files.push_back({entry.name, std::string(read.begin(), read.end())});
  }
  for (TWorkingFile& file : slot.files)
    if (file.name.ends_with(kNPCExt) && !quest.maps.count(file.name))
      file.bytes = AdmitNPCFile(folder + file.name, file.bytes);
  return slot;
}
