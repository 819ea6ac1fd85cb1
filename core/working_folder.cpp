// Refilling the working folder, checked copy by copy.
#include "core/working_folder.h"

#include "core/globals.h"
#include "dialogs/dialogs.h"
#include "platform/files/files.h"
#include "platform/files/stream.h"
#include "platform/system/app.h"

namespace {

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
    const std::string source = from + name, target = to + name;
    const int entry = FileType(source);
    // Sub-folders stay behind; so does what is gone since the listing, and what holds no
    // file to copy (a FIFO, a device).
    if (entry != FILETYPE_FILE || FileSize(source) < 0) continue;
    DeleteFile(target);
    if (!CopyFile(source, target)) return FileFailure();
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

}  // namespace

std::string RefillWorkingFolder(bool subFolders) {
  const std::string failure = Cleared();
  if (!failure.empty()) return failure;
  return CopyFolder(settings->mapDir, settings->tempDir, subFolders);
}

std::string ClearWorkingFolder() { return Cleared(); }

std::string CopyMapsIntoWorkingFolder() {
  return CopyFolder(settings->mapDir, settings->tempDir, false);
}

std::string WriteIntoWorkingFolder(const std::vector<TWorkingFile>& files) {
  std::string failure;
  for (const TWorkingFile& file : files) {
    const std::string path = settings->tempDir + file.name;
    DeleteFile(path);
    const TStreamPtr stream = WriteStream(path);
    const bool written =
        stream && WriteBytes(stream, file.bytes.data(), file.bytes.size()) == file.bytes.size();
    // A write that failed fails the close too, which says why.
    if (!CloseStream(stream) || !written) {
      failure = FileFailure();
      break;
    }
  }
  return failure;
}

std::string WorkingCopyName(const std::string& path) {
  const std::string& dir = settings->tempDir;
  return !dir.empty() && path.compare(0, dir.size(), dir) == 0 ? path.substr(dir.size()) : "";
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
  WriteError("The working folder " + dir + " was gone (" + why + "); it was made again.");
  return true;
}

void RestoreShippedMap(const std::string& name) {
  const std::string work = settings->tempDir + name, shipped = settings->mapDir + name;
  if (FileType(work) != FILETYPE_NONE || FileType(shipped) != FILETYPE_FILE) return;
  if (!CopyFile(shipped, work)) {
    WriteError(FileFailure());
    return;
  }
  WriteError("The working copy " + work + " was gone; it starts afresh from " + shipped + ".");
}

bool ResetWorkingFolder() {
  const std::string failure = RefillWorkingFolder(true);
  if (failure.empty()) return true;
  SayFailure(failure, 1);
  return false;
}
