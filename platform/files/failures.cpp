// Why a file cannot be read or written, why a folder cannot be listed, and why a folder stays
// full: the reasons that the game gives beside what it could not do.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/files.h"
#include "platform/files/places.h"

namespace {

using files::Reason;
using files::TPlace;

// The reason for an entry that could not be reached; empty when it is not there.
std::string Unreached(int error) { return error == ENOENT ? "" : Reason(error); }

// Removes the entry (a folder with what it holds, a link as itself); the reason why it, or
// something in it, stays.
std::string Removed(const std::string& path) {
  TPlace place(path, nullptr);
  struct stat st {};
  if (!place.ok()) return Unreached(errno);
  if (fstatat(place.dir(), place.name(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Unreached(errno);
  const bool folder = S_ISDIR(st.st_mode);
  if (folder) {
    const std::string why = EmptyFolder(path);
    if (!why.empty()) return why;
  }
  FileStep();
  if (unlinkat(place.dir(), place.name(), folder ? AT_REMOVEDIR : 0) == 0) return "";
  return Unreached(errno);
}

}  // namespace

std::string ReadDenied(const std::string& path, int64_t maxBytes) {
  const int64_t size = FileSize(path);
  if (size < 0 || size > maxBytes) return "";
  return ReadFailure(path, maxBytes);
}

std::string ListFailure(const std::string& path) {
  TPlace place(path, nullptr);
  struct stat st {};
  if (!place.ok() || !place.Stat(st)) return Reason(errno);
  if (S_ISLNK(st.st_mode)) return "it is a link";
  if (!S_ISDIR(st.st_mode)) return Reason(ENOTDIR);
  const int fd = openat(place.dir(), place.name(),
                        O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC | place.noFollow());
  if (fd < 0) return Reason(errno);
  // Listing takes read permission; reaching the entries listed takes search permission.
  const bool searchable = fstatat(fd, ".", &st, 0) == 0;
  const int error = errno;
  close(fd);
  return searchable ? "" : Reason(error);
}

std::string WriteFailure(const std::string& path) {
  TPlace place(path, nullptr);
  struct stat st {};
  if (!place.ok()) return Unreached(errno);
  if (!place.Stat(st)) return Unreached(errno);
  if (!S_ISREG(st.st_mode)) return "";
  // Asked with the effective user's rights, as an open for writing would be.
  if (faccessat(place.dir(), place.name(), W_OK, AT_EACCESS | place.statFlags()) == 0) return "";
  return Reason(errno);
}

std::string EmptyFolder(const std::string& path) {
  {
    // What a link leads to is not the folder's to empty.
    TPlace place(path, nullptr);
    struct stat st {};
    if (place.ok() && fstatat(place.dir(), place.name(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode))
      return "it is a link";
  }
  const std::string why = ListFailure(path);
  if (!why.empty()) return why;
  const std::string folder = path.empty() || path.back() == '/' ? path : path + "/";
  for (const std::string& name : LoadDir(path, 1)) {
    const std::string reason = Removed(folder + name);
    if (!reason.empty()) return reason;
  }
  return "";
}
