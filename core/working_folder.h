#pragma once
// The working folder's copies of the maps. Every copy into it goes through here and is
// checked: one that fails is reported with the file and the reason, and the game does not
// play a working folder that did not arrive whole.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/files/files.h"

// The results are "" when done, else what failed, naming the file and the reason: "Could
// not copy /q/Maps/forest.map to /u/Temporary Files/forest.map: No space left on device".

// The map folder is the quest's: its files are copied whatever their size, and what holds no
// file to copy (a FIFO, a device) is passed over. A slot's files come in as the check at its
// door read them (transitions/slot_door.h).

// The name in the working folder of a path that begins with the folder's path (a working
// copy, as trips and the map editing commands make it); "" for any other path.
std::string WorkingCopyName(const std::string& path);
// A map as scripts name it: the name in the working folder of a path that lies in it, any
// other name as it stands.
std::string MapName(const std::string& path);

// A file to be written into the working folder: its name there and its bytes.
struct TWorkingFile {
  std::string name;
  std::string bytes;
};

// Empties the working folder and copies the map folder's files into it, and with
// `subFolders` its sub-folders too.
std::string RefillWorkingFolder(bool subFolders);
// The files of a working folder that ReplaceWorkingFolder made, each by its stamp then: what
// was written into the folder since is told from what it made.
using TMadeWorkingFolder = std::map<std::string, TFileStamp>;

// A load's working folder: the map folder's files (not its sub-folders) overlaid by `files`,
// made in a folder beside the working folder and put in its place only when whole. "" when
// done; else why not, and the working folder is as it was. `check`, when given, is asked of
// the new folder (its path ends with "/") once it is whole: a reason it gives refuses the
// folder. `made`, when given, gets its files. What a load cut short left beside the working
// folder is removed here and at every refill.
std::string ReplaceWorkingFolder(
    const std::vector<TWorkingFile>& files,
    const std::function<std::string(const std::string& folder)>& check = {},
    TMadeWorkingFolder* made = nullptr);
// Takes back what was written into the working folder since ReplaceWorkingFolder made it as
// `made` from `files`: a file added since is removed, and one written over or removed is made
// again (from `files`, else from the map folder); the rest stays as it is, uncopied. "" when
// done; else what failed, and what was taken back so far stays so.
std::string RevertWorkingFolder(const TMadeWorkingFolder& made,
                                const std::vector<TWorkingFile>& files);

// During play the working folder may be taken away (a user tidying ~/Documents). When it is
// gone it is made again, empty, with one line on standard error naming it and the reason it
// could not be listed, and the same in a box with what it means for the game; false, after
// a line, when it cannot be made.
bool KeepWorkingFolder();
// A working copy that is gone, of a map that the map folder holds, starts afresh as a copy
// of that map, with a line on standard error saying so (or why the copy failed); in a box
// too, with what it means, unless it went with a working folder whose loss was told.
void RestoreShippedMap(const std::string& name);
// The line that says so: "The working copy <tmp>forest.map was gone; it starts afresh from
// <res>/Maps/forest.map.".
std::string StartsAfresh(const std::string& name);

// During play: the working folder becomes a fresh copy of the map folder, files and
// sub-folders. A failure is said on standard error and in a text box over the title
// picture, and the result is false: the caller goes to the title.
bool ResetWorkingFolder();
