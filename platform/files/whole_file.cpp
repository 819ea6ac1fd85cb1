// Reading a whole file at once, held to a bound while it is read.
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/places.h"

namespace {

template <class Bytes>
bool ReadWhole(const std::string& path, Bytes& bytes, int64_t maxBytes, std::string* why) {
  const int fd = files::OpenForReading(path, maxBytes, why ? nullptr : "read", why);
  if (fd < 0) return false;
  struct stat st {};
  fstat(fd, &st);
  bytes.clear();
  bytes.reserve(static_cast<size_t>(std::min<int64_t>(st.st_size, maxBytes)));
  uint8_t chunk[65536];
  bool ok = true;
  for (;;) {
    // No more than one byte past the bound is asked for: enough to tell that the file went
    // past it.
    const auto left = static_cast<uint64_t>(maxBytes - static_cast<int64_t>(bytes.size()));
    const size_t want = left < sizeof chunk ? static_cast<size_t>(left) + 1 : sizeof chunk;
    const ssize_t n = read(fd, chunk, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      if (!ok && why) *why = files::Reason(errno);
      break;
    }
    // A file that grows while it is read is still held to its bound.
    if (static_cast<int64_t>(bytes.size()) + n > maxBytes) {
      const std::string more = "it holds more than " + std::to_string(maxBytes) + " bytes";
      if (why)
        *why = more;
      else
        files::Refuse("read", path, more);
      ok = false;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  close(fd);
  return ok;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, int64_t maxBytes,
                   std::string* why) {
  return ReadWhole(path, bytes, maxBytes, why);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, int64_t maxBytes,
                   std::string* why) {
  return ReadWhole(path, bytes, maxBytes, why);
}
