// The save folder's records and the commit of a save.
//
// A slot is three entries side by side (record, save script, slot folder), which no single
// rename can replace. A save therefore writes the new three into a staging folder, moves the
// slot's old entries into it too (so a step that the old entries could refuse, a read-only
// slot folder say, is taken while it can still be undone), syncs, and renames that folder to
// its commit name. A save cut short before that rename is undone: the old entries go back.
// One cut short after it is completed: the new entries move into place, and only then do the
// old ones go. A step of completing that fails anyway takes the commit back (the commit
// folder becomes the staging folder again), which undoes the save. Every step can be run
// again, so a save cut short is completed or undone by whoever comes next.
//
// Only this game's own saves are finished that way. Each staging folder first gets a mark,
// a random text kept in the user folder (outside the save folder, so that no archive of
// saves carries it); a staging or commit folder without this user folder's mark, or holding
// entries of another slot, was not made here (unpacked from someone else's archive, say) and
// is left as it is, never renamed over a slot.
#include "transitions/save_folder.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <set>
#include <vector>

#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/files/stream.h"
#include "platform/system/app.h"
#include "platform/system/text.h"

namespace {

const std::string kRecordExt = ".sav";
const std::string kScriptExt = ".lua";
// In the staging or commit folder: the slot's old entries, under their names.
const std::string kReplaced = "replaced";
// In the staging or commit folder: the mark of this user folder's saves.
const std::string kMark = "mark";
constexpr size_t kMarkBytes = 32;

bool IsMark(const std::vector<uint8_t>& bytes) {
  return bytes.size() == kMarkBytes &&
         std::all_of(bytes.begin(), bytes.end(), [](uint8_t c) { return std::isxdigit(c); });
}

std::string RandomMark() {
  uint8_t random[kMarkBytes / 2];
  for (size_t got = 0; got < sizeof random;) {
    const ssize_t n = getrandom(random + got, sizeof random - got, 0);
    if (n > 0) got += static_cast<size_t>(n);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string mark;
  for (uint8_t byte : random) {
    mark += kHex[byte >> 4];
    mark += kHex[byte & 15];
  }
  return mark;
}

// Why the save mark at the path is none: "" when it holds one.
std::string MarkFailure(const std::string& path, std::vector<uint8_t>& bytes) {
  std::string why;
  if (!ReadWholeFile(path, bytes, kMarkBytes, &why)) return why;
  if (bytes.empty()) return "it is empty";
  if (!IsMark(bytes)) return "it holds no mark of 32 hexadecimal digits";
  return "";
}

// This user folder's mark: read from the user folder, or made there (random hex digits) when
// it holds none. One that is there but holds no mark (damaged, unreadable, a folder) is the
// player's and is kept: this run marks its saves with a mark of its own, said once; so does a
// run whose new mark cannot be written.
const std::string& SaveMark() {
  static std::string mark, folder;
  if (!mark.empty() && folder == baseHomeDir) return mark;
  folder = baseHomeDir;
  const std::string path = baseHomeDir + "/save.mark";
  std::vector<uint8_t> bytes;
  const std::string why = MarkFailure(path, bytes);
  if (why.empty()) {
    mark.assign(bytes.begin(), bytes.end());
    return mark;
  }
  mark = RandomMark();
  const std::string runOnly = "; saves of this run carry a mark of their own, and a save cut "
                              "short in this run is finished by this run alone";
  if (FileType(path) != FILETYPE_NONE) {
    WriteError("The save mark " + path + " holds no mark (" + why + "): it is left as it is" +
               runOnly);
    return mark;
  }
  // Beside and renamed over: a mark cut short is never read as this folder's.
  const std::string temp = path + ".new";
  const TStreamPtr stream = WriteStream(temp);
  if (stream) WriteBytes(stream, mark.data(), mark.size());
  if (!ReplaceFile(stream, temp, path, TKeep::Kept)) WriteError(FileFailure() + runOnly);
  return mark;
}

bool Exists(const std::string& path) { return FileType(path) != FILETYPE_NONE; }

// A record or a save script of the slot, under any save name.
bool IsSlotEntry(const std::string& entry, int slot) {
  int entrySlot = -1;
  std::string name;
  const bool script = entry.size() > kScriptExt.size() &&
                      entry.compare(entry.size() - kScriptExt.size(), kScriptExt.size(),
                                    kScriptExt) == 0;
  const std::string record = script ? entry.substr(0, entry.size() - kScriptExt.size()) : entry;
  return ParseSaveRecordName(record, entrySlot, name) && entrySlot == slot;
}

// The slot's record at the top of the staging or commit folder; "" when there is none.
std::string RecordIn(const std::string& folder, int slot) {
  for (const std::string& entry : LoadDir(folder, 1)) {
    int entrySlot = -1;
    std::string name;
    if (ParseSaveRecordName(entry, entrySlot, name) && entrySlot == slot &&
        FileType(folder + "/" + entry) == FILETYPE_FILE)
      return entry;
  }
  return "";
}

// Whether an entry of the slot's staging or commit folder (`top`) or of the folder of what it
// replaces is one a save of the slot puts there.
bool SlotEntryIn(const std::string& folder, const std::string& entry, int slot, bool top) {
  const std::string path = folder + "/" + entry;
  const int type = FileType(path);
  if (entry == StringFromInt(slot)) return type == FILETYPE_DIR;
  if (IsSlotEntry(entry, slot)) return type == FILETYPE_FILE;
  if (!top) return false;
  if (entry == kMark) return type == FILETYPE_FILE;
  if (entry != kReplaced || type != FILETYPE_DIR) return false;
  const std::vector<std::string> replaced = LoadDir(path, 1);
  return std::all_of(replaced.begin(), replaced.end(), [&](const std::string& name) {
    return SlotEntryIn(path, name, slot, false);
  });
}

// Who made the slot's staging or commit folder.
enum class TMaker {
  Here,       // a save of this game: this user folder's mark, and only the slot's entries
  Begun,      // a save of this game killed as it began: empty, or nothing but its mark cut short
  OtherMark,  // a save under another mark (this user folder's before save.mark was lost, say)
  Elsewhere,  // anyone else
};

TMaker MakerOf(const std::string& folder, int slot) {
  const std::vector<std::string> names = LoadDir(folder, 1);
  if (names.empty()) return TMaker::Begun;
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadWholeFile(folder + "/" + kMark, bytes, kMarkBytes, &why)) return TMaker::Elsewhere;
  const std::string mark(bytes.begin(), bytes.end());
  if (names.size() == 1 && mark.size() < kMarkBytes && SaveMark().starts_with(mark))
    return TMaker::Begun;
  if (!IsMark(bytes)) return TMaker::Elsewhere;
  size_t records = 0;
  for (const std::string& name : names) {
    if (!SlotEntryIn(folder, name, slot, true)) return TMaker::Elsewhere;
    int entrySlot = -1;
    std::string saveName;
    if (ParseSaveRecordName(name, entrySlot, saveName)) ++records;
  }
  if (records > 1) return TMaker::Elsewhere;
  return mark == SaveMark() ? TMaker::Here : TMaker::OtherMark;
}

// What a folder left alone holds, for the line that names it: its entries, and those of its
// "replaced" folder (a folder's name ends with "/"), the first few and a count of the rest.
std::string Holdings(const std::string& folder) {
  constexpr size_t kNamed = 8;
  const auto sorted = [](const std::string& path) {
    std::vector<std::string> names = LoadDir(path, 1);
    std::sort(names.begin(), names.end());
    return names;
  };
  std::vector<std::string> held;
  for (const std::string& entry : sorted(folder)) {
    const bool dir = FileType(folder + "/" + entry) == FILETYPE_DIR;
    held.push_back(entry + (dir ? "/" : ""));
    if (entry != kReplaced || !dir) continue;
    for (const std::string& inner : sorted(folder + "/" + entry))
      held.push_back(entry + "/" + inner +
                     (FileType(folder + "/" + entry + "/" + inner) == FILETYPE_DIR ? "/" : ""));
  }
  if (held.empty()) return "nothing";
  std::string text;
  for (size_t i = 0; i < held.size() && i < kNamed; ++i) text += (i ? ", " : "") + held[i];
  if (held.size() > kNamed)
    text += " and " + StringFromInt(static_cast<int>(held.size() - kNamed)) + " more";
  return text;
}

// The line that names a staging or commit folder left alone: who made it, what it holds, and
// the way out.
std::string LeftAlone(const std::string& folder, int slot, TMaker maker) {
  const std::string n = StringFromInt(slot + 1), d = StringFromInt(slot);
  const std::string who =
      maker == TMaker::OtherMark
          ? "was made by a save of slot " + n + ", cut short, under another mark than " +
                baseHomeDir + "/save.mark (this user folder's before that mark was lost or " +
                "made again, or someone else's)"
          : "was not made by a save of this game";
  return "The folder " + folder + " " + who + ": it is left as it is, and slot " + n +
         " cannot be saved into while it is there. It holds " + Holdings(folder) +
         ". To keep a save it holds, move that save's entries (" + d + ".NAME.sav, " + d +
         ".NAME.sav.lua and the folder " + d + "/) into " + settings->saveDir +
         "; then move the folder out of it";
}

// The new save's entries, in the order they move into the save folder: the record last, so
// that while it is in the commit folder the commit is not complete.
std::vector<std::string> NewEntries(int slot, const std::string& record) {
  return {StringFromInt(slot), record + kScriptExt, record};
}

// Moves the slot's entries that the save in `folder` replaces into folder/replaced: the slot
// folder first (the one a read-only folder refuses to let go), then the slot's records and
// scripts under any name. An entry of the new save's names that `folder` no longer holds
// has been moved in already and stays. A folder under a record's name is no record: it
// stays, like every other stray entry.
bool SetAside(int slot, const std::string& folder, const std::string& record) {
  const std::string& saveDir = settings->saveDir;
  const std::vector<std::string> own = NewEntries(slot, record);
  std::vector<std::string> old = {own.front()};
  for (const std::string& entry : LoadDir(saveDir, 1))
    if (IsSlotEntry(entry, slot) && FileType(saveDir + entry) != FILETYPE_DIR)
      old.push_back(entry);
  const std::string replaced = folder + "/" + kReplaced;
  for (const std::string& entry : old) {
    const bool movedIn = std::find(own.begin(), own.end(), entry) != own.end() &&
                         !Exists(folder + "/" + entry);
    if (!Exists(saveDir + entry) || movedIn) continue;
    if (!CreateDir(replaced, 0) || !RenameFile(saveDir + entry, replaced + "/" + entry))
      return false;
  }
  return true;
}

// Removes the slot's staging or commit folder with all it holds, its mark last: a removal cut
// short leaves a folder still known as this game's, for the next try to remove.
bool RemoveMarkedFolder(const std::string& folder) {
  bool removed = true;
  for (const std::string& entry : LoadDir(folder, 1)) {
    if (entry == kMark) continue;
    const std::string path = folder + "/" + entry;
    if (!(FileType(path) == FILETYPE_DIR ? DeleteDir(path, 1) : DeleteFile(path))) removed = false;
  }
  return removed && DeleteDir(folder, 1);
}

// Puts what SetAside moved into folder/replaced back into the save folder.
bool PutBack(const std::string& folder) {
  const std::string replaced = folder + "/" + kReplaced;
  if (FileType(replaced) != FILETYPE_DIR) return true;
  for (const std::string& entry : LoadDir(replaced, 1))
    if (!RenameFile(replaced + "/" + entry, settings->saveDir + entry)) return false;
  return true;
}

// A save that was not committed leaves nothing: the old entries go back, the staging folder
// goes.
bool RollBack(int slot) {
  const std::string staging = StagingFolder(slot);
  if (FileType(staging) != FILETYPE_DIR) return true;
  return PutBack(staging) && RemoveMarkedFolder(staging);
}

// Takes back a commit that could not be completed: the new entries already moved in go back
// into the commit folder (never the record: it moves last), and the commit folder becomes
// the staging folder again, to be rolled back.
bool Uncommit(int slot, const std::string& record) {
  const std::string& saveDir = settings->saveDir;
  const std::string committed = CommitFolder(slot);
  for (const std::string& entry : NewEntries(slot, record)) {
    if (entry != record && !Exists(committed + "/" + entry) && Exists(saveDir + entry) &&
        !RenameFile(saveDir + entry, committed + "/" + entry))
      return false;
  }
  return RenameFile(committed, StagingFolder(slot));
}

// Moves the committed save's entries that the commit folder still holds into the save folder.
bool MoveIn(int slot, const std::string& record) {
  const std::string committed = CommitFolder(slot);
  for (const std::string& entry : NewEntries(slot, record)) {
    if (Exists(committed + "/" + entry) &&
        !RenameFile(committed + "/" + entry, settings->saveDir + entry))
      return false;
  }
  return true;
}

// Why a save failed, from its first failure; when the old save could not be put back either,
// why not too: what is left is then completed or undone by the next try.
std::string Failed(const std::string& why, bool putBack) {
  return putBack ? why : why + ". The old save could not be put back either: " + FileFailure();
}

// Completes the slot's commit: "" once the new save is in place. When a step fails, the
// commit is taken back and the old save stands as if it had never been made; the result says
// why.
std::string Complete(int slot) {
  const std::string committed = CommitFolder(slot), record = RecordIn(committed, slot);
  // Without its record the commit was complete: only what it replaced is left to remove.
  if (!record.empty() && !(SetAside(slot, committed, record) && MoveIn(slot, record))) {
    const std::string why = FileFailure();
    return Failed(why, Uncommit(slot, record) && RollBack(slot));
  }
  SyncPath(settings->saveDir);
  RemoveMarkedFolder(committed);  // the old entries; what cannot be removed stays for the next try
  return "";
}

}  // namespace

bool ParseSaveRecordName(const std::string& entry, int& slot, std::string& name) {
  const size_t size = entry.size();
  // The digit, the dot, a name of one character at least, and the extension.
  const size_t ext = kRecordExt.size();
  if (size < 2 + 1 + ext || entry[0] < '0' || entry[0] >= '0' + SAVE_SLOTS || entry[1] != '.' ||
      entry.compare(size - ext, ext, kRecordExt) != 0)
    return false;
  slot = entry[0] - '0';
  name = entry.substr(2, size - 2 - ext);
  return true;
}

std::string StagingFolder(int slot) {
  return settings->saveDir + "." + StringFromInt(slot) + ".staged";
}

std::string CommitFolder(int slot) {
  return settings->saveDir + "." + StringFromInt(slot) + ".committed";
}

std::string CommitSlot(int slot) {
  const std::string staging = StagingFolder(slot);
  if (!SetAside(slot, staging, RecordIn(staging, slot)) || !SyncFileSystem(staging) ||
      !RenameFile(staging, CommitFolder(slot))) {
    const std::string why = FileFailure();
    return Failed(why, RollBack(slot));
  }
  SyncPath(settings->saveDir);
  return Complete(slot);
}

bool RemoveStagingFolder(int slot) { return RemoveMarkedFolder(StagingFolder(slot)); }

bool MakeStagingFolder(int slot) {
  const std::string staging = StagingFolder(slot), mark = staging + "/" + kMark;
  if (!CreateDir(staging, 0)) return false;
  const TStreamPtr stream = WriteStream(mark);
  if (stream) WriteBytes(stream, SaveMark().data(), SaveMark().size());
  return CloseStream(stream) && SyncPath(mark);
}

std::string FinishSlotCommit(int slot) {
  const std::string staging = StagingFolder(slot), committed = CommitFolder(slot);
  // The two names are the save's own: anything but a folder under them (a link that came
  // with a shared save folder, say) is removed as it is, and what it leads to stays.
  for (const std::string& own : {staging, committed})
    if (FileType(own) == FILETYPE_FILE) DeleteFile(own);
  for (const std::string& own : {staging, committed}) {
    if (FileType(own) != FILETYPE_DIR) continue;
    const TMaker maker = MakerOf(own, slot);
    if (maker == TMaker::Elsewhere || maker == TMaker::OtherMark)
      return LeftAlone(own, slot, maker);
  }
  if (RollBack(slot) && FileType(committed) == FILETYPE_DIR) Complete(slot);
  // Completed or taken back, the slot holds a whole save and nothing is left to do.
  return Exists(staging) || Exists(committed) ? FileFailure() : "";
}

std::array<std::string, SAVE_SLOTS> RecoverSaves() {
  // Run at every listing of the slots: what is left over is said once.
  static std::set<std::string> said;
  std::array<std::string, SAVE_SLOTS> left;
  for (int slot = 0; slot < SAVE_SLOTS; ++slot) {
    left[slot] = FinishSlotCommit(slot);
    if (!left[slot].empty() && said.insert(left[slot]).second) WriteError(left[slot]);
  }
  return left;
}

std::string HeldIn(int slot) {
  for (const std::string& own : {StagingFolder(slot), CommitFolder(slot)}) {
    if (FileType(own) == FILETYPE_DIR &&
        !(RecordIn(own, slot) + RecordIn(own + "/" + kReplaced, slot)).empty())
      return own;
  }
  return "";
}
