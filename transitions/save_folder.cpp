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
#include "transitions/save_folder.h"

#include <algorithm>
#include <vector>

#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/system/app.h"
#include "platform/system/text.h"

namespace {

const std::string kRecordExt = ".sav";
const std::string kScriptExt = ".lua";
// In the staging or commit folder: the slot's old entries, under their names.
const std::string kReplaced = "replaced";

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
  return PutBack(staging) && DeleteDir(staging, 1);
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
  DeleteDir(committed, 1);  // the old entries; what cannot be removed stays for the next try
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

std::string FinishSlotCommit(int slot) {
  const std::string staging = StagingFolder(slot), committed = CommitFolder(slot);
  // The two names are the save's own: anything but a folder under them (a link that came
  // with a shared save folder, say) is removed as it is, and what it leads to stays.
  for (const std::string& own : {staging, committed})
    if (FileType(own) == FILETYPE_FILE) DeleteFile(own);
  if (RollBack(slot) && FileType(committed) == FILETYPE_DIR) Complete(slot);
  // Completed or taken back, the slot holds a whole save and nothing is left to do.
  return Exists(staging) || Exists(committed) ? FileFailure() : "";
}

void RecoverSaves() {
  for (int slot = 0; slot < SAVE_SLOTS; ++slot) {
    const std::string failure = FinishSlotCommit(slot);
    if (!failure.empty()) WriteError(failure);
  }
}
