// Saving a game into a slot: the save record (save_record.h), the save script and the slot
// folder.
//
// The three are written into a staging folder and replace the slot's through one commit
// (save_folder.h), so a save that fails or is cut short half-way leaves the previous one.
// Everything is written first and synced at once (CommitSlot), with one sync of the file
// system: one sync per file would cost a save of many maps most of its time.
#include <cstdio>
#include <string>

#include "core/globals.h"
#include "core/working_folder.h"
#include "platform/files/files.h"
#include "platform/files/stream.h"
#include "platform/system/text.h"
#include "transitions/save_folder.h"
#include "transitions/save_record.h"
#include "transitions/transitions.h"

namespace {

// A Lua string literal: quotes, backslashes and control characters escaped, every other
// byte as it is.
std::string LuaQuoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c == 127) {
      char code[5];
      std::snprintf(code, sizeof code, "\\%03u", static_cast<unsigned>(c));
      out += code;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

bool WriteScript(const std::string& path) {
  TStreamPtr s = WriteStream(path);
  if (!s) return false;
  WriteLine(s, "AddPlayer(" + StringFromInt(player->tileID) + "," +
                   StringFromInt(player->footprintID) + "," + StringFromFloat(player->X) + "," +
                   StringFromFloat(player->Y) + ")");
  WriteLine(s, "GoToMap(" + LuaQuoted(StripDir(currentMap ? currentMap->mapFile : "")) + ",0)");
  WriteLine(s, "PlayMusic(" + StringFromInt(lastMusic) + ")");
  return CloseStream(s);
}

// A new folder holding a copy of every file of the working folder.
bool CopyWorkingFolder(const std::string& dir) {
  if (!CreateDir(dir, 0)) return false;
  for (const std::string& name : LoadDir(settings->tempDir, 1)) {
    const std::string from = settings->tempDir + name;
    if (FileType(from) == FILETYPE_DIR) continue;  // the working folder's files only
    if (!CopyFile(from, dir + "/" + name)) return false;
  }
  return true;
}

// A save that failed: the reason on standard error and to the caller.
int Failed(const std::string& why, std::string* failure) {
  WriteError(why);
  if (failure) *failure = why;
  return 0;
}

}  // namespace

int SaveGame(const std::string& savePath, const std::string& slotDir, std::string* failure) {
  const std::string record = StripDir(savePath), script = record + ".lua";
  int slot = -1;
  std::string name;
  if (!player || !ParseSaveRecordName(record, slot, name) ||
      StripDir(slotDir) != StringFromInt(slot))
    return 0;
  // A save of the slot cut short before is completed or undone first.
  const std::string pending = FinishSlotCommit(slot);
  if (!pending.empty()) return Failed(pending, failure);
  // A folder under the record's or the script's name could never be replaced by them.
  const std::string& saveDir = settings->saveDir;
  for (const std::string& own : {record, script}) {
    if (FileType(saveDir + own) == FILETYPE_DIR)
      return Failed("Could not save " + saveDir + own + ": a folder stands under its name",
                    failure);
  }
  const std::string staging = StagingFolder(slot);
  const bool staged = MakeStagingFolder(slot) && WriteSaveRecord(staging + "/" + record) &&
                      WriteScript(staging + "/" + script) && WriteMapStatus().empty() &&
                      CopyWorkingFolder(staging + "/" + StripDir(slotDir));
  if (!staged) {
    // What could not be written, and why ("No space left on device"); the old slot stands.
    const std::string why = FileFailure();
    RemoveStagingFolder(slot);
    return Failed(why, failure);
  }
  // The old save stands unless the new one is whole in its place.
  const std::string committed = CommitSlot(slot);
  return committed.empty() ? 1 : Failed(committed, failure);
}
