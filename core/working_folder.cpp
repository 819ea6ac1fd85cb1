// Refilling the working folder, checked copy by copy.
#include "core/working_folder.h"

#include <algorithm>
#include <set>

#include "core/globals.h"
#include "dialogs/dialogs.h"
#include "platform/files/files.h"
#include "platform/files/stream.h"
#include "platform/system/app.h"

namespace {

// Copies the file `name` of the map folder `from` into `to`. Sub-folders stay behind; so does
// what is gone since the listing, and what holds no file to copy (a FIFO, a device).
std::string CopyFolderFile(const std::string& from, const std::string& to,
                           const std::string& name) {
  const std::string source = from + name, target = to + name;
  if (FileType(source) != FILETYPE_FILE || FileSize(source) < 0) return "";
  DeleteFile(target);
  return CopyFile(source, target) ? "" : FileFailure();
}

// Copies the map folder's files into `to`, and with `subFolders` its sub-folders too (links to
// folders are not followed: they may lead back up and never end).
std::string CopyFolder(const std::string& from, const std::string& to, bool subFolders) {
  const std::vector<std::string> names = LoadDir(from, 1);
  // A missing or unreadable folder has nothing to copy; something else in its place (a link
  // in the user folder) is no folder, and the copy fails.
  const int type = FileType(from);
  if (type == FILETYPE_NONE) return "";
  if (type == FILETYPE_FILE) return FileFailure();
  if (subFolders) return CopyDir(from, to) ? "" : FileFailure();
  for (const std::string& name : names) {
    const std::string failure = CopyFolderFile(from, to, name);
    if (!failure.empty()) return failure;
  }
  return "";
}

std::string Cleared() {
  const std::string& dir = settings->tempDir;
  DeleteDir(dir, 1);
  if (!CreateDir(dir, 0)) return FileFailure();
  // A folder that could not be emptied would carry an earlier game's files into this one.
  const std::string why = EmptyFolder(dir);
  if (!why.empty()) return "Could not empty the working folder " + dir + ": " + why;
  return "";
}

// Writes the file into the folder (its path ends with "/"), replacing the file of its name.
std::string WriteFile(const TWorkingFile& file, const std::string& folder) {
  const std::string path = folder + file.name;
  DeleteFile(path);
  const TStreamPtr stream = WriteStream(path);
  const bool written =
      stream && WriteBytes(stream, file.bytes.data(), file.bytes.size()) == file.bytes.size();
  // A write that failed fails the close too, which says why.
  return CloseStream(stream) && written ? "" : FileFailure();
}

std::string WriteFiles(const std::vector<TWorkingFile>& files, const std::string& folder) {
  for (const TWorkingFile& file : files) {
    const std::string failure = WriteFile(file, folder);
    if (!failure.empty()) return failure;
  }
  return "";
}

// The entries of the folder (its path ends with "/") by their stamps; "" when it was listed.
std::string Listed(const std::string& folder, TMadeWorkingFolder& entries) {
  const std::string why = ListFolder(folder, [&entries](const TFolderEntry& entry) {
    entries[entry.name] = entry.stamp;
    return true;
  });
  return why.empty() ? "" : "Could not list " + folder + ": " + why;
}

// The folders beside the working folder while a load replaces it: the new one being made,
// and the old one set aside.
const char* const kBeingMade = ".loading";
const char* const kReplaced = ".replaced";

// The working folder's path without its closing "/": the folders beside it are named after it.
std::string WorkingFolderPath() {
  return settings->tempDir.substr(0, settings->tempDir.size() - 1);
}

// What a load cut short left beside the working folder, of any kind: the two names are the
// load's own, and anything under them (a file, a FIFO, a link, whose target stays) goes. ""
// when they are free; else what could not be removed, and the way out.
std::string RemoveLeftovers() {
  const std::string dir = WorkingFolderPath();
  for (const char* beside : {kBeingMade, kReplaced}) {
    const std::string path = dir + beside;
    const int type = FileType(path);
    if (type == FILETYPE_NONE || (type == FILETYPE_DIR ? DeleteDir(path, 1) : DeleteFile(path)))
      continue;
    return FileFailure() + "; a load needs its name: remove " + path + " to load a game";
  }
  return "";
}

// The quest's maps whose working copies went with a working folder taken away in play, which
// the player was told of once, for all of them; forgotten when the folder is made afresh.
std::set<std::string> lostWithFolder;

// A loss told on screen, once: the line, and what it means for the game.
void TellLoss(const std::string& line, const std::string& meaning) {
  WriteError(line);
  DisplayText(line + "\n" + meaning + " A saved game brings back what it saved.", 255, 255, 255,
              "", 0, 0);
}

}  // namespace

std::string RefillWorkingFolder(bool subFolders) {
  lostWithFolder.clear();
  RemoveLeftovers();
  const std::string failure = Cleared();
  if (!failure.empty()) return failure;
  return CopyFolder(settings->mapDir, settings->tempDir, subFolders);
}

std::string ReplaceWorkingFolder(
    const std::vector<TWorkingFile>& files,
    const std::function<std::string(const std::string& folder)>& check,
    TMadeWorkingFolder* madeFiles) {
  const std::string dir = WorkingFolderPath();
  const std::string made = dir + kBeingMade, replaced = dir + kReplaced;
  const std::string left = RemoveLeftovers();
  if (!left.empty()) return left;
  lostWithFolder.clear();
  // Something other than a folder in its place (a file, a link) is not the game's to move.
  if (FileType(dir) == FILETYPE_FILE)
    return "Could not replace the working folder " + settings->tempDir + ": it is not a folder";
  std::string failure;
  if (!CreateDir(made, 0)) failure = FileFailure();
  if (failure.empty()) failure = CopyFolder(settings->mapDir, made + "/", false);
  if (failure.empty()) failure = WriteFiles(files, made + "/");
  if (failure.empty() && check) failure = check(made + "/");
  if (failure.empty() && madeFiles) failure = Listed(made + "/", *madeFiles);
  const bool inPlay = failure.empty() && FileType(dir) == FILETYPE_DIR;
  if (failure.empty() && inPlay && !RenameFile(dir, replaced)) failure = FileFailure();
  if (failure.empty() && !RenameFile(made, dir)) {
    failure = FileFailure();
    if (inPlay) RenameFile(replaced, dir);
  }
  // The old folder goes (or, on a failure, the new one); a kill before this leaves it for
  // the next start to remove.
  DeleteDir(failure.empty() ? replaced : made, 1);
  return failure;
}

std::string RevertWorkingFolder(const TMadeWorkingFolder& made,
                                const std::vector<TWorkingFile>& files) {
  const std::string& dir = settings->tempDir;
  TMadeWorkingFolder now;
  const std::string failure = Listed(dir, now);
  if (!failure.empty()) return failure;
  for (const auto& [name, stamp] : now) {
    if (made.contains(name)) continue;
    const std::string path = dir + name;
    if (!(FileType(path) == FILETYPE_DIR ? DeleteDir(path, 1) : DeleteFile(path)))
      return FileFailure();
  }
  for (const auto& entry : made) {
    const std::string& name = entry.first;
    const auto found = now.find(name);
    if (found != now.end() && found->second == entry.second) continue;
    const auto file = std::find_if(files.begin(), files.end(),
                                   [&](const TWorkingFile& f) { return f.name == name; });
    const std::string why = file != files.end() ? WriteFile(*file, dir)
                                                : CopyFolderFile(settings->mapDir, dir, name);
    if (!why.empty()) return why;
  }
  return "";
}

std::string WorkingCopyName(const std::string& path) {
  const std::string& dir = settings->tempDir;
  return !dir.empty() && path.compare(0, dir.size(), dir) == 0 ? path.substr(dir.size()) : "";
}

std::string MapName(const std::string& path) {
  const std::string name = WorkingCopyName(path);
  return name.empty() ? path : name;
}

bool KeepWorkingFolder() {
  const std::string& dir = settings->tempDir;
  if (FileType(dir) == FILETYPE_DIR) return true;
  const std::string why = ListFailure(dir);
  if (!CreateDir(dir, 0)) {
    WriteError("The working folder " + dir + " is gone (" + why +
               ") and could not be made again: " + FileFailureReason());
    return false;
  }
  const std::vector<std::string> maps = LoadDir(settings->mapDir, 1);
  lostWithFolder.insert(maps.begin(), maps.end());
  TellLoss("The working folder " + dir + " was gone (" + why + "); it was made again.",
           "The maps visited in this game start as the quest ships them, with the NPCs their "
           "entry triggers add.");
  return true;
}

void RestoreShippedMap(const std::string& name) {
  const std::string work = settings->tempDir + name, shipped = settings->mapDir + name;
  // A copy found there since the folder's loss is lost on its own when it goes again.
  if (FileType(work) != FILETYPE_NONE) lostWithFolder.erase(name);
  if (FileType(work) != FILETYPE_NONE || FileType(shipped) != FILETYPE_FILE) return;
  if (!CopyFile(shipped, work)) {
    WriteError(FileFailure());
    return;
  }
  // Lost with the folder: told already.
  if (lostWithFolder.erase(name)) {
    WriteError(StartsAfresh(name));
    return;
  }
  TellLoss(StartsAfresh(name), "The map starts as the quest ships it, with the NPCs its entry "
                               "trigger adds.");
}

std::string StartsAfresh(const std::string& name) {
  return "The working copy " + settings->tempDir + name + " was gone; it starts afresh from " +
         settings->mapDir + name + ".";
}

bool ResetWorkingFolder() {
  const std::string failure = RefillWorkingFolder(true);
  if (failure.empty()) return true;
  SayFailure(failure, 1);
  return false;
}
