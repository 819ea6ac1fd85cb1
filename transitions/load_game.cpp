// Loading a saved game: the record, the save script (tried in its sandbox) and the slot folder
// checked at the door, the slot's files into a new working folder that must hold the map the
// save script goes to, the record into the player, the work the save script asked for done,
// then what that work's triggers wrote into the working folder taken back.
#include <cstdint>
#include <string>

#include "core/game.h"
#include "core/game_in_play.h"
#include "core/globals.h"
#include "core/user_files.h"
#include "core/working_folder.h"
#include "dialogs/dialogs.h"
#include "platform/files/files.h"
#include "platform/system/app.h"
#include "scripting/engine.h"
#include "scripting/sandbox.h"
#include "transitions/save_folder.h"
#include "transitions/save_record.h"
#include "transitions/slot_door.h"
#include "transitions/transitions.h"

namespace {

// A saved map that the slot does not hold (its folder deleted, say) was played from the quest's
// own map: the player is told as for a map that cannot be opened, and standard error says that
// it starts afresh.
void SayMapsStartingAfresh(const TAdmittedSlot& slot) {
  const std::string name = WorkingCopyName(currentMap->mapFile);
  if (name.empty()) return;
  for (const TWorkingFile& file : slot.files)
    if (file.name == name) return;
  WriteError(StartsAfresh(name));
  DisplayText(currentMap->mapFile + " does not exist.", 255, 255, 255, "", 0, 0);
}

// A load refused for a reason already said on standard error: the caller gets it too, and the
// game in play stays as it was.
int Refuse(const std::string& why, std::string* failure) {
  if (failure) *failure = why;
  return 0;
}

// The same, said here.
int Refused(const std::string& why, std::string* failure) {
  WriteError(why);
  return Refuse(why, failure);
}

}  // namespace

int LoadGame(const std::string& savePath, const std::string& slotDir, std::string* failure) {
  if (!player || !lua) return Refuse("the game is not set up", failure);
  // The record, the script and the slot's files are checked, and the working folder of the
  // loaded game made whole, before anything of the game in play changes.
  TSaveRecord record;
  const std::string fault = ReadSaveRecord(savePath, record);
  if (!fault.empty())
    return Refused("Could not load the save record " + savePath + ": " + fault, failure);
  TSaveScript script(*lua);
  if (!script.Load(savePath + ".lua")) return Refuse(script.Refusal(), failure);
  const TAdmittedSlot slot = AdmitSlot(slotDir);
  if (!slot.refusal.empty()) return Refused(slot.refusal, failure);
  for (const std::string& held : slot.held) WriteError(held);
  // The work the script asks for must be possible in the new folder (the map it goes to
  // there) before that folder takes the place of the one in play.
  TMadeWorkingFolder made;
  const std::string unmade = ReplaceWorkingFolder(
      slot.files, [&script](const std::string& folder) { return script.Blocked(folder); },
      &made);
  if (!unmade.empty()) return Refused(unmade, failure);

  BeginAnotherGame();
  const TGameInPlay loaded;
  ApplySaveRecord(record);
  // The map in play is not written back on the way out: its working folder is gone, and
  // under the saved map's name it would replace the slot's NPCs.
  const TMapPtr inPlay = currentMap;
  const std::string inPlayFile = inPlay ? inPlay->mapFile : "";
  if (inPlay) inPlay->mapFile.clear();
  script.Run();
  if (inPlay) inPlay->mapFile = inPlayFile;
  // A game that the triggers of the save script's trip began (KillPlayer, EndGame) is in play
  // now, on a working folder of its own: nothing more is done for this one.
  if (loaded.Replaced()) return 1;
  if (currentMap != inPlay) SayMapsStartingAfresh(slot);
  // What the save script's triggers wrote into the working folder goes.
  const std::string kept = RevertWorkingFolder(made, slot.files);
  if (!kept.empty()) WriteError(kept);
  return 1;
}
