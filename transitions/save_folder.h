#pragma once
// The save folder: which entries are save records, and the one commit through which a save
// replaces a slot's record, save script and slot folder together.
#include <array>
#include <string>

constexpr int SAVE_SLOTS = 3;

// A save record's entry name, "<slot>.<name>.sav" with a slot digit below SAVE_SLOTS and a name of at
// least one character: true, with the slot and the name, for such a name only.
bool ParseSaveRecordName(const std::string& entry, int& slot, std::string& name);

// A save stages the slot's new entries in a folder of the save folder (StagingFolder),
// and CommitSlot puts them in the slot's place through its commit folder (CommitFolder).
std::string StagingFolder(int slot);
std::string CommitFolder(int slot);

// Makes the slot's staging folder, marked as this user folder's own: only a folder so marked
// is ever finished by FinishSlotCommit. False when it cannot be made (FileFailure says why).
bool MakeStagingFolder(int slot);
// Removes it with what it holds, its mark last (a removal cut short is finished by the next).
bool RemoveStagingFolder(int slot);

// Puts the save staged in StagingFolder(slot) in the slot's place: the slot's old record,
// script and folder are set aside into the staging folder, everything is synced, and the
// staging folder is renamed to CommitFolder(slot), the point after which the new save stands.
// "" when the new save is in place; else why not, and the slot holds its old save, byte for
// byte, with nothing of the new one left (unless even putting the old one back failed: the
// result then says so, and the next FinishSlotCommit completes or undoes what is left).
std::string CommitSlot(int slot);

// Ends an interrupted save of the slot: one that never reached its commit is undone, a
// committed one is completed, or undone when a step of completing it fails. "" when the slot
// is left holding a whole save, old or new, and nothing else; else why something is left,
// for the next try. A staging or commit folder that this game did not make (without this
// user folder's mark, or holding another slot's entries) is left as it is, and the result
// says so, with what it holds and the way out.
std::string FinishSlotCommit(int slot);
// The same for every slot, saying on standard error why a slot could not be ended, each
// reason once a run: run at start-up and before the slots are listed. The reasons, by slot.
std::array<std::string, SAVE_SLOTS> RecoverSaves();
// The slot's staging or commit folder that holds a save record of the slot (a save of it, or
// the one it was to replace), once FinishSlotCommit has left it: "" when there is none.
std::string HeldIn(int slot);
