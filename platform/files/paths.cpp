// The text of paths: folder, name and extension parts, and the running executable's path.
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files/files.h"

// Reads the /proc/self/exe link into 4096 bytes; readlink adds no terminator, so n bounds the
// string. A result that fills the buffer may be cut short, so it counts as a failure and gives "".
std::string AppFile() {
  std::vector<char> buffer(4096);
  ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return "";
  return std::string(buffer.data(), static_cast<size_t>(n));
}

// A file directly in the root gives "": "/x" yields "".
std::string ExtractDir(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// A dot counts only after the last slash: "a.b/c" has no extension, and ".profile" gives
// "profile".
std::string ExtractExt(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return path.substr(dot + 1);
}

std::string StripDir(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Uses the same dot rule as ExtractExt, so "a.b/c" comes back whole.
std::string StripExt(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

std::string StripAll(const std::string& path) { return StripExt(StripDir(path)); }
