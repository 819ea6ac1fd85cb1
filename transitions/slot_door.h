#pragma once
// The check at the door of a save slot. A slot folder may come from anyone (a save copied
// from a friend, a download), so when a slot is loaded its files are checked once, before
// anything of them reaches the working folder: the folder and every file in it must be
// readable, it may hold no more than SLOT_ENTRIES entries beyond the quest's maps, the NPC
// files of its maps and the thumbnail, and no more than SLOT_BYTES beyond the sizes of the
// quest's own files; each NPC status file brings its lines as the game writes them (17
// fields), no more than SLOT_NPCS of them, none with a speed that is not a finite number or a
// name of more than SLOT_NAME_BYTES. Past the door, the working folder holds what the game
// wrote and what the door let in, and its readers take it as it is. The game holds its own
// state to the same bounds where it makes it (AddNPC), so what it saves, the door lets in
// unchanged.
#include <functional>
#include <string>
#include <vector>

#include "core/working_folder.h"

struct TAdmittedSlot {
  // Why the slot is refused, a line naming the file and the reason ("Could not read
  // /u/Save/1/forest.map: Permission denied"); empty when it is let in.
  std::string refusal;
  // The slot's files as they enter the working folder: each read once, here, so that what was
  // checked is what is copied (a file that grows later brings nothing more).
  std::vector<TWorkingFile> files;
  // What of the NPC files was left out or changed, a line each naming the file and line.
  std::vector<std::string> held;
};

// Checks the slot folder and reads its files (sub-folders stay behind; a slot without a folder
// brings no files). `counted` is called once the entries are counted and before any is read.
TAdmittedSlot AdmitSlot(const std::string& slotDir, const std::function<void()>& counted = {});
