#pragma once
// The check at the door of a save slot. A slot folder may come from anyone (a save copied
// from a friend, a download), so when a slot is loaded its files are checked once, before
// anything of them reaches the working folder: the folder and every file in it must be
// readable, it may hold no more than SLOT_ENTRIES entries beyond the quest's own names and
// SLOT_BYTES beyond the sizes of the quest's own files, and each NPC status file brings no
// more than SLOT_NPCS NPCs, none with a position or speed that is not a finite number, and no
// name that could drive a terminal. Past the door, the working folder holds what the game
// wrote and what the door let in, and its readers take it as it is.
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
};

// Checks the slot folder and reads its files (sub-folders stay behind; a slot without a folder
// brings no files). Lines of an NPC
// status file past the door's bounds are left out and a name's unprintable bytes become "?",
// each said on standard error with the file and line.
TAdmittedSlot AdmitSlot(const std::string& slotDir);
